// The Chinese texts of the window as the X server shows them: every character is drawn with a
// face that has it (no boxes), the panel's 宋体 headings with a Song (Ming) face, and the pixels
// on screen carry as much ink as the same text drawn apart in the face the label uses.
#include "mainwindow/GameBox.h"
#include "tests/gui/GuiTesting.h"
#include "tests/support/ShownWindow.h"

#include <gdk/gdk.h>
#include <gtk/gtk.h>
#include <gtkmm/container.h>
#include <gtkmm/label.h>
#include <gtkmm/window.h>
#include <pango/pangocairo.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// The first text label inside the widget, itself included; null when it has none.
Gtk::Label* label_inside(Gtk::Widget& widget)
{
    if (auto* label = dynamic_cast<Gtk::Label*>(&widget))
        return label;
    auto* container = dynamic_cast<Gtk::Container*>(&widget);
    if (!container)
        return nullptr;
    for (Gtk::Widget* child : container->get_children())
        if (Gtk::Label* found = label_inside(*child))
            return found;
    return nullptr;
}

// Where ink lies in a picture: the pixels that differ clearly from its commonest colour.
struct Ink {
    int pixels = 0;
    int left = -1, right = -1;  // columns of the first and last inked pixel
};

Ink ink_of(GdkPixbuf* picture)
{
    const int width = gdk_pixbuf_get_width(picture);
    const int height = gdk_pixbuf_get_height(picture);
    const int stride = gdk_pixbuf_get_rowstride(picture);
    const int channels = gdk_pixbuf_get_n_channels(picture);
    const guchar* data = gdk_pixbuf_read_pixels(picture);
    auto colour_at = [&](int x, int y) {
        const guchar* pixel = data + y * stride + x * channels;
        return (pixel[0] << 16) | (pixel[1] << 8) | pixel[2];
    };
    std::map<int, int> counts;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            ++counts[colour_at(x, y)];
    int background = 0, most = 0;
    for (const auto& [colour, count] : counts)
        if (count > most) {
            background = colour;
            most = count;
        }
    Ink ink;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int colour = colour_at(x, y);
            int difference = 0;
            for (int shift : {0, 8, 16})
                difference += std::abs(((colour >> shift) & 255) - ((background >> shift) & 255));
            if (difference < 96)
                continue;
            ++ink.pixels;
            if (ink.left < 0 || x < ink.left)
                ink.left = x;
            if (x > ink.right)
                ink.right = x;
        }
    return ink;
}

// The label's area as the X server has it.
GdkPixbuf* screenshot_of(Gtk::Label& label)
{
    GtkWidget* widget = GTK_WIDGET(label.gobj());
    GtkWidget* toplevel = gtk_widget_get_toplevel(widget);
    int x = 0, y = 0;
    gtk_widget_translate_coordinates(widget, toplevel, 0, 0, &x, &y);
    return gdk_pixbuf_get_from_window(gtk_widget_get_window(toplevel), x, y, gtk_widget_get_allocated_width(widget),
                                      gtk_widget_get_allocated_height(widget));
}

// The label's text drawn alone, dark on white, with the label's font at the screen's resolution.
GdkPixbuf* reference_drawing_of(Gtk::Label& label)
{
    GtkWidget* widget = GTK_WIDGET(label.gobj());
    const int width = gtk_widget_get_allocated_width(widget);
    const int height = gtk_widget_get_allocated_height(widget);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    PangoLayout* layout = pango_cairo_create_layout(cr);
    pango_cairo_context_set_resolution(pango_layout_get_context(layout),
                                       gdk_screen_get_resolution(gtk_widget_get_screen(widget)));
    pango_layout_set_font_description(layout, pango_context_get_font_description(gtk_widget_get_pango_context(widget)));
    pango_layout_set_text(layout, gtk_label_get_text(GTK_LABEL(widget)), -1);
    pango_cairo_show_layout(cr, layout);
    cairo_surface_flush(surface);
    GdkPixbuf* picture = gdk_pixbuf_get_from_surface(surface, 0, 0, width, height);
    g_object_unref(layout);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return picture;
}

// The faces the label's layout draws its Chinese characters with; a face that lacks one of the
// characters it was given, or a box drawn for a missing glyph, fails.
testing::AssertionResult chinese_faces_of(Gtk::Label& label, std::set<std::string>& faces)
{
    PangoLayout* layout = gtk_label_get_layout(GTK_LABEL(label.gobj()));
    const char* text = pango_layout_get_text(layout);
    if (const int unknown = pango_layout_get_unknown_glyphs_count(layout); unknown != 0)
        return testing::AssertionFailure() << unknown << " characters of \"" << text << "\" are drawn as boxes";
    PangoLayoutIter* iter = pango_layout_get_iter(layout);
    testing::AssertionResult result = testing::AssertionSuccess();
    do {
        PangoLayoutRun* run = pango_layout_iter_get_run_readonly(iter);
        if (!run)
            continue;
        PangoFont* font = run->item->analysis.font;
        PangoFontDescription* description = pango_font_describe(font);
        const std::string face = pango_font_description_get_family(description);
        pango_font_description_free(description);
        const char* start = text + run->item->offset;
        for (const char* p = start; p < start + run->item->length; p = g_utf8_next_char(p)) {
            const gunichar character = g_utf8_get_char(p);
            if (character < 0x2e80)
                continue;
            faces.insert(face);
            if (!pango_font_has_char(font, character))
                result = testing::AssertionFailure() << face << " has no glyph for U+" << std::hex << character;
        }
    } while (pango_layout_iter_next_run(iter));
    pango_layout_iter_free(iter);
    return result;
}

// The label's ink on screen against its reference drawing: about as many inked pixels, spread
// over about the same width.
void expect_drawn_like_its_font(Gtk::Label& label)
{
    GdkPixbuf* shot = screenshot_of(label);
    GdkPixbuf* reference = reference_drawing_of(label);
    ASSERT_NE(shot, nullptr);
    const Ink on_screen = ink_of(shot);
    const Ink expected = ink_of(reference);
    g_object_unref(shot);
    g_object_unref(reference);
    ASSERT_GT(expected.pixels, 20) << "the reference drawing of \"" << label.get_text() << "\" is empty";
    EXPECT_GT(on_screen.pixels, expected.pixels * 6 / 10) << label.get_text();
    EXPECT_LT(on_screen.pixels, expected.pixels * 16 / 10) << label.get_text();
    EXPECT_NEAR(on_screen.right - on_screen.left, expected.right - expected.left, 3) << label.get_text();
}

bool song_face_installed()
{
    PangoFontMap* map = pango_cairo_font_map_get_default();
    PangoFontFamily** families = nullptr;
    int count = 0;
    pango_font_map_list_families(map, &families, &count);
    bool found = false;
    for (int i = 0; i < count; ++i)
        found = found || std::string(pango_font_family_get_name(families[i])) == "AR PL UMing CN";
    g_free(families);
    return found;
}

class ChineseText : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(test_support::show_window());
        GameBox& box = game_box();
        box.设置窗口.Visible(true);
        box.设置窗口.ZOrder();
        box.标题.Caption("天龙八部 怀旧服");
        ASSERT_TRUE(gui_testing::run_until([&] {
            return box.window().get_mapped() && gui_testing::allocation_of(box.Check1.widget()).width > 0 &&
                   gui_testing::allocation_of(box.标题.widget()).width > 0;
        }));
        // Both labels drawn anew and the drawing carried out by the server before it is read back.
        int drawn = 0;
        std::vector<sigc::connection> connections;
        for (forms::Control* control : {static_cast<forms::Control*>(&box.标题), static_cast<forms::Control*>(&box.Check1)}) {
            Gtk::Label* label = label_inside(control->widget());
            ASSERT_NE(label, nullptr);
            connections.push_back(label->signal_draw().connect(
                [&drawn](const Cairo::RefPtr<Cairo::Context>&) {
                    ++drawn;
                    return false;
                },
                true));
            label->queue_draw();
        }
        const bool both_drawn = gui_testing::run_until([&] { return drawn >= 2; });
        for (auto& connection : connections)
            connection.disconnect();
        ASSERT_TRUE(both_drawn);
        gdk_display_sync(gdk_display_get_default());
    }
};

TEST_F(ChineseText, TitleIsDrawnWithAFaceThatHasItsCharacters)
{
    Gtk::Label* title = label_inside(game_box().标题.widget());
    ASSERT_NE(title, nullptr);
    std::set<std::string> faces;
    EXPECT_TRUE(chinese_faces_of(*title, faces));
    EXPECT_FALSE(faces.empty());
    expect_drawn_like_its_font(*title);
}

TEST_F(ChineseText, PanelHeadingAsksForSongAndGetsASongFace)
{
    Gtk::Label* heading = label_inside(game_box().Check1.widget());
    ASSERT_NE(heading, nullptr);
    ASSERT_EQ(heading->get_text(), "BOSS之家");
    std::set<std::string> faces;
    EXPECT_TRUE(chinese_faces_of(*heading, faces));
    ASSERT_FALSE(faces.empty());
    if (song_face_installed()) {
        EXPECT_EQ(faces, std::set<std::string>{"AR PL UMing CN"});
    }
    expect_drawn_like_its_font(*heading);
}

}  // namespace

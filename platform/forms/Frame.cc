#include "platform/forms/Frame.h"

#include "platform/forms/detail/Canvas.h"

#include <gtkmm/cssprovider.h>
#include <gtkmm/stylecontext.h>
#include <pangomm/layout.h>

namespace forms {

struct Frame::Impl {
    detail::Canvas canvas{true};
    Font caption_font;
    Color caption_color{};
};

Frame::Frame(Container& parent, std::string name, const DesignRect& design, int tab_index, const std::string& caption)
    : Frame(parent, std::move(name), design, tab_index, caption, std::make_unique<Impl>())
{
}

Frame::Frame(Container& parent, std::string name, const DesignRect& design, int tab_index, const std::string& caption,
             std::unique_ptr<Impl> impl)
    : Control(parent, std::move(name), design, tab_index, impl->canvas), m_impl(std::move(impl)), m_caption(caption)
{
    m_impl->canvas.signal_draw().connect([this](const Cairo::RefPtr<Cairo::Context>& cr) {
        draw(cr);
        return false;
    }, false);
    // A frame is opaque in the window's background colour, as classic group boxes are, so that its
    // caption's gap hides the border line; a BackColor of its own (a higher priority) wins.
    auto background = Gtk::CssProvider::create();
    background->load_from_data("* { background-color: @theme_bg_color; }");
    m_impl->canvas.get_style_context()->add_provider(background, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    // Presses inside a frame belong to the frame, not to the surface behind it.
    m_impl->canvas.signal_button_press_event().connect([](GdkEventButton*) { return true; });
}

Frame::~Frame() = default;

Gtk::Fixed& Frame::child_area() { return m_impl->canvas; }

void Frame::CaptionStyle(const Font& font, Color color)
{
    m_impl->caption_font = font;
    m_impl->caption_color = color;
    m_impl->canvas.queue_draw();
}

Glib::RefPtr<Pango::Layout> Frame::caption_layout() const
{
    auto layout = m_impl->canvas.create_pango_layout(m_caption.empty() ? " " : m_caption);
    Pango::FontDescription description = m_impl->canvas.get_style_context()->get_font();
    const Font& font = m_impl->caption_font;
    if (!font.name.empty())
        description.set_family(font.name);
    if (font.size_points > 0)
        description.set_size(static_cast<int>(font.size_points * PANGO_SCALE));
    description.set_weight(static_cast<Pango::Weight>(font.weight));
    layout->set_font_description(description);
    return layout;
}

// An etched border whose top runs through the middle of the caption line, and the caption on a
// gap of the frame's own colour, as classic group boxes look.
void Frame::draw(const Cairo::RefPtr<Cairo::Context>& cr) const
{
    const auto allocation = m_impl->canvas.get_allocation();
    const double width = allocation.get_width();
    const double height = allocation.get_height();
    auto context = m_impl->canvas.get_style_context();
    context->render_background(cr, 0, 0, width, height);

    auto layout = caption_layout();
    int text_width = 0, text_height = 0;
    layout->get_pixel_size(text_width, text_height);
    const double line = std::floor(text_height / 2.0) + 0.5;

    cr->set_line_width(1);
    cr->set_source_rgb(0.5, 0.5, 0.5);
    cr->rectangle(0.5, line, width - 2, height - line - 1.5);
    cr->stroke();
    cr->set_source_rgb(1, 1, 1);
    cr->rectangle(1.5, line + 1, width - 2, height - line - 1.5);
    cr->stroke();

    if (m_caption.empty())
        return;
    context->render_background(cr, 6, 0, text_width + 4, text_height);
    const Color color = m_impl->caption_color;
    cr->set_source_rgb(color.r / 255.0, color.g / 255.0, color.b / 255.0);
    cr->move_to(8, 0);
    layout->show_in_cairo_context(cr);
}

}  // namespace forms

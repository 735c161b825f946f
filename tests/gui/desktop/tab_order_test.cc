// The keyboard's Tab key, pressed for real, walks the settings panel's controls in the order of
// their TabIndex, a framed group's controls in their own order where the group comes.
#include "mainwindow/GameBox.h"
#include "tests/gui/GuiTesting.h"
#include "tests/gui/desktop/DesktopTesting.h"

#include <gdkmm/window.h>
#include <gtkmm/window.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

// Xlib's macros clash with names in the toolkit's and the test framework's headers: it comes last.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <gdk/gdkx.h>

namespace {

Display* x_display() { return GDK_DISPLAY_XDISPLAY(gdk_display_get_default()); }

// The widget or one of its parts, the toolkit's inner ones included, takes the keyboard focus.
bool takes_focus(GtkWidget* widget)
{
    if (gtk_widget_get_can_focus(widget))
        return true;
    if (!GTK_IS_CONTAINER(widget))
        return false;
    bool found = false;
    gtk_container_forall(GTK_CONTAINER(widget), [](GtkWidget* part, gpointer result) {
        *static_cast<bool*>(result) = *static_cast<bool*>(result) || takes_focus(part);
    }, &found);
    return found;
}

// The controls that take the keyboard, in the order Tab should reach them.
void collect_in_tab_order(const forms::Container& container, std::vector<const forms::Control*>& order)
{
    std::vector<const forms::Control*> children(container.children().begin(), container.children().end());
    std::stable_sort(children.begin(), children.end(),
                     [](const forms::Control* a, const forms::Control* b) { return a->TabIndex() < b->TabIndex(); });
    for (const forms::Control* child : children) {
        if (!child->Visible() || !child->Enabled())
            continue;
        if (auto* inner = dynamic_cast<const forms::Container*>(child)) {
            collect_in_tab_order(*inner, order);
            continue;
        }
        const bool focusable = takes_focus(GTK_WIDGET(child->widget().gobj()));
        if (focusable)
            order.push_back(child);
    }
}

// The control that holds the keyboard focus, among the given ones.
const forms::Control* focused_control(Gtk::Window& window, const std::vector<const forms::Control*>& controls)
{
    GtkWidget* focus = gtk_window_get_focus(window.gobj());
    if (!focus)
        return nullptr;
    for (const forms::Control* control : controls) {
        GtkWidget* widget = GTK_WIDGET(control->widget().gobj());
        if (focus == widget || gtk_widget_is_ancestor(focus, widget))
            return control;
    }
    return nullptr;
}

void press_tab()
{
    const KeyCode tab = XKeysymToKeycode(x_display(), XK_Tab);
    XTestFakeKeyEvent(x_display(), tab, True, 0);
    XTestFakeKeyEvent(x_display(), tab, False, 0);
    XFlush(x_display());
}

TEST(TabOrder, TabWalksThePanelInTabIndexOrder)
{
    GameBox& box = desktop_testing::shown_window();
    box.设置窗口.Visible(true);
    box.设置窗口.ZOrder();
    std::vector<const forms::Control*> expected;
    collect_in_tab_order(box.设置窗口, expected);
    ASSERT_GE(expected.size(), 6u);

    XSetInputFocus(x_display(), GDK_WINDOW_XID(box.window().get_window()->gobj()), RevertToParent, CurrentTime);
    ASSERT_TRUE(gui_testing::run_until([&] { return box.window().has_toplevel_focus(); }));
    gtk_widget_child_focus(GTK_WIDGET(expected.front()->widget().gobj()), GTK_DIR_TAB_FORWARD);
    ASSERT_TRUE(gui_testing::run_until([&] { return focused_control(box.window(), expected) == expected.front(); }));

    const std::size_t steps = std::min<std::size_t>(expected.size() - 1, 12);
    for (std::size_t step = 1; step <= steps; ++step) {
        press_tab();
        const forms::Control* want = expected[step];
        const forms::Control* now = nullptr;
        EXPECT_TRUE(gui_testing::run_until([&] {
            now = focused_control(box.window(), expected);
            return now == want;
        }, std::chrono::milliseconds(3000)))
            << "Tab " << step << " went to " << (now ? now->Name() : std::string("nothing of the panel"))
            << " and not to " << want->Name();
        if (now != want)
            break;
    }
}

}  // namespace

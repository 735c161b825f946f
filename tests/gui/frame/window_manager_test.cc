// Under a window manager (openbox): minimising goes through it, and so does coming back, as the
// taskbar brings a window back; the buttons stay as they were and no layout runs. The window's
// own move and maximise work the same as without one.
#include "mainwindow/GameBox.h"
#include "tests/gui/GuiTesting.h"
#include "tests/gui/frame/FrameTesting.h"
#include "tests/support/ShownWindow.h"

#include <gdkmm/window.h>
#include <gtkmm/window.h>
// Xlib's macros clash with names in the C++ toolkit headers, so it comes after them.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <gdk/gdkx.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>

using forms::ScreenRect;
using forms::WindowStateValue;
using frame_testing::Desktop;
using frame_testing::Start;
using synthetic_input::Button;

namespace {

// Sends the window manager a request about the window, as a taskbar or pager does.
void ask_window_manager(Gtk::Window& window, const char* request, std::initializer_list<long> data)
{
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = gdk_x11_window_get_xid(window.get_window()->gobj());
    event.xclient.message_type = XInternAtom(display, request, False);
    event.xclient.format = 32;
    std::copy(data.begin(), data.end(), event.xclient.data.l);
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XSync(display, False);
    XCloseDisplay(display);
}

// What a taskbar sends when the user picks the window's button: a request to activate it.
void bring_back_as_a_taskbar_does(Gtk::Window& window)
{
    ask_window_manager(window, "_NET_ACTIVE_WINDOW", {2 /* from a pager or taskbar */, CurrentTime});
}

// What wmctrl or a taskbar's menu sends to maximise (add) or restore (remove) a window.
void ask_window_manager_to_maximise(Gtk::Window& window, bool add)
{
    Display* display = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
    ask_window_manager(window, "_NET_WM_STATE",
                       {add ? 1 : 0, static_cast<long>(XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_VERT", False)),
                        static_cast<long>(XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_HORZ", False)),
                        2 /* from a pager or taskbar */});
}

// Whether the window manager records the window as maximised both ways (_NET_WM_STATE).
bool recorded_maximised(Gtk::Window& window)
{
    Display* display = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
    Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    int found = 0;
    if (XGetWindowProperty(display, gdk_x11_window_get_xid(window.get_window()->gobj()),
                           XInternAtom(display, "_NET_WM_STATE", False), 0, 64, False, XA_ATOM, &type, &format, &count,
                           &remaining, &data) == Success &&
        data && format == 32) {
        const auto* atoms = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; i < count; ++i)
            if (atoms[i] == XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_VERT", False) ||
                atoms[i] == XInternAtom(display, "_NET_WM_STATE_MAXIMIZED_HORZ", False))
                ++found;
    }
    if (data)
        XFree(data);
    return found == 2;
}

bool shows_state(GameBox& box, WindowStateValue state)
{
    const bool maximised = state == WindowStateValue::Maximized;
    return box.WindowState() == state && box.恢复按钮.Visible() == maximised && box.最大化按钮.Visible() != maximised;
}

// The title bar spans the window's width, and the content box its height less the bars.
bool laid_out_for(GameBox& box, const ScreenRect& rect)
{
    return gui_testing::run_until([&] {
        return gui_testing::allocation_of(box.标题栏框.widget()).width == rect.width &&
               gui_testing::allocation_of(box.内容框.widget()).height == rect.height - 54 &&
               box.标题栏框.Width() == rect.width * 15;
    });
}

// Whether the X server shows the window, which the window manager decides.
bool on_screen(Gtk::Window& window)
{
    XWindowAttributes attributes;
    return XGetWindowAttributes(GDK_DISPLAY_XDISPLAY(gdk_display_get_default()),
                                gdk_x11_window_get_xid(window.get_window()->gobj()), &attributes) &&
           attributes.map_state == IsViewable;
}

}  // namespace

TEST(WindowManager, MinimiseAndComeBackKeepTheButtonsWithoutALayout)
{
    for (bool maximised : {false, true}) {
        GameBox& box = frame_testing::shown_box(Start);
        if (maximised)
            box.最大化按钮_Click();
        const ScreenRect before = maximised ? Desktop : Start;
        ASSERT_TRUE(test_support::window_at(box, before)) << maximised;
        const bool maximise_shown = box.最大化按钮.Visible(), restore_shown = box.恢复按钮.Visible();
        box.UrlBox.Left(7);  // a layout would put it back

        frame_testing::forget_clicks();
        synthetic_input::move_pointer(synthetic_input::screen_point(box.最小化按钮.widget(), 10, 10));
        synthetic_input::press(Button::Left);
        synthetic_input::release(Button::Left);
        ASSERT_TRUE(gui_testing::run_until([&] { return box.WindowState() == WindowStateValue::Minimized; }))
            << maximised;
        EXPECT_TRUE(gui_testing::run_until([&] { return !on_screen(box.window()); })) << maximised;

        bring_back_as_a_taskbar_does(box.window());
        const WindowStateValue back = maximised ? WindowStateValue::Maximized : WindowStateValue::Normal;
        ASSERT_TRUE(gui_testing::run_until([&] { return box.WindowState() == back && on_screen(box.window()); }))
            << maximised;
        EXPECT_EQ(box.最大化按钮.Visible(), maximise_shown) << maximised;
        EXPECT_EQ(box.恢复按钮.Visible(), restore_shown) << maximised;
        EXPECT_EQ(box.UrlBox.Left(), 7) << maximised;
        EXPECT_TRUE(test_support::window_at(box, before)) << maximised;
    }
}

TEST(WindowManager, TitleBarDragsAndMaximiseFillsTheDesktop)
{
    ASSERT_NO_FATAL_FAILURE(frame_testing::expect_move_maximise_and_restore());
}

// A maximise and a restore by the window manager are laid out, and the buttons show the state.
TEST(WindowManager, ItsMaximiseAndRestoreAreLaidOut)
{
    GameBox& box = frame_testing::shown_box(Start);
    ASSERT_TRUE(shows_state(box, WindowStateValue::Normal));
    ask_window_manager_to_maximise(box.window(), true);
    EXPECT_TRUE(test_support::window_at(box, Desktop));
    EXPECT_TRUE(gui_testing::run_until([&] { return shows_state(box, WindowStateValue::Maximized); }));
    EXPECT_TRUE(laid_out_for(box, Desktop));

    ask_window_manager_to_maximise(box.window(), false);
    EXPECT_TRUE(test_support::window_at(box, Start));
    EXPECT_TRUE(gui_testing::run_until([&] { return shows_state(box, WindowStateValue::Normal); }));
    EXPECT_TRUE(laid_out_for(box, Start));
}

// The box's own maximise and restore go through the window manager, which records them.
TEST(WindowManager, OwnMaximiseIsTheWindowManagers)
{
    GameBox& box = frame_testing::shown_box(Start);
    EXPECT_FALSE(recorded_maximised(box.window()));
    box.最大化按钮_Click();
    EXPECT_TRUE(gui_testing::run_until([&] { return recorded_maximised(box.window()); }));
    EXPECT_TRUE(test_support::window_at(box, Desktop));
    EXPECT_TRUE(laid_out_for(box, Desktop));
    box.恢复按钮_Click();
    EXPECT_TRUE(gui_testing::run_until([&] { return !recorded_maximised(box.window()); }));
    EXPECT_TRUE(test_support::window_at(box, Start));
    EXPECT_TRUE(laid_out_for(box, Start));
}

/*
 * Drives the program's window with synthetic input and reports what its modal move and size loops
 * did. Such a loop does not return to the test until it ends, so the steps that move and release
 * the pointer run from a GLib timer that is started before the press. The poll's handler is
 * wrapped to count its ticks, which lets a test wait for one or hold the poll still.
 */
#include "tests/gui/frame/FrameTesting.h"

#include "mainwindow/GameBox.h"
#include "platform/win32/SystemParameters.h"
#include "tests/gui/GuiTesting.h"
#include "tests/support/ShownWindow.h"

#include <gtest/gtest.h>

#include <gdkmm/window.h>
#include <gtkmm/window.h>
// Xlib's macros clash with names in the C++ toolkit headers, so it comes after them.
#include <X11/Xlib.h>
#include <gdk/gdkx.h>

namespace frame_testing {

namespace {

using synthetic_input::move_pointer;
using synthetic_input::press;
using synthetic_input::release;

Display* xdisplay() { return GDK_DISPLAY_XDISPLAY(gdk_display_get_default()); }

int g_ticks = 0;
bool g_poll_running = true;

}  // namespace

void send_close_command(Gtk::Window& window)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = gdk_x11_window_get_xid(window.get_window()->gobj());
    event.xclient.message_type = XInternAtom(xdisplay(), "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(xdisplay(), "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the X server delivers the event to the client that created the
    // window, not to the window manager.
    XSendEvent(xdisplay(), event.xclient.window, False, NoEventMask, &event);
    XSync(xdisplay(), False);
}

bool pointer_grabbed()
{
    GdkDisplay* display = gdk_display_get_default();
    // GDK does not count the implicit grab that comes with an ordinary button press, only an
    // explicit one.
    return gdk_display_device_is_grabbed(display, gdk_seat_get_pointer(gdk_display_get_default_seat(display)));
}

void forget_clicks()
{
    static Gtk::Window* target = [] {
        auto* window = new Gtk::Window(Gtk::WINDOW_POPUP);
        window->set_default_size(10, 10);
        // The window manager does not place a popup, so it sits in the top right corner of the
        // 1920 pixel wide screen, clear of a window at Start, whose right edge is at 1499.
        window->move(1910, 0);
        window->add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK);
        window->show();
        gui_testing::run_until([window] { return window->get_mapped(); });
        return window;
    }();
    move_pointer(synthetic_input::screen_point(*target, 5, 5));
    press(Button::Left);
    release(Button::Left);
    settle();
}

void settle()
{
    XSync(xdisplay(), False);
    // Each iteration dispatches what is ready; the limit of 1000 keeps a source that is always
    // ready from holding the test here.
    for (int round = 0; round < 1000 && g_main_context_iteration(nullptr, FALSE); ++round) {
    }
}

InputScript::InputScript(std::chrono::milliseconds deadline) : m_deadline(deadline) {}

InputScript::~InputScript()
{
    // The timer holds a bare pointer to this object, so it must not outlive it.
    if (m_source)
        g_source_remove(m_source);
}

InputScript& InputScript::step(std::function<bool()> ready, std::function<void()> action)
{
    m_steps.push_back(Step{std::move(ready), std::move(action)});
    return *this;
}

void InputScript::start()
{
    m_end = std::chrono::steady_clock::now() + m_deadline;
    m_source = g_timeout_add(5, &InputScript::tick, this);
}

int InputScript::tick(void* self)
{
    auto* script = static_cast<InputScript*>(self);
    // Steps whose conditions already hold run in the same tick; the first that does not hold waits
    // for a later tick.
    while (!script->finished() && script->m_steps[script->m_next].ready()) {
        Step& step = script->m_steps[script->m_next++];
        step.action();
    }
    if (!script->finished() && std::chrono::steady_clock::now() >= script->m_end) {
        script->m_timed_out = true;
        for (Button button : {Button::Left, Button::Middle, Button::Right})
            release(button);
    }
    if (script->finished() || script->m_timed_out) {
        // Returning G_SOURCE_REMOVE destroys the source, so the id is cleared to keep the
        // destructor from removing it again.
        script->m_source = 0;
        return G_SOURCE_REMOVE;
    }
    return G_SOURCE_CONTINUE;
}

bool drag(Button button, Point from, Point to, const std::function<bool()>& while_held)
{
    forget_clicks();
    move_pointer(from);
    settle();
    InputScript script;
    script.step(pointer_grabbed, [to] { move_pointer(to); });
    if (while_held)
        script.step(while_held, [] {});
    script.step([] { return true; }, [button] { release(button); });
    script.start();
    press(button);
    const bool ended = gui_testing::run_until(
        [&] { return (script.finished() || script.timed_out()) && !pointer_grabbed(); });
    // A script that timed out also ends the wait once the grab is gone, so the outcome is checked
    // again here.
    return ended && script.finished() && !script.timed_out();
}

bool press_without_loop(Button button, Point from, Point to)
{
    forget_clicks();
    move_pointer(from);
    settle();
    bool loop_started = false;
    InputScript watcher(std::chrono::milliseconds(3000));
    // A grab here is the failure being looked for: the watcher notes it and releases the button to
    // end the loop, since settle() could otherwise stay inside it.
    watcher.step(pointer_grabbed, [&] {
        loop_started = true;
        release(button);
    });
    watcher.start();
    press(button);
    settle();
    move_pointer(to);
    settle();
    release(button);
    settle();
    return !loop_started;
}

namespace {

Gtk::Window* find_outline()
{
    for (Gtk::Window* window : Gtk::Window::list_toplevels())
        if (window->get_name() == "move-size-outline" && window->get_mapped())
            return window;
    return nullptr;
}

}  // namespace

bool outline_shown() { return find_outline() != nullptr; }

bool outline_at(const forms::ScreenRect& rect)
{
    Gtk::Window* outline = find_outline();
    if (!outline)
        return false;
    auto native = outline->get_window();
    int x = 0, y = 0;
    native->get_origin(x, y);
    return forms::ScreenRect{x, y, native->get_width(), native->get_height()} == rect;
}

GameBox& shown_box(const forms::ScreenRect& rect)
{
    g_poll_running = true;
    // The poll as the window connected it, counted, and switchable for tests that must hold
    // ResizeEdge still.
    const auto count_poll_ticks = [](GameBox& box) {
        // The handler is copied before TimerEvent is overwritten. The tick is counted after the
        // handler returns, so with the poll on a higher count means a completed poll.
        auto connected = box.Timer1.TimerEvent;
        box.Timer1.TimerEvent = [connected] {
            if (g_poll_running)
                connected();
            ++g_ticks;
        };
    };
    EXPECT_TRUE(test_support::show_window({.before_load = count_poll_ticks, .place = rect}));
    win32::LONG off = 0;
    win32::SystemParametersInfoA(win32::SPI_SETDRAGFULLWINDOWS, 0, &off, 0);
    return game_box();
}

void expect_move_maximise_and_restore()
{
    GameBox& box = shown_box(Start);
    // With Start at 300,200 the press is at 700,212 and the drag ends at 800,262, so the window
    // should land at 400,250 with its size unchanged. Restoring must lead back there, not to
    // Start.
    const Point from{Start.x + 400, Start.y + 12};
    ASSERT_TRUE(drag(Button::Left, from, Point{from.x + 100, from.y + 50}));
    const forms::ScreenRect moved{Start.x + 100, Start.y + 50, Start.width, Start.height};
    ASSERT_TRUE(test_support::window_at(box, moved));

    box.最大化按钮_Click();
    EXPECT_TRUE(test_support::window_at(box, Desktop));
    EXPECT_TRUE(gui_testing::run_until([&] {
        return gui_testing::allocation_of(box.标题栏框.widget()).width == Desktop.width;
    }));
    box.恢复按钮_Click();
    EXPECT_TRUE(test_support::window_at(box, moved));
    EXPECT_EQ(box.WindowState(), forms::WindowStateValue::Normal);
    EXPECT_TRUE(gui_testing::run_until([&] {
        return gui_testing::allocation_of(box.标题栏框.widget()).width == moved.width;
    }));
}

bool wait_for_poll()
{
    // Ticks count even while the poll is switched off, so this can then return true without the
    // poll having run.
    const int target = g_ticks + 1;
    return gui_testing::run_until([&] { return g_ticks >= target; });
}

void set_poll_running(bool running) { g_poll_running = running; }

}  // namespace frame_testing

// The program-wide pointer: while set it shows over every control, the web view and the image
// buttons included, also over windows that appear meanwhile; the default gives each its own back.
#include "mainwindow/GameBox.h"
#include "platform/forms/Screen.h"
#include "tests/gui/GuiTesting.h"
#include "tests/gui/frame/FrameTesting.h"

#include <gdkmm/window.h>
#include <gtkmm/fixed.h>
#include <gtkmm/window.h>
#include <webkit2/webkit2.h>

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using forms::MousePointerValue;
using forms::ScreenRect;
using frame_testing::Start;
using synthetic_input::Point;
namespace Screen = forms::Screen;

namespace {

GdkWindow* window_under_pointer()
{
    GdkDisplay* display = gdk_display_get_default();
    return gdk_device_get_window_at_position(gdk_seat_get_pointer(gdk_display_get_default_seat(display)), nullptr,
                                             nullptr);
}

GdkCursor* cursor_of(Gtk::Widget& widget) { return gdk_window_get_cursor(widget.get_window()->gobj()); }

// Keeps the last cursor other than the program's that the window was given. Made before the
// program-wide pointer is set, it hears of each change before that pointer is put back.
struct CursorWatch {
    explicit CursorWatch(GdkWindow* watched) : window(watched)
    {
        handler = g_signal_connect(window, "notify::cursor", G_CALLBACK(&CursorWatch::on_changed), this);
    }
    ~CursorWatch() { g_signal_handler_disconnect(window, handler); }
    static void on_changed(GdkWindow* changed, GParamSpec*, gpointer self)
    {
        auto* watch = static_cast<CursorWatch*>(self);
        if (gdk_window_get_cursor(changed) == watch->program)
            return;
        watch->given_own = true;
        watch->own = gdk_window_get_cursor(changed);
    }
    GdkWindow* window;
    gulong handler;
    GdkCursor* program = nullptr;
    bool given_own = false;
    GdkCursor* own = nullptr;
};

// A page whose top is text (the engine shows a text cursor there) and whose rest is empty.
constexpr const char* TextPage =
    "<body style='margin:0'><p style='font:80px sans-serif;margin:0'>WWWWWWWW</p></body>";

// A window of the program that shows a web view: the engine sets the view's cursor itself.
struct WebWindow {
    WebWindow()
    {
        window.set_decorated(false);
        window.move(Area.x, Area.y);
        window.set_default_size(Area.width, Area.height);
        view = WEBKIT_WEB_VIEW(webkit_web_view_new());
        // The window's container holds the view from here on and frees it with itself.
        gtk_container_add(GTK_CONTAINER(window.gobj()), GTK_WIDGET(view));
        gtk_widget_show(GTK_WIDGET(view));
        webkit_web_view_load_html(view, TextPage, nullptr);
        window.show();
    }
    static constexpr ScreenRect Area{300, 200, 600, 400};
    Gtk::Window window;
    WebKitWebView* view;
};

// Keeps the pointer near the point, moving it by a pixel now and then (not so often that the
// engine is flooded) so that the engine looks again at what lies under it, until the condition
// holds.
bool hover_until(Point point, const std::function<bool()>& condition)
{
    int round = 0;
    return gui_testing::run_until([&] {
        if (round++ % 100 == 0)
            synthetic_input::move_pointer(Point{point.x + (round / 100) % 2, point.y});
        return condition();
    }, 20s);
}

class ProgramPointer : public testing::Test {
protected:
    void SetUp() override
    {
        frame_testing::shown_box(Start);
        frame_testing::set_poll_running(false);
        Screen::MousePointer(MousePointerValue::Default);
    }
    void TearDown() override
    {
        Screen::MousePointer(MousePointerValue::Default);
        frame_testing::set_poll_running(true);
    }
};

}  // namespace

TEST_F(ProgramPointer, HoldsOverTheWebViewAndTheImageButtons)
{
    GameBox& box = game_box();
    GdkCursor* button_cursor = cursor_of(box.关闭按钮1.widget());
    ASSERT_NE(button_cursor, nullptr);
    WebWindow web;
    const Point on_text{WebWindow::Area.x + 60, WebWindow::Area.y + 40};
    // The engine sets its text cursor once the page is there and the pointer moves over it.
    ASSERT_TRUE(hover_until(on_text, [&] {
        GdkWindow* under = window_under_pointer();
        return under && under == gtk_widget_get_window(GTK_WIDGET(web.view)) && gdk_window_get_cursor(under);
    }));
    GdkWindow* view = window_under_pointer();
    GdkCursor* text_cursor = gdk_window_get_cursor(view);

    CursorWatch watch(view);
    Screen::MousePointer(MousePointerValue::SizeWE);
    GdkCursor* program = cursor_of(box.child_area());
    ASSERT_NE(program, nullptr);
    watch.program = program;
    watch.given_own = false;
    EXPECT_EQ(gdk_window_get_cursor(view), program);
    EXPECT_EQ(cursor_of(box.关闭按钮1.widget()), program);

    // Off the text the engine sets another cursor; the program's shows all the same. On a busy
    // machine the engine may set its text cursor once more before it sees the pointer leave.
    EXPECT_TRUE(hover_until(Point{on_text.x, WebWindow::Area.y + 300},
                            [&] { return watch.given_own && watch.own != text_cursor; }));
    frame_testing::settle();
    EXPECT_EQ(gdk_window_get_cursor(view), program);

    Screen::MousePointer(MousePointerValue::Default);
    EXPECT_EQ(gdk_window_get_cursor(view), watch.own);
    EXPECT_EQ(cursor_of(box.关闭按钮1.widget()), button_cursor);
    EXPECT_EQ(cursor_of(box.child_area()), nullptr);
}

// Setting the pointer it already has touches no window: the poll sets it ten times a second.
TEST_F(ProgramPointer, SameValueAgainChangesNothing)
{
    GameBox& box = game_box();
    int changes = 0;
    GdkWindow* window = box.child_area().get_window()->gobj();
    const gulong handler = g_signal_connect(window, "notify::cursor",
                                            G_CALLBACK(+[](GdkWindow*, GParamSpec*, gpointer count) {
                                                ++*static_cast<int*>(count);
                                            }),
                                            &changes);
    Screen::MousePointer(MousePointerValue::SizeNS);
    EXPECT_EQ(changes, 1);
    Screen::MousePointer(MousePointerValue::SizeNS);
    EXPECT_EQ(changes, 1);
    g_signal_handler_disconnect(window, handler);
    EXPECT_EQ(Screen::MousePointer(), MousePointerValue::SizeNS);
}

// The settings panel's windows come into being when it is first shown.
TEST_F(ProgramPointer, HoldsOverWindowsThatAppearWhileItIsSet)
{
    GameBox& box = game_box();
    Screen::MousePointer(MousePointerValue::SizeNESW);
    GdkCursor* program = cursor_of(box.child_area());
    box.设置窗口.Visible(true);
    ASSERT_TRUE(gui_testing::run_until([&] { return box.close.widget().get_mapped(); }));
    EXPECT_EQ(cursor_of(box.设置窗口.widget()), program);
    EXPECT_EQ(cursor_of(box.close.widget()), program);
    Screen::MousePointer(MousePointerValue::Default);
    EXPECT_NE(cursor_of(box.close.widget()), nullptr);
    EXPECT_NE(cursor_of(box.close.widget()), program);
    EXPECT_EQ(cursor_of(box.设置窗口.widget()), nullptr);
    box.设置窗口.Visible(false);
}

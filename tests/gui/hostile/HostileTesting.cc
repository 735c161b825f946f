/*
 * Works the program's window with real input while a hostile page runs, and measures how long the
 * main loop stands still. Each step waits until its effect shows, in the X server's sizes, the
 * toolkit's layout or the browser's log, before the next click depends on it. The steps run in a
 * fixed order: window buttons, settings panel, then the address that leaves the hostile page. A
 * fatal assertion leaves only its own function, so the combined step checks for one after each
 * call.
 */
#include "tests/gui/hostile/HostileTesting.h"

#include "tests/gui/GuiTesting.h"
#include "tests/support/SyntheticInput.h"

#include <gdkmm/window.h>
#include <gtkmm/widget.h>
#include <gtkmm/window.h>
#include <glib.h>

// X11 after the toolkit's C++ headers, whose names its macros would break.
#include <gdk/gdkx.h>

#include <algorithm>

namespace hostile_testing {

namespace {

using browser_testing::content_host;
using browser_testing::content_server;

Display* x_display() { return GDK_DISPLAY_XDISPLAY(gdk_display_get_default()); }

::Window x_window_of(Gtk::Window& window) { return GDK_WINDOW_XID(window.get_window()->gobj()); }

struct Size {
    int width, height;
    friend bool operator==(const Size&, const Size&) = default;
};

// The window's size as the X server has it.
Size x_size_of(Gtk::Window& window)
{
    ::Window root = 0;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    XGetGeometry(x_display(), x_window_of(window), &root, &x, &y, &width, &height, &border, &depth);
    return {static_cast<int>(width), static_cast<int>(height)};
}

Size screen_size()
{
    Display* display = x_display();
    return {DisplayWidth(display, DefaultScreen(display)), DisplayHeight(display, DefaultScreen(display))};
}

// Once the toolkit has laid the window out at its size on the X server, the buttons' places
// are the ones the click is aimed at.
bool laid_out_at(Gtk::Window& window, Size size, forms::Control& control)
{
    // Both sizes must agree: the X server may already have the new size while the toolkit still
    // has the buttons at their old places, and a click would miss.
    return gui_testing::run_until([&] {
        return x_size_of(window) == size && window.get_allocated_width() == size.width &&
               window.get_allocated_height() == size.height && control.widget().get_mapped();
    });
}

}  // namespace

MainLoopWatch::MainLoopWatch() : m_last(std::chrono::steady_clock::now())
{
    // The timer runs on the main loop itself, so anything that blocks the loop delays the next
    // tick and widens the measured gap.
    m_source = g_timeout_add(10, &MainLoopWatch::tick, this);
}

// The source holds a bare pointer to this object and must not outlive it.
MainLoopWatch::~MainLoopWatch() { g_source_remove(m_source); }

int MainLoopWatch::tick(void* self)
{
    auto& watch = *static_cast<MainLoopWatch*>(self);
    const auto now = std::chrono::steady_clock::now();
    watch.m_longest = std::max(watch.m_longest, now - watch.m_last);
    watch.m_last = now;
    return G_SOURCE_CONTINUE;
}

std::chrono::milliseconds MainLoopWatch::longest_gap() const
{
    // The time since the last tick counts too, so a stall that has not yet been followed by a tick
    // is seen: with a longest gap of 40 ms and the last tick 1300 ms ago, the result is 1300 ms.
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        std::max(m_longest, std::chrono::steady_clock::now() - m_last));
}

void HostileTest::SetUp()
{
    GameBoxTest::SetUp();
    ASSERT_TRUE(window_mapped());
}

// Runs even after a fatal failure in the test body, so a vanished window is reported there as
// well.
void HostileTest::TearDown() { EXPECT_TRUE(window_mapped()); }

bool HostileTest::window_mapped() { return box().window().get_mapped(); }

void HostileTest::expect_window_buttons_work()
{
    Gtk::Window& window = box().window();
    const Size normal = x_size_of(window);
    // A window that already filled the screen could not show that maximising did anything.
    ASSERT_NE(normal, screen_size());
    ASSERT_TRUE(laid_out_at(window, normal, box().最大化按钮));
    click(box().最大化按钮);
    ASSERT_TRUE(laid_out_at(window, screen_size(), box().恢复按钮)) << "the window was not maximised";
    click(box().恢复按钮);
    ASSERT_TRUE(laid_out_at(window, normal, box().最大化按钮)) << "the window was not restored";
}

void HostileTest::expect_settings_panel_opens_and_closes()
{
    GameBox& window = box();
    ASSERT_FALSE(window.设置窗口.Visible());
    click(window.Command5);
    ASSERT_TRUE(gui_testing::run_until([&] {
        return window.close.widget().get_mapped() &&
               gui_testing::allocation_of(window.设置窗口.widget()) == gui_testing::Box{233, 200, 780, 450};
    })) << "the settings panel did not open";
    click(window.close);
    ASSERT_TRUE(gui_testing::run_until([&] { return !window.设置窗口.widget().get_mapped(); }))
        << "the settings panel did not close";
    EXPECT_FALSE(window.设置窗口.Visible());
}

void HostileTest::enter_address(const std::string& host_and_path)
{
    GameBox& window = box();
    const std::string url = "http://" + host_and_path;
    // Counted before the visit, so an address completed once earlier must reach two; an old
    // completion cannot pass for the new one.
    const std::size_t completed = game_log().times_quieted(url);
    window.U_TxTURL.Text("");
    ASSERT_TRUE(focus_address_strip());
    synthetic_input::type_text(host_and_path);
    // Synthetic keys arrive through the X server as later events, so the button is pressed only
    // once the strip holds the whole text.
    ASSERT_TRUE(gui_testing::run_until([&] { return window.U_TxTURL.Text() == host_and_path; }))
        << "the strip holds \"" << window.U_TxTURL.Text() << "\"";
    click(window.进入平台);
    ASSERT_TRUE(gui_testing::run_until([&] { return game_log().times_quieted(url) > completed; }))
        << "the game browser did not complete " << url << "; it shows " << window.WebBrowser1.LocationURL();
    EXPECT_EQ(window.WebBrowser1.LocationURL(), url);
}

void HostileTest::expect_controls_work_then_leave_for(const std::string& path)
{
    // The page must be in place before the address step asks for it.
    content_server().serve(path, 200, "text/html", "<p>a calm page</p>");
    ASSERT_NO_FATAL_FAILURE(expect_window_buttons_work());
    ASSERT_NO_FATAL_FAILURE(expect_settings_panel_opens_and_closes());
    ASSERT_NO_FATAL_FAILURE(enter_address(content_host() + path));
}

}  // namespace hostile_testing

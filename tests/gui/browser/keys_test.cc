// The window's own keys, pressed for real while the focus is inside the game page: F5 reloads the
// page as "刷新游戏" does, Ctrl with plus, minus and 0 and Ctrl with the wheel zoom it, F11 fills
// the screen and F11 or Escape return; every other key still reaches the page.
#include "tests/gui/GuiTesting.h"
#include "tests/gui/browser/BrowserTesting.h"
#include "tests/support/SyntheticInput.h"

#include <gdkmm/window.h>
#include <gtkmm/window.h>

#include <X11/keysym.h>

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>

namespace {

using browser_testing::content_server;
using browser_testing::GameBoxTest;
using browser_testing::page_url;
using browser_testing::requests_for;

using synthetic_input::press_keys;

// Each test begins with the page loaded, the focus in its text field and the zoom at 1.0. The
// tests then judge a key from two sides: what the window did with it, and what the page's script
// recorded.
class WindowKeys : public GameBoxTest {
protected:
    // A page with a text field that holds the focus, as a game's chat line would, and that notes
    // every key it gets but the Ctrl key itself.
    void SetUp() override
    {
        GameBoxTest::SetUp();
        // The listener captures at the window, so a key is noted before the field handles it. The
        // array belongs to the document, so a reload starts it empty again.
        content_server().serve("/keys/game.html", 200, "text/html",
                               "<input id=line style='width:300px' autofocus><script>var keys = [];"
                               " addEventListener('keydown', function (e) { if (e.key != 'Control') keys.push(e.key); }, true);</script>");
        load(page_url("/keys/game.html"));
        ASSERT_TRUE(focus_window());
        click_game_page(20, 10);
        // Both focuses are needed for typing to arrive: the toolkit's on the browser widget and
        // the document's on the field. A failed wait here keeps the test body from running.
        ASSERT_TRUE(gui_testing::run_until([&] {
            return box().WebBrowser1.widget().has_focus() &&
                   evaluate(box().WebBrowser1, "String(document.activeElement.id)") == "line";
        }));
        // The zoom tests expect exact levels counted from 1.0, so another starting level would
        // shift them all.
        box().WebBrowser1.Zoom(1.0);
    }

    std::string typed() { return evaluate(box().WebBrowser1, "document.getElementById('line').value"); }
    std::string keys_seen() { return evaluate(box().WebBrowser1, "keys.join(' ')"); }

    // Waits up to 3 s, since a synthetic key takes effect only once the event loop has handled it.
    // The tolerance absorbs floating-point error and is far smaller than the gap between
    // neighbouring levels, such as 1.0 and 1.1.
    bool zoom_becomes(double factor)
    {
        return gui_testing::run_until([&] { return std::abs(box().WebBrowser1.Zoom() - factor) < 0.001; },
                                      std::chrono::milliseconds(3000));
    }
};

TEST_F(WindowKeys, F5ReloadsTheGamePageAndOtherKeysReachThePage)
{
    // The set-up's load has already been counted, so the checks below look for one more than these
    // figures.
    const std::size_t before = requests_for("/keys/game.html");
    const std::size_t loads = game_log().times_quieted(page_url("/keys/game.html"));
    // Typed before F5 because the reload discards the field together with its document.
    press_keys({XK_a});
    ASSERT_TRUE(gui_testing::run_until([&] { return typed() == "a"; })) << "the page's field holds " << typed();
    press_keys({XK_F5});
    EXPECT_TRUE(gui_testing::run_until([&] { return requests_for("/keys/game.html") == before + 1; }))
        << "the server saw " << requests_for("/keys/game.html") - before << " new requests";
    // The request alone shows only that the server was asked. Waiting for the new page to be
    // quieted keeps keys_seen() from reading the old document, whose array holds "a".
    ASSERT_TRUE(gui_testing::run_until([&] { return game_log().times_quieted(page_url("/keys/game.html")) == loads + 1; }));
    EXPECT_EQ(box().WebBrowser1.LocationURL(), page_url("/keys/game.html"));
    EXPECT_EQ(keys_seen(), "") << "the reloaded page got F5";
}

TEST_F(WindowKeys, ControlPlusMinusAndZeroStepTheZoom)
{
    // The steps are uneven: 1.0 goes to 1.1, then to 1.25, and one step down returns to 1.1. Each
    // level is awaited before the next press, which starts from it.
    press_keys({XK_Control_L, XK_equal});
    EXPECT_TRUE(zoom_becomes(1.1)) << box().WebBrowser1.Zoom();
    press_keys({XK_Control_L, XK_equal});
    EXPECT_TRUE(zoom_becomes(1.25)) << box().WebBrowser1.Zoom();
    press_keys({XK_Control_L, XK_KP_Subtract});
    EXPECT_TRUE(zoom_becomes(1.1)) << box().WebBrowser1.Zoom();
    press_keys({XK_Control_L, XK_0});
    EXPECT_TRUE(zoom_becomes(1.0)) << box().WebBrowser1.Zoom();
    press_keys({XK_Control_L, XK_minus});
    EXPECT_TRUE(zoom_becomes(0.9)) << box().WebBrowser1.Zoom();
    EXPECT_EQ(keys_seen(), "") << "zoom keys reached the page";
}

TEST_F(WindowKeys, ControlWheelOverThePageZooms)
{
    // Wheel events go to whatever lies under the pointer, not to the focused widget.
    synthetic_input::move_pointer(synthetic_input::screen_point(box().WebBrowser1.widget(), 200, 200));
    synthetic_input::key_down(XK_Control_L);
    synthetic_input::press(synthetic_input::Button::WheelUp);
    synthetic_input::release(synthetic_input::Button::WheelUp);
    // A fatal assertion here would leave the test with Ctrl still held down, and later key presses
    // would become Ctrl combinations.
    EXPECT_TRUE(zoom_becomes(1.1)) << box().WebBrowser1.Zoom();
    synthetic_input::press(synthetic_input::Button::WheelDown);
    synthetic_input::release(synthetic_input::Button::WheelDown);
    synthetic_input::key_up(XK_Control_L);
    EXPECT_TRUE(zoom_becomes(1.0)) << box().WebBrowser1.Zoom();
}

// The box fills the monitor, laid out for it, and comes back to where it was, by F11 and by Escape.
TEST_F(WindowKeys, F11FillsTheScreenAndF11OrEscapeReturn)
{
    GameBox& window = box();
    const forms::ScreenRect before = window.screen_rect();
    GdkRectangle monitor{};
    gdk_monitor_get_geometry(gdk_display_get_monitor_at_window(gdk_display_get_default(),
                                                                window.window().get_window()->gobj()),
                             &monitor);
    const forms::ScreenRect screen{monitor.x, monitor.y, monitor.width, monitor.height};
    // Were the two equal, the waits below would succeed without any key having worked.
    ASSERT_NE(before, screen);
    for (unsigned long back : {XK_F11, XK_Escape}) {
        press_keys({XK_F11});
        EXPECT_TRUE(gui_testing::run_until([&] { return window.screen_rect() == screen; }))
            << "at " << window.screen_rect().width << " x " << window.screen_rect().height;
        EXPECT_TRUE(window.FullScreen());
        // The layout is awaited separately from the window's size. The content box ends 4 pixels
        // narrower than the monitor, for example 1276 on one 1280 wide.
        EXPECT_TRUE(gui_testing::run_until([&] {
            return gui_testing::allocation_of(window.内容框.widget()).width == monitor.width - 4;
        })) << "the content box is " << gui_testing::allocation_of(window.内容框.widget()).width << " wide";
        press_keys({back});
        EXPECT_TRUE(gui_testing::run_until([&] { return window.screen_rect() == before; }))
            << "at " << window.screen_rect().width << " x " << window.screen_rect().height;
        EXPECT_FALSE(window.FullScreen());
    }
    EXPECT_EQ(keys_seen(), "") << "F11 or Escape reached the page while they worked the screen";
    // Outside full screen Escape belongs to the page. Its arrival there is awaited first, so the
    // rectangle is compared after the key has been handled.
    press_keys({XK_Escape});
    EXPECT_TRUE(gui_testing::run_until([&] { return keys_seen() == "Escape"; })) << keys_seen();
    EXPECT_EQ(window.screen_rect(), before) << "Escape outside full screen moved the window";
}

}  // namespace

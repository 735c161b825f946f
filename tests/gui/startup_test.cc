// The program's start as a user sees it, with both content servers of the test build down (no
// server listens on their ports): one message, then the window at its start size, centred, laid
// out, and the game browser sent to the page path alone.
#include "mainwindow/GameBox.h"
#include "startup/入口函数.h"
#include "tests/gui/GuiTesting.h"
#include "tests/support/FullListener.h"
#include "tests/support/Timing.h"

#include <gdkmm/display.h>
#include <gdkmm/monitor.h>
#include <gdkmm/window.h>
#include <gtkmm/window.h>
#include <webkit2/webkit2.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

using namespace std::chrono_literals;
using gui_testing::Box;

TEST(Startup, BothServersDownShowOneMessageThenTheWindow)
{
    gui_testing::DialogWatcher watcher;
    bool visible_during_wait = true;
    bool views_made_during_wait = false;
    bool checked_during_wait = false;
    // The load sequence waits two seconds before it shows the window; a check posted for one
    // second after the message runs inside that wait. The browsers make their web views in it.
    gui_testing::post_after(1500ms, [&] {
        visible_during_wait = game_box().Visible();
        views_made_during_wait = WEBKIT_IS_WEB_VIEW(game_box().WebBrowser1.widget().gobj()) &&
                                 WEBKIT_IS_WEB_VIEW(game_box().WebBrowser2.widget().gobj());
        checked_during_wait = true;
    });
    const auto start = std::chrono::steady_clock::now();
    Main();
    const auto elapsed = std::chrono::steady_clock::now() - start;

    ASSERT_EQ(watcher.dialogs().size(), 1u);
    const auto& message = watcher.dialogs().front();
    EXPECT_EQ(message.text, ".您的网络无法连接到我们的服务器,请试下重启（如：路由器、适配器、猫等更新IP）！");
    EXPECT_EQ(message.caption, "Varnok Test");
    EXPECT_EQ(message.buttons, std::vector<std::string>{"确定"});
    EXPECT_EQ(ServerUrl, "");
    EXPECT_TRUE(checked_during_wait);
    EXPECT_FALSE(visible_during_wait);
    EXPECT_TRUE(views_made_during_wait);
    EXPECT_GE(elapsed, 2000ms);

    GameBox& box = game_box();
    ASSERT_TRUE(box.Visible());
    Gtk::Window& window = box.window();
    ASSERT_TRUE(gui_testing::run_until([&] { return window.get_mapped(); }));
    EXPECT_EQ(window.get_title(), "Varnok");
    EXPECT_FALSE(window.get_decorated());

    int width = 0, height = 0, x = 0, y = 0;
    ASSERT_TRUE(gui_testing::run_until([&] {
        window.get_window()->get_geometry(x, y, width, height);
        return width == 1199 && height == 797;
    }));
    auto monitor = window.get_display()->get_primary_monitor();
    Gdk::Rectangle screen;
    monitor->get_geometry(screen);
    EXPECT_NEAR(x, (screen.get_width() - 1199) / 2, 1);
    EXPECT_NEAR(y, (screen.get_height() - 797) / 2, 1);

    const std::string address = box.WebBrowser1.LocationURL();
    const std::string prefix = "wd/qlbzmain.asp?t=";
    ASSERT_EQ(address.substr(0, prefix.size()), prefix) << address;
    const double time_value = std::strtod(address.c_str() + prefix.size(), nullptr);
    EXPECT_NEAR(time_value, test_support::seconds_since_local_midnight(), 10.0);
}

// Two servers that take no connection, as behind a dropped route: each probe gives up after its
// 5000 ms of connecting, and the message follows.
TEST(Startup, TwoUnreachableServersBringTheMessageAfterTwoConnectionTimeOuts)
{
    test_support::FullListener primary;
    test_support::FullListener fallback;
    gui_testing::DialogWatcher watcher;
    const auto start = std::chrono::steady_clock::now();
    SelectServer(primary.base_url(), fallback.base_url());
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(watcher.dialogs().size(), 1u);
    EXPECT_EQ(ServerUrl, "");
    EXPECT_GE(elapsed, 9900ms);
    EXPECT_LT(elapsed, 12s);
}

// The layout read back from the real widgets at the start size.
TEST(Startup, StartSizeLayout)
{
    GameBox& box = game_box();
    ASSERT_TRUE(gui_testing::run_until([&] { return gui_testing::allocation_of(box.内容框.widget()).width == 1195; }));

    EXPECT_EQ(box.标题栏框.Width(), 17985);
    EXPECT_EQ(box.标题栏框.Height(), 390);
    EXPECT_EQ(box.UrlBox.Width(), 17925);
    EXPECT_EQ(box.内容框.Height(), 11145);
    EXPECT_EQ(box.网页内框.Width(), 1195);
    EXPECT_EQ(box.网页内框.Height(), 743);
    EXPECT_EQ(box.WebBrowser1.Width(), 1217);
    EXPECT_EQ(box.WebBrowser1.Height(), 747);
    EXPECT_EQ(box.标题.Left(), 28);

    EXPECT_EQ(gui_testing::allocation_of(box.标题栏框.widget()), (Box{0, 0, 1199, 26}));
    EXPECT_EQ(gui_testing::allocation_of(box.UrlBox.widget()), (Box{2, 26, 1195, 26}));
    EXPECT_EQ(gui_testing::allocation_of(box.内容框.widget()), (Box{2, 52, 1195, 743}));
    EXPECT_EQ(gui_testing::allocation_of(box.网页内框.widget()), (Box{0, 0, 1195, 743}));
    EXPECT_EQ(gui_testing::allocation_of(box.WebBrowser1.widget()), (Box{-2, -2, 1217, 747}));
    EXPECT_EQ(gui_testing::allocation_of(box.关闭按钮1.widget()), (Box{1199 - 38 - 5, 2, 38, 21}));
    EXPECT_EQ(gui_testing::allocation_of(box.最大化按钮.widget()), (Box{1156 - 37, 2, 37, 21}));
    EXPECT_EQ(gui_testing::allocation_of(box.恢复按钮.widget()), (Box{1156 - 37, 2, 37, 21}));
    EXPECT_EQ(gui_testing::allocation_of(box.最小化按钮.widget()), (Box{1119 - 37, 2, 37, 21}));
    EXPECT_TRUE(box.最大化按钮.Visible());
    EXPECT_TRUE(box.恢复按钮.Visible());
    EXPECT_FALSE(box.设置窗口.Visible());
}

// A content box whose size in twips is no multiple of 15 gives the web page frame a fractional
// size in pixels, which the layout passes on; the toolkit gets whole pixels.
TEST(Startup, FractionalLayoutPassesTheFractionOn)
{
    GameBox& box = game_box();
    box.Width(18007);
    box.Height(12007);
    box.调整大小();
    EXPECT_EQ(box.内容框.Width(), 17947);
    EXPECT_EQ(box.内容框.Height(), 11197);
    EXPECT_DOUBLE_EQ(box.网页内框.Width(), 17947.0 / 15);
    EXPECT_DOUBLE_EQ(box.网页内框.Height(), 11197.0 / 15);
    EXPECT_DOUBLE_EQ(box.WebBrowser1.Width(), 17947.0 / 15 + 22);
    EXPECT_DOUBLE_EQ(box.WebBrowser1.Height(), 11197.0 / 15 + 4);
    EXPECT_DOUBLE_EQ(box.关闭按钮1.Left(), 18007.0 / 15 - 38 - 5);
    ASSERT_TRUE(gui_testing::run_until([&] { return gui_testing::allocation_of(box.网页内框.widget()).width == 1196; }));
    EXPECT_EQ(gui_testing::allocation_of(box.网页内框.widget()), (Box{0, 0, 1196, 746}));
    EXPECT_EQ(gui_testing::allocation_of(box.WebBrowser1.widget()), (Box{-2, -2, 1218, 746 + 4}));
}

// At a screen-filling size the regions take the new width and height, the buttons follow the
// right edge, and the title label and the never-seen pictures stay where they are.
TEST(Startup, ScreenSizeLayout)
{
    GameBox& box = game_box();
    box.Width(1920 * 15);
    box.Height(1040 * 15);
    box.调整大小();
    ASSERT_TRUE(gui_testing::run_until([&] { return gui_testing::allocation_of(box.标题栏框.widget()).width == 1920; }));
    EXPECT_EQ(gui_testing::allocation_of(box.UrlBox.widget()), (Box{2, 26, 1916, 26}));
    EXPECT_EQ(gui_testing::allocation_of(box.内容框.widget()), (Box{2, 52, 1916, 1040 - 54}));
    EXPECT_EQ(gui_testing::allocation_of(box.关闭按钮1.widget()), (Box{1920 - 38 - 5, 2, 38, 21}));
    EXPECT_EQ(gui_testing::allocation_of(box.最小化按钮.widget()).x, 1920 - 43 - 37 - 37);
    EXPECT_EQ(box.标题.Left(), 28);
    EXPECT_EQ(box.But官网.Left(), 20);
    EXPECT_EQ(box.But客服.Left(), 371);
}

// The wait of the window: about its time, handlers posted meanwhile run before it returns, and
// counts of zero or less end after one pass of event processing.
TEST(Pause, WaitsWhileEventsAreProcessed)
{
    GameBox& box = game_box();
    bool ran = false;
    gui_testing::post_after(300ms, [&] { ran = true; });
    auto start = std::chrono::steady_clock::now();
    box.Pause(2000);
    auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_TRUE(ran);
    EXPECT_GE(elapsed, 1990ms);
    EXPECT_LT(elapsed, 2500ms);

    for (int count : {0, -1, -2000}) {
        bool idle_ran = false;
        gui_testing::post([&] { idle_ran = true; });
        start = std::chrono::steady_clock::now();
        box.Pause(count);
        elapsed = std::chrono::steady_clock::now() - start;
        EXPECT_TRUE(idle_ran) << count;
        EXPECT_LT(elapsed, 200ms) << count;
    }
}

// A Pause run by a handler inside another Pause's wait opens the same named timer and re-arms it
// with its own time, which then holds for both; the outer wait keeps its own timer alive to the
// end. Both orders: the inner time ending before the outer one would have, and after.
TEST(Pause, APauseInsideAnotherOnesWaitEndsBothAtItsOwnTime)
{
    GameBox& box = game_box();
    struct Case {
        int outer_ms;
        int inner_ms;
    };
    for (const Case& nested : {Case{2000, 300}, Case{300, 600}}) {
        SCOPED_TRACE(std::to_string(nested.outer_ms) + " ms around " + std::to_string(nested.inner_ms) + " ms");
        const auto start = std::chrono::steady_clock::now();
        std::chrono::steady_clock::duration inner_began{}, inner_ended{};
        gui_testing::post_after(100ms, [&] {
            inner_began = std::chrono::steady_clock::now() - start;
            box.Pause(nested.inner_ms);
            inner_ended = std::chrono::steady_clock::now() - start;
        });
        box.Pause(nested.outer_ms);
        const auto outer_ended = std::chrono::steady_clock::now() - start;
        ASSERT_GT(inner_ended, inner_began);
        EXPECT_GE(inner_ended - inner_began, std::chrono::milliseconds(nested.inner_ms - 10));
        EXPECT_LT(inner_ended - inner_began, std::chrono::milliseconds(nested.inner_ms + 400));
        EXPECT_GE(outer_ended, inner_ended);
        EXPECT_LT(outer_ended - inner_ended, 300ms);
    }
}

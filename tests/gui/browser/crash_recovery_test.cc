// The game page's engine process dies: the page comes back by itself, quieted again; dying
// again and again, it gives way to a message after the third time in a minute, and "刷新游戏"
// brings it back.
#include "tests/gui/GuiTesting.h"
#include "tests/gui/browser/BrowserTesting.h"

#include <gtkmm/widget.h>
#include <webkit2/webkit2.h>

#include <gtest/gtest.h>

#include <string>

namespace {

using browser_testing::content_server;
using browser_testing::GameBoxTest;
using browser_testing::page_url;

class EngineStop : public GameBoxTest {
protected:
    static void stop_engine()
    {
        webkit_web_view_terminate_web_process(WEBKIT_WEB_VIEW(box().WebBrowser1.widget().gobj()));
    }
    static std::string page_text() { return evaluate(box().WebBrowser1, "document.body.innerText"); }
};

TEST_F(EngineStop, ThePageComesBackThreeTimesThenAMessageShowsUntilRefresh)
{
    content_server().serve("/crash/game.html", 200, "text/html", "<p>the game itself</p>");
    const std::string game = page_url("/crash/game.html");
    load(game);

    for (std::size_t stop = 1; stop <= 3; ++stop) {
        stop_engine();
        ASSERT_TRUE(gui_testing::run_until([&] { return game_log().times_quieted(game) == stop + 1; })) << stop;
        EXPECT_EQ(page_text(), "the game itself");
        EXPECT_EQ(evaluate(box().WebBrowser1, "String(confirm('Abandon the hunt?'))"), "undefined");
    }
    EXPECT_EQ(game_log().script_dialogs, std::vector<std::string>{});

    stop_engine();
    ASSERT_TRUE(gui_testing::run_until([] { return page_text().find("刷新游戏") != std::string::npos; }));
    EXPECT_EQ(game_log().times_quieted(game), 4u);

    click(box().Command4);
    ASSERT_TRUE(gui_testing::run_until([&] { return game_log().times_quieted(game) == 5; }));
    EXPECT_EQ(page_text(), "the game itself");
    EXPECT_EQ(box().WebBrowser1.LocationURL(), game);
}

}  // namespace

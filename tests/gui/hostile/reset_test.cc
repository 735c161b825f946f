// A server that resets every connection it accepts, for the page itself and for the parts of a
// page: the engine's error page shows, or the page without its parts, and the window goes on
// working.
#include "tests/gui/GuiTesting.h"
#include "tests/gui/hostile/HostileServer.h"
#include "tests/gui/hostile/HostileTesting.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using browser_testing::content_server;
using browser_testing::page_url;
using hostile_testing::HostileServer;
using hostile_testing::HostileTest;
using hostile_testing::MainLoopWatch;

using ResettingServer = HostileTest;

TEST_F(ResettingServer, ThePageCompletesAsTheEngineErrorAndTheControlsWork)
{
    HostileServer server(HostileServer::Resets);
    MainLoopWatch main_loop;
    const std::string game = server.base_url() + "game.html";
    box().WebBrowser1.Navigate(game);
    // The engine's error page reports itself as about:blank.
    ASSERT_TRUE(gui_testing::run_until([] { return game_log().times_quieted("about:blank") == 1; }));
    EXPECT_GE(server.connections_accepted(), 1u);
    EXPECT_EQ(box().WebBrowser1.LocationURL(), game);
    EXPECT_EQ(game_log().script_dialogs, std::vector<std::string>{});

    ASSERT_NO_FATAL_FAILURE(expect_controls_work_then_leave_for("/hostile/after-reset.html"));
    EXPECT_LT(main_loop.longest_gap(), hostile_testing::TolerableStall);
}

// Each part that fails counts itself; the frame's error shows inside the page.
TEST_F(ResettingServer, EveryPartOfThePageFailsAndThePageRunsOn)
{
    HostileServer server(HostileServer::Resets);
    const std::string parts = server.base_url();
    content_server().serve("/hostile/parts.html", 200, "text/html",
                           "<!DOCTYPE html><html><head><script>window.failed = [];"
                           " function fail(part) { window.failed.push(part); }</script>"
                           "<link rel=\"stylesheet\" href=\"" + parts + "style.css\" onerror=\"fail('style')\">"
                           "<script src=\"" + parts + "code.js\" onerror=\"fail('script')\"></script></head><body>"
                           "<img src=\"" + parts + "picture.png\" onerror=\"fail('picture')\">"
                           "<iframe src=\"" + parts + "frame.html\"></iframe><script>"
                           "fetch('" + parts + "data.json').catch(function () { fail('fetch'); });"
                           "var request = new XMLHttpRequest(); request.onerror = function () { fail('request'); };"
                           " request.open('GET', '" + parts + "data.xml'); request.send();"
                           "</script></body></html>");
    MainLoopWatch main_loop;
    load(page_url("/hostile/parts.html"));
    EXPECT_TRUE(gui_testing::run_until([] {
        return evaluate(box().WebBrowser1, "window.failed.slice().sort().join()") ==
               "fetch,picture,request,script,style";
    })) << evaluate(box().WebBrowser1, "window.failed.join()");
    EXPECT_GE(server.connections_accepted(), 6u);
    EXPECT_EQ(box().WebBrowser1.LocationURL(), page_url("/hostile/parts.html"));

    ASSERT_NO_FATAL_FAILURE(expect_controls_work_then_leave_for("/hostile/after-parts.html"));
    EXPECT_LT(main_loop.longest_gap(), hostile_testing::TolerableStall);
}

}  // namespace

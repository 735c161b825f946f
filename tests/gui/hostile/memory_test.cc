// A page that takes memory as fast as it can until its engine process dies: the control brings
// it back three times, then shows its message, and the window works all along. The process is
// killed at a bound, as the system would kill it once memory ran out.
#include "tests/gui/GuiTesting.h"
#include "tests/gui/hostile/HostileTesting.h"
#include "tests/gui/hostile/OutOfMemoryKiller.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using browser_testing::content_server;
using browser_testing::page_url;
using hostile_testing::HostileTest;
using hostile_testing::MainLoopWatch;
using hostile_testing::OutOfMemoryKiller;
using namespace std::chrono_literals;

constexpr std::size_t MiB = 1024 * 1024;
// Some hundreds of megabytes above what the two views' shared process holds with small pages.
constexpr std::size_t MemoryBound = 1024 * MiB;

// From its load on, 128 MiB more every turn of the page's event loop, each byte written, so that
// the process holds it.
constexpr const char* EatingPage =
    "<!DOCTYPE html><html><body><p>the greedy page</p><script>window.kept = [];"
    " function eat() { window.kept.push(new Float64Array(16 * 1024 * 1024).fill(1.5)); setTimeout(eat, 0); }"
    " window.addEventListener('load', function () { setTimeout(eat, 0); });"
    "</script></body></html>";

using MemoryEater = HostileTest;

TEST_F(MemoryEater, ThePageComesBackThreeTimesThenTheMessageShowsAndTheControlsWork)
{
    content_server().serve("/hostile/greedy.html", 200, "text/html", EatingPage);
    const std::string greedy = page_url("/hostile/greedy.html");
    const auto message_shown = [] {
        return evaluate(box().WebBrowser1, "document.body.innerText").find("刷新游戏") != std::string::npos;
    };
    MainLoopWatch main_loop;
    OutOfMemoryKiller killer(MemoryBound);
    box().WebBrowser1.Navigate(greedy);

    ASSERT_TRUE(gui_testing::run_until([&] { return killer.kills() >= 4 && message_shown(); }, 30s))
        << killer.kills() << " processes killed, the page completed " << game_log().times_quieted(greedy) << " times";
    EXPECT_EQ(game_log().times_quieted(greedy), 4u) << "the first load and three reloads";
    EXPECT_EQ(killer.kills(), 4u);
    EXPECT_EQ(game_log().script_dialogs, std::vector<std::string>{});
    EXPECT_LT(main_loop.longest_gap(), hostile_testing::TolerableStall);

    ASSERT_NO_FATAL_FAILURE(expect_controls_work_then_leave_for("/hostile/after-greedy.html"));
    EXPECT_EQ(killer.kills(), 4u);
}

}  // namespace

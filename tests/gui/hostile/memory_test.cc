// A page that takes memory as fast as it can: WebKit ends its engine process at the memory limit,
// long before the system runs out, the control brings the page back three times, then shows its
// message, and the window works all along.
#include "tests/gui/GuiTesting.h"
#include "tests/gui/hostile/HostileTesting.h"
#include "tests/gui/hostile/WebProcessMemory.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using browser_testing::content_server;
using browser_testing::page_url;
using hostile_testing::HostileTest;
using hostile_testing::MainLoopWatch;
using hostile_testing::WebProcessMemory;
using namespace std::chrono_literals;

constexpr std::size_t MiB = 1024 * 1024;
// WebKit's memory limit for a web process, at which the control asks for the process to end.
constexpr std::size_t MemoryLimit = 3072 * MiB;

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
    WebProcessMemory memory;
    box().WebBrowser1.Navigate(greedy);

    ASSERT_TRUE(gui_testing::run_until(message_shown, 90s))
        << "the page completed " << game_log().times_quieted(greedy) << " times";
    EXPECT_EQ(game_log().times_quieted(greedy), 4u) << "the first load and three reloads";
    // Memory is looked at once a second and WebKit first tries to shrink the process, while the
    // page takes a gigabyte or more a second (seen: up to twice the limit on a busy machine).
    EXPECT_LT(memory.largest_seen(), 3 * MemoryLimit);
    EXPECT_EQ(game_log().script_dialogs, std::vector<std::string>{});
    EXPECT_LT(main_loop.longest_gap(), hostile_testing::TolerableStall);

    ASSERT_NO_FATAL_FAILURE(expect_controls_work_then_leave_for("/hostile/after-greedy.html"));
}

}  // namespace

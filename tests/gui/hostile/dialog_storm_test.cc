// A page without the host keyword, carrying the alert marker, that calls alert, confirm and
// showModalDialog in a tight loop, batch after batch: no dialog ever shows, the page runs on,
// and the window goes on working. A page's prompt is not among the dialogs the window takes
// away, so the storm leaves it out.
#include "tests/gui/GuiTesting.h"
#include "tests/gui/hostile/HostileTesting.h"

#include <gtkmm/window.h>

#include <gtest/gtest.h>

#include <string>

namespace {

using browser_testing::content_server;
using browser_testing::page_url;
using hostile_testing::HostileTest;
using hostile_testing::MainLoopWatch;

constexpr const char* StormPage =
    "<!DOCTYPE html><html><body><p id=\"end_storm\">the storm</p><script>window.calls = 0;"
    " function storm() { for (var n = 0; n < 10000; n++) { alert('alert ' + n); confirm('confirm ' + n);"
    " showModalDialog('/storm/modal.html'); window.calls += 3; } setTimeout(storm, 0); }"
    "</script></body></html>";

using DialogStorm = HostileTest;

TEST_F(DialogStorm, NoDialogShowsThePageRunsOnAndTheControlsWork)
{
    content_server().serve("/storm/dialogs.html", 200, "text/html", StormPage);
    const std::size_t windows_before = Gtk::Window::list_toplevels().size();
    gui_testing::DialogWatcher message_boxes;
    load(page_url("/storm/dialogs.html"));
    const auto calls = [] { return std::stoll(evaluate(box().WebBrowser1, "String(window.calls)")); };
    MainLoopWatch main_loop;
    ASSERT_EQ(evaluate(box().WebBrowser1, "setTimeout(storm, 0); 'started'"), "started");
    ASSERT_TRUE(gui_testing::run_until([&] { return calls() >= 60000; }));

    ASSERT_NO_FATAL_FAILURE(expect_window_buttons_work());
    ASSERT_NO_FATAL_FAILURE(expect_settings_panel_opens_and_closes());
    const long long after_controls = calls();
    EXPECT_TRUE(gui_testing::run_until([&] { return calls() >= after_controls + 60000; })) << "the page runs on";
    EXPECT_EQ(game_log().script_dialogs, std::vector<std::string>{});
    EXPECT_EQ(Gtk::Window::list_toplevels().size(), windows_before);

    ASSERT_NO_FATAL_FAILURE(expect_controls_work_then_leave_for("/hostile/after-dialogs.html"));
    EXPECT_EQ(game_log().script_dialogs, std::vector<std::string>{});
    EXPECT_TRUE(message_boxes.dialogs().empty());
    EXPECT_LT(main_loop.longest_gap(), hostile_testing::TolerableStall);
}

}  // namespace

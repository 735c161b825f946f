// The game page's engine process dies: the page comes back by itself, quieted again; dying
// again and again, it gives way to a message after the third time in a minute, and "刷新游戏"
// brings it back. The statistics page, which shares the process, comes back each time as well,
// in the game page's new process and still behind the game area.
#include "tests/gui/GuiTesting.h"
#include "tests/gui/browser/BrowserTesting.h"

#include <gtkmm/widget.h>
#include <webkit2/webkit2.h>

#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace {

using browser_testing::content_server;
using browser_testing::GameBoxTest;
using browser_testing::page_url;
using browser_testing::screen_colour_at_middle_of;

// The engine's web processes among this program's descendants.
std::set<pid_t> web_processes()
{
    std::map<pid_t, pid_t> parents;
    std::map<pid_t, std::string> names;
    if (DIR* proc = opendir("/proc")) {
        while (dirent* entry = readdir(proc)) {
            const pid_t pid = std::atoi(entry->d_name);
            std::ifstream stat("/proc/" + std::string(entry->d_name) + "/stat");
            std::string line;
            if (pid <= 0 || !std::getline(stat, line) || line.rfind(')') == std::string::npos)
                continue;
            std::istringstream rest(line.substr(line.rfind(')') + 2));
            std::string state;
            pid_t parent = 0;
            rest >> state >> parent;
            parents[pid] = parent;
            names[pid] = line.substr(line.find('(') + 1, line.rfind(')') - line.find('(') - 1);
        }
        closedir(proc);
    }
    std::set<pid_t> found;
    for (const auto& [pid, name] : names) {
        if (name != "WebKitWebProces")
            continue;
        for (pid_t up = parents[pid]; up > 1; up = parents[up])
            if (up == getpid()) {
                found.insert(pid);
                break;
            }
    }
    return found;
}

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

    ASSERT_TRUE(gui_testing::run_until([] { return web_processes().size() == 1; }));
    for (std::size_t stop = 1; stop <= 3; ++stop) {
        const std::set<pid_t> processes_before = web_processes();
        const std::size_t statistics_before = statistics_log().quieted.size();
        stop_engine();
        ASSERT_TRUE(gui_testing::run_until([&] { return game_log().times_quieted(game) == stop + 1; })) << stop;
        ASSERT_TRUE(gui_testing::run_until([&] { return statistics_log().quieted.size() > statistics_before; }));
        std::set<pid_t> processes;
        EXPECT_TRUE(gui_testing::run_until([&] {
            processes = web_processes();
            return processes.size() == 1 && processes != processes_before;
        })) << stop << ": " << processes.size() << " web processes";
        EXPECT_EQ(page_text(), "the game itself");
        EXPECT_EQ(evaluate(box().WebBrowser1, "String(confirm('Abandon the hunt?'))"), "undefined");
    }
    EXPECT_EQ(game_log().script_dialogs, std::vector<std::string>{});
    // The statistics page paints itself green at every frame; none of it shows.
    const auto frames_painted = [] { return std::stoi(evaluate(box().WebBrowser2, "String(window.paints)")); };
    const int frames_before = frames_painted();
    bool statistics_seen = false;
    EXPECT_TRUE(gui_testing::run_until([&] {
        const std::uint32_t colour = screen_colour_at_middle_of(box().WebBrowser2.widget());
        statistics_seen = statistics_seen || colour == 0x00ff00 || colour == 0x00fe00;
        return frames_painted() >= frames_before + 30;
    }));
    EXPECT_FALSE(statistics_seen);

    stop_engine();
    ASSERT_TRUE(gui_testing::run_until([] { return page_text().find("刷新游戏") != std::string::npos; }));
    EXPECT_EQ(game_log().times_quieted(game), 4u);

    click(box().Command4);
    ASSERT_TRUE(gui_testing::run_until([&] { return game_log().times_quieted(game) == 5; }));
    EXPECT_EQ(page_text(), "the game itself");
    EXPECT_EQ(box().WebBrowser1.LocationURL(), game);
}

}  // namespace

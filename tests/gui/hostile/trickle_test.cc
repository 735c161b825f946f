// A page server that trickles its answer, a few bytes a second: the game browser waits on it,
// the window's own controls do not, and leaving the page lets the connection go.
#include "tests/gui/GuiTesting.h"
#include "tests/gui/hostile/HostileServer.h"
#include "tests/gui/hostile/HostileTesting.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

using hostile_testing::HostileServer;
using hostile_testing::HostileTest;
using hostile_testing::MainLoopWatch;

constexpr const char* Head = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\n\r\n";
// The engine holds a page back until it has its first 512 bytes, to tell what they are.
const std::string Start =
    "<!DOCTYPE html><html><body><p id=\"first\">the first words</p><!--" + std::string(1024, ' ') + "-->";

// When the head trickles too, the page is never answered; the player's own load goes out all the
// same.
struct Trickle {
    const char* name;
    bool head_at_once;  // else the status line and headers trickle too
};

void PrintTo(const Trickle& trickle, std::ostream* out) { *out << trickle.name; }

class TricklingServer : public HostileTest, public ::testing::WithParamInterface<Trickle> {};

TEST_P(TricklingServer, TheControlsWorkWhileThePageTricklesAndLeavingItDropsTheConnection)
{
    // Some minutes' worth of text at eight bytes a second.
    const std::string rest(4000, 'x');
    const bool head_at_once = GetParam().head_at_once;
    HostileServer server(8, head_at_once ? Head + Start : "", head_at_once ? rest : Head + rest);
    MainLoopWatch main_loop;
    box().WebBrowser1.Navigate(server.base_url() + "slow.html");
    ASSERT_TRUE(gui_testing::run_until([&] { return server.trickled_bytes() >= 8; }));
    if (head_at_once) {
        EXPECT_TRUE(gui_testing::run_until([] {
            return evaluate(box().WebBrowser1, "String(document.getElementById('first') !== null)") == "true";
        })) << "the part of the page that came is shown";
    }

    const std::string after = std::string("/hostile/after-") + GetParam().name + ".html";
    ASSERT_NO_FATAL_FAILURE(expect_controls_work_then_leave_for(after));
    EXPECT_LT(server.trickled_bytes(), rest.size()) << "the page was still trickling";
    EXPECT_TRUE(gui_testing::run_until([&] { return !server.client_connected(); }));
    EXPECT_EQ(server.requests_answered(), 1u);
    EXPECT_LT(main_loop.longest_gap(), hostile_testing::TolerableStall);
}

INSTANTIATE_TEST_SUITE_P(Hostile, TricklingServer,
    ::testing::Values(Trickle{"body", true}, Trickle{"head", false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

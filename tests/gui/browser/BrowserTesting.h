#pragma once
#include "mainwindow/GameBox.h"
#include "tests/support/LoopbackServer.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Gtk { class Widget; }

namespace browser_testing {

bool was_launched(const std::string& url);

// What one browser control of the window did, as the tests see it.
struct BrowserLog {
    // The URL of every NavigateComplete2 whose handler has returned, so its suppression has run.
    std::vector<std::string> quieted;
    std::size_t download_begins = 0;
    // Silent right before the first DownloadBegin reached the handler, and right after.
    bool silent_before_first_download = false;
    bool silent_after_first_download = false;
    // Every page script dialog the engine was asked to show: "alert: text", "confirm: text",
    // "leave: text", "prompt: text". Each one is answered at once, as a player would (leaving,
    // for a leave-page prompt), so no test waits inside one.
    std::vector<std::string> script_dialogs;

    std::size_t times_quieted(const std::string& url) const;
};

// The colour on the screen at the middle of the widget, as 0xRRGGBB.
std::uint32_t screen_colour_at_middle_of(Gtk::Widget& widget);

// The content server of the tests, and the statistics relay on the port the test build names.
test_support::LoopbackServer& content_server();
test_support::LoopbackServer& relay_server();
// The content server's host and port, as a player would type them.
std::string content_host();
// The address of a path ("/page.html") on the content server.
std::string page_url(const std::string& path);
// "GET /path" requests the content server has had for the path, whatever their query.
std::size_t requests_for(const std::string& path);

// The program's window, loaded once for all tests as the program loads it (Form_Load with its
// wait), with ServerUrl pointing at the content server.
class GameBoxTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override;

    static GameBox& box();
    static BrowserLog& game_log();
    static BrowserLog& statistics_log();

    // Navigates the game browser and waits until the NavigateComplete2 handlers of the page and
    // of the frames named have run.
    static void load(const std::string& url, const std::vector<std::string>& frame_urls = {});
    // Runs the script in the page's own script world and gives its value as text, or
    // "error: ..." when it throws.
    static std::string evaluate(web::WebBrowser& browser, const std::string& script);
    // A real click of the pointer's first button at the widget's point, or its middle.
    static void click(Gtk::Widget& widget, int x, int y);
    static void click(forms::Control& control);
    // A real click at a point of the game page, once the page has been laid out and drawn.
    static void click_game_page(int x, int y);
    // Gives the window the keyboard focus, which no window manager does here, and waits until
    // the toolkit has it.
    static bool focus_window();
    // The same, and the address strip's text box the window's focus.
    static bool focus_address_strip();
};

}  // namespace browser_testing

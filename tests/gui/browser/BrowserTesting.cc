#include "tests/gui/browser/BrowserTesting.h"

#include "startup/入口函数.h"
#include "tests/gui/GuiTesting.h"
#include "tests/support/PageWindows.h"
#include "tests/support/RecordingDesktop.h"
#include "tests/support/ScreenPixel.h"
#include "tests/support/ShownWindow.h"
#include "tests/support/SyntheticInput.h"
#include "varnok/settings.h"

#include <gdkmm/window.h>
#include <gtkmm/container.h>
#include <gtkmm/widget.h>
#include <gtkmm/window.h>
#include <glib/gstdio.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace browser_testing {

namespace {

// The game page the window loads at start; its colour shows where the game area is on screen.
constexpr const char* GamePage = "<html><body style=\"background: #123456\"><p>the game</p></body></html>";

// The statistics page: colours that must never show, changed at every frame so that the page
// paints all the time, and a window it asks for at once.
std::string statistics_page()
{
    return "<html><body style=\"background: #00ff00\"><p>statistics</p><script>window.paints = 0;"
           " (function paint() { window.paints += 1;"
           " document.body.style.background = window.paints % 2 ? '#00fe00' : '#00ff00';"
           " requestAnimationFrame(paint); })();"
           " setTimeout(function () { window.open('" + page_url("/statistics/counter.html") + "'); }, 0);"
           "</script></body></html>";
}

unsigned relay_port()
{
    const std::string_view relay = settings::StatsRelay;
    return static_cast<unsigned>(std::stoul(std::string(relay.substr(relay.rfind(':') + 1))));
}

std::string dialog_kind(WebKitScriptDialogType type)
{
    switch (type) {
    case WEBKIT_SCRIPT_DIALOG_ALERT: return "alert";
    case WEBKIT_SCRIPT_DIALOG_CONFIRM: return "confirm";
    case WEBKIT_SCRIPT_DIALOG_PROMPT: return "prompt";
    case WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM: return "leave";
    }
    return "other";
}

// Runs after the control's own handler of the signal, which leaves every page dialog to the
// engine: every dialog that a player would see passes here first.
gboolean on_script_dialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer data)
{
    const WebKitScriptDialogType type = webkit_script_dialog_get_dialog_type(dialog);
    static_cast<BrowserLog*>(data)->script_dialogs.push_back(dialog_kind(type) + ": " +
                                                             webkit_script_dialog_get_message(dialog));
    if (type == WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM)
        webkit_script_dialog_confirm_set_confirmed(dialog, TRUE);
    return TRUE;
}

// Puts the log between the control and the window's handlers, which stay the ones connected.
void watch(web::WebBrowser& browser, BrowserLog& log)
{
    const auto navigate_complete = browser.NavigateComplete2;
    browser.NavigateComplete2 = [navigate_complete, &log](const std::string& url) {
        navigate_complete(url);
        log.quieted.push_back(url);
    };
    const auto download_begin = browser.DownloadBegin;
    browser.DownloadBegin = [download_begin, &log, &browser] {
        if (++log.download_begins > 1) {
            download_begin();
            return;
        }
        log.silent_before_first_download = browser.Silent();
        download_begin();
        log.silent_after_first_download = browser.Silent();
    };
    g_signal_connect(test_support::view_of(browser), "script-dialog", G_CALLBACK(&on_script_dialog), &log);
}

}  // namespace

bool was_launched(const std::string& url)
{
    const std::vector<std::string> launched = test_support::launched_addresses();
    return std::find(launched.begin(), launched.end(), url) != launched.end();
}

std::size_t BrowserLog::times_quieted(const std::string& url) const
{
    return static_cast<std::size_t>(std::count(quieted.begin(), quieted.end(), url));
}

test_support::LoopbackServer& content_server()
{
    static test_support::LoopbackServer server;
    return server;
}

test_support::LoopbackServer& relay_server()
{
    static test_support::LoopbackServer server("127.0.0.1", relay_port());
    return server;
}

std::string content_host()
{
    const std::string base = content_server().base_url();
    return base.substr(std::string("http://").size(), base.size() - std::string("http://").size() - 1);
}

std::string page_url(const std::string& path) { return content_server().base_url() + path.substr(1); }

std::size_t requests_for(const std::string& path)
{
    const std::vector<std::string> requests = content_server().requests();
    return static_cast<std::size_t>(std::count_if(requests.begin(), requests.end(), [&](const std::string& request) {
        return request == "GET " + path || request.starts_with("GET " + path + "?");
    }));
}

namespace {

BrowserLog& log_of_game() { static BrowserLog log; return log; }
BrowserLog& log_of_statistics() { static BrowserLog log; return log; }

}  // namespace

void GameBoxTest::SetUpTestSuite()
{
    const auto serve_and_watch = [](GameBox& window) {
        content_server().serve("/softmain/wd/qlbzmain.asp", 200, "text/html", GamePage);
        relay_server().serve("/tongji.asp", 200, "text/html", statistics_page());
        ServerUrl = content_server().base_url() + "softmain/";
        watch(window.WebBrowser1, log_of_game());
        watch(window.WebBrowser2, log_of_statistics());
    };
    const auto both_pages_completed = [](GameBox&) {
        return !log_of_game().quieted.empty() && !log_of_statistics().quieted.empty() &&
               test_support::page_window_at(page_url("/statistics/counter.html")).window;
    };
    ASSERT_TRUE(test_support::show_window({.before_load = serve_and_watch, .loaded = both_pages_completed}));
}

// The page windows of earlier tests, and the statistics page's, are closed: they would lie over
// the game window, in the way of the tests' clicks and screen reads.
void GameBoxTest::SetUp()
{
    test_support::close_page_windows();
    game_log().quieted.clear();
    game_log().script_dialogs.clear();
    statistics_log().quieted.clear();
    statistics_log().script_dialogs.clear();
}

GameBox& GameBoxTest::box() { return game_box(); }
BrowserLog& GameBoxTest::game_log() { return log_of_game(); }
BrowserLog& GameBoxTest::statistics_log() { return log_of_statistics(); }

void GameBoxTest::load(const std::string& url, const std::vector<std::string>& frame_urls)
{
    BrowserLog& log = game_log();
    std::vector<std::size_t> before;
    for (const std::string& frame_url : frame_urls)
        before.push_back(log.times_quieted(frame_url));
    const std::size_t top_before = log.times_quieted(url);
    box().WebBrowser1.Navigate(url);
    ASSERT_TRUE(gui_testing::run_until([&] {
        for (std::size_t frame = 0; frame < frame_urls.size(); ++frame)
            if (log.times_quieted(frame_urls[frame]) == before[frame])
                return false;
        return log.times_quieted(url) > top_before;
    })) << url;
}

std::string GameBoxTest::evaluate(web::WebBrowser& browser, const std::string& script)
{
    return test_support::evaluate(test_support::view_of(browser), script);
}

void GameBoxTest::click(Gtk::Widget& widget, int x, int y)
{
    // A page window opened meanwhile (the statistics page's, after its process was made anew)
    // may lie over the point; the player clicks what is on top, so the window comes up first.
    widget.get_toplevel()->get_window()->raise();
    synthetic_input::click_at(synthetic_input::screen_point(widget, x, y));
}

// Two animation frames after the question, the page has been laid out and drawn since.
void GameBoxTest::click_game_page(int x, int y)
{
    web::WebBrowser& game = box().WebBrowser1;
    evaluate(game, "window.drawnForTest = false; requestAnimationFrame(function () {"
                   " requestAnimationFrame(function () { window.drawnForTest = true; }); }); 0");
    ASSERT_TRUE(gui_testing::run_until([&] { return evaluate(game, "String(window.drawnForTest)") == "true"; }));
    click(game.widget(), x, y);
}

void GameBoxTest::click(forms::Control& control)
{
    Gtk::Widget& widget = control.widget();
    click(widget, widget.get_allocated_width() / 2, widget.get_allocated_height() / 2);
}

bool GameBoxTest::focus_window()
{
    Gtk::Window& window = box().window();
    synthetic_input::focus(window);
    return gui_testing::run_until([&] { return window.has_toplevel_focus(); });
}

bool GameBoxTest::focus_address_strip()
{
    Gtk::Widget& strip = box().U_TxTURL.widget();
    if (!focus_window())
        return false;
    strip.grab_focus();
    return gui_testing::run_until([&] { return strip.has_focus(); });
}

std::uint32_t screen_colour_at_middle_of(Gtk::Widget& widget)
{
    const synthetic_input::Point middle =
        synthetic_input::screen_point(widget, widget.get_allocated_width() / 2, widget.get_allocated_height() / 2);
    const forms::Color colour = test_support::screen_pixel(middle.x, middle.y);
    return (std::uint32_t{colour.r} << 16) | (std::uint32_t{colour.g} << 8) | colour.b;
}

}  // namespace browser_testing

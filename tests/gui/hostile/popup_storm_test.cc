// A page that asks for a thousand windows in one loop: shop pages, plain pages, and addresses
// that are no web pages. Each request is routed once, into a window of the program's own or into
// the game browser or nowhere, no more than eight such windows open, and the window goes on
// working.
#include "tests/gui/GuiTesting.h"
#include "tests/gui/hostile/HostileTesting.h"
#include "tests/support/PageWindows.h"
#include "tests/support/RecordingDesktop.h"

#include <gtkmm/window.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

using browser_testing::content_server;
using browser_testing::page_url;
using browser_testing::requests_for;
using hostile_testing::HostileTest;
using hostile_testing::MainLoopWatch;
using namespace std::chrono_literals;

constexpr int Windows = 1000;

enum class Place { GameBrowser, OwnWindow, Nowhere };

struct Popup {
    std::string url;
    Place place;
};

// The n-th window the page asks for: one in ten a shop page, one in ten a local file (with the
// shop keyword every other time), one in ten a script address, the rest plain pages. The page's
// last two requests are a file and a script, which would be the game browser's last loads if
// either were sent there.
Popup popup(int n)
{
    switch (n % 10) {
    case 1:
        return {page_url("/storm/shopkw/" + std::to_string(n) + ".html"), Place::OwnWindow};
    case 8:
        return {"file:///tmp/" + std::string(n % 20 == 8 ? "storm-" : "shopkw-") + std::to_string(n) + ".html",
                Place::Nowhere};
    case 9:
        return {"javascript:document.title='taken " + std::to_string(n) + "'", Place::Nowhere};
    default:
        return {page_url("/storm/plain.html?n=" + std::to_string(n)), Place::GameBrowser};
    }
}

// The addresses of the first windows asked for at this place, at most so many, sorted.
std::vector<std::string> first_urls_for(Place place, std::size_t most)
{
    std::vector<std::string> urls;
    for (int n = 0; n < Windows && urls.size() < most; ++n)
        if (popup(n).place == place)
            urls.push_back(popup(n).url);
    std::sort(urls.begin(), urls.end());
    return urls;
}

std::string last_plain_page()
{
    int n = Windows - 1;
    while (popup(n).place != Place::GameBrowser)
        --n;
    return popup(n).url;
}

std::string storm_page()
{
    std::string addresses;
    for (int n = 0; n < Windows; ++n)
        addresses += (n ? ",\"" : "\"") + popup(n).url + "\"";
    return "<!DOCTYPE html><html><head><title>storm</title></head><body><p>storm</p><script>"
           "var addresses = [" + addresses + "];"
           "window.addEventListener('load', function () { setTimeout(function () {"
           " for (var n = 0; n < addresses.length; n++) window.open(addresses[n]); }, 0); });"
           "</script></body></html>";
}

class PopupStorm : public HostileTest {
protected:
    void SetUp() override
    {
        HostileTest::SetUp();
        test_support::forget_launched_addresses();
        test_support::close_page_windows();
        const auto route = box().IE->NewWindow;
        m_route = route;
        box().IE->NewWindow = [this, route](const std::string& url, long flags, const std::string& frame,
                                            const std::string& post_data, const std::string& headers,
                                            bool& processed) {
            ++m_routed[url];
            const auto a = std::chrono::steady_clock::now();
            route(url, flags, frame, post_data, headers, processed);
            const auto d = std::chrono::steady_clock::now() - a;
            (url.find("shopkw/") != std::string::npos ? m_shop : m_other) += d;
        };
    }
    void TearDown() override
    {
        box().IE->NewWindow = m_route;
        HostileTest::TearDown();
    }

    decltype(web::OldStyleEvents::NewWindow) m_route;
    std::map<std::string, int> m_routed;
    std::chrono::steady_clock::duration m_shop{}, m_other{};
};

// The game browser ends on the last plain page asked for; of the plain pages before it, at most
// one reaches the server: each load the view is asked for replaces the one it is still making.
TEST_F(PopupStorm, EachOfAThousandWindowsIsRoutedOnceAndTheControlsWork)
{
    content_server().serve("/storm/popups.html", 200, "text/html", storm_page());
    content_server().serve("/storm/plain.html", 200, "text/html", "<title>plain</title><p>a plain pop-up</p>");
    const std::size_t windows_before = Gtk::Window::list_toplevels().size();
    const std::string last_plain = last_plain_page();
    MainLoopWatch main_loop;
    load(page_url("/storm/popups.html"));

    ASSERT_TRUE(gui_testing::run_until([&] { return m_routed.size() == static_cast<std::size_t>(Windows); }, 30s))
        << m_routed.size() << " requests routed";
    ASSERT_TRUE(gui_testing::run_until([&] { return game_log().times_quieted(last_plain) == 1; }));
    EXPECT_EQ(box().WebBrowser1.LocationURL(), last_plain);
    EXPECT_EQ(evaluate(box().WebBrowser1, "document.title"), "plain");
    ASSERT_NO_FATAL_FAILURE(expect_controls_work_then_leave_for("/hostile/after-storm.html"));

    for (const auto& [url, times] : m_routed)
        EXPECT_EQ(times, 1) << url;
    // The first eight shop pages have windows; the others are refused while those stay open.
    const std::vector<std::string> first_shop_pages = first_urls_for(Place::OwnWindow, 8);
    EXPECT_EQ(test_support::page_window_addresses(), first_shop_pages);
    EXPECT_EQ(test_support::launched_addresses(), std::vector<std::string>{});
    for (const std::string& url : game_log().quieted)
        EXPECT_TRUE(url.starts_with("http://")) << url;
    EXPECT_LE(requests_for("/storm/plain.html"), 2u);
    const std::vector<std::string> requests = content_server().requests();
    EXPECT_LE(std::count_if(requests.begin(), requests.end(),
                            [](const std::string& request) { return request.starts_with("GET /storm/shopkw"); }),
              8);
    EXPECT_EQ(Gtk::Window::list_toplevels().size(), windows_before + 8);
    test_support::close_page_windows();
    EXPECT_EQ(Gtk::Window::list_toplevels().size(), windows_before);
    EXPECT_EQ(game_log().script_dialogs, std::vector<std::string>{});
    EXPECT_LT(main_loop.longest_gap(), hostile_testing::TolerableStall);
}

}  // namespace

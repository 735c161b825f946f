// Where the pages' new windows go: into the game browser, or into a window of the program's own
// for payment, shop and own-site pages, or nowhere for an address that is not a web address.
// The player's web browser is the test desktop's recording script; no pop-up reaches it.
#include "tests/gui/GuiTesting.h"
#include "tests/gui/browser/BrowserTesting.h"
#include "tests/support/PageWindows.h"
#include "tests/support/RecordingDesktop.h"
#include "varnok/settings.h"

#include <gdkmm/pixbuf.h>
#include <gdkmm/window.h>
#include <gtkmm/container.h>
#include <gtkmm/widget.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <ios>
#include <ostream>
#include <string>

namespace {

using browser_testing::content_server;
using browser_testing::GameBoxTest;
using browser_testing::page_url;
using browser_testing::relay_server;
using browser_testing::requests_for;
using browser_testing::screen_colour_at_middle_of;
using browser_testing::was_launched;

enum class Place { GameBrowser, OwnWindow, Nowhere };

struct Popup {
    const char* name;
    std::string url;
    bool by_click;  // a link with a target that the player clicks, else a script's window.open
    Place place;
};

void PrintTo(const Popup& popup, std::ostream* out) { *out << popup.name; }

class NewWindow : public GameBoxTest, public ::testing::WithParamInterface<Popup> {
protected:
    // A page that asks for the window, by a link that fills it or from a timer; a script then
    // asks for one more window, of a payment page, which opens once the first request has been
    // dealt with.
    static std::string opener_page(const Popup& popup, const std::string& last_window)
    {
        if (popup.by_click)
            return "<a href=\"" + popup.url + "\" target=\"_blank\" style=\"display: block; height: 600px\">open</a>";
        return "<script>setTimeout(function () { window.open('" + popup.url + "'); window.open('" + last_window +
               "'); }, 0);</script>";
    }
};

TEST_P(NewWindow, GoesWhereItsAddressSays)
{
    const Popup& popup = GetParam();
    const std::string opener_path = std::string("/popups/") + popup.name + ".html";
    const std::string last_window = page_url(std::string("/last/pay-") + popup.name + ".html");
    content_server().serve(opener_path, 200, "text/html",
                           "<html><head><title>opener</title></head><body>" + opener_page(popup, last_window) +
                               "</body></html>");
    content_server().serve("/popups/page.html", 200, "text/html", "<p>the pop-up page</p>");
    content_server().serve("/PAY/order.html", 200, "text/html", "<p>an order</p>");
    content_server().serve("/last/pay-" + std::string(popup.name) + ".html", 200, "text/html", "<p>pay</p>");
    const std::string opener = page_url(opener_path);
    load(opener);
    if (popup.by_click)
        click_game_page(300, 300);

    switch (popup.place) {
    case Place::GameBrowser:
        ASSERT_TRUE(gui_testing::run_until([&] { return game_log().times_quieted(popup.url) == 1; }));
        EXPECT_EQ(box().WebBrowser1.LocationURL(), popup.url);
        EXPECT_FALSE(was_launched(popup.url));
        break;
    case Place::OwnWindow:
        ASSERT_TRUE(gui_testing::run_until([&] { return test_support::page_window_at(popup.url).window; }));
        EXPECT_EQ(box().WebBrowser1.LocationURL(), opener);
        EXPECT_EQ(game_log().quieted, std::vector<std::string>{opener});
        break;
    case Place::Nowhere:
        ASSERT_TRUE(gui_testing::run_until([&] { return test_support::page_window_at(last_window).window; }));
        EXPECT_FALSE(test_support::page_window_at(popup.url).window);
        EXPECT_EQ(box().WebBrowser1.LocationURL(), opener);
        EXPECT_EQ(evaluate(box().WebBrowser1, "document.title"), "opener");
        EXPECT_EQ(game_log().quieted, std::vector<std::string>{opener});
        break;
    }
    EXPECT_TRUE(test_support::launched_addresses().empty());
    test_support::close_page_windows();
}

INSTANTIATE_TEST_SUITE_P(Browser, NewWindow,
    ::testing::Values(
        Popup{"without_keyword", page_url("/popups/page.html"), false, Place::GameBrowser},
        Popup{"link_without_keyword", page_url("/popups/page.html"), true, Place::GameBrowser},
        Popup{"pay_inside_a_longer_word", page_url("/topup/repayment.html?order=7"), false, Place::OwnWindow},
        Popup{"pay_in_capitals", page_url("/PAY/order.html"), false, Place::GameBrowser},
        Popup{"shop_link", page_url("/shopkw/item.html"), true, Place::OwnWindow},
        Popup{"own_site", "http://ownsite.test/news.html", false, Place::OwnWindow},
        Popup{"own_site_in_capitals", page_url("/OWNSITE.TEST/news.html"), false, Place::GameBrowser},
        Popup{"other_scheme", "varnok-test:run-program", false, Place::Nowhere},
        Popup{"other_scheme_with_keyword", "varnok-test:pay", false, Place::Nowhere},
        Popup{"local_file", "file:///etc/hostname", false, Place::Nowhere},
        Popup{"local_file_with_keyword", "file:///tmp/shopkw.html", false, Place::Nowhere},
        Popup{"script", "javascript:document.title=\"taken\"", false, Place::Nowhere}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameBoxTest, AfterAPopupReplacedTheGamePageRefreshReloadsThePopup)
{
    content_server().serve("/refresh/opener.html", 200, "text/html",
                           "<script>setTimeout(function () { window.open('/refresh/map.html'); }, 0);</script>");
    content_server().serve("/refresh/map.html", 200, "text/html", "<p>the world map</p>");
    const std::string map = page_url("/refresh/map.html");
    load(page_url("/refresh/opener.html"));
    ASSERT_TRUE(gui_testing::run_until([&] { return game_log().times_quieted(map) == 1; }));

    click(box().Command4);
    ASSERT_TRUE(gui_testing::run_until([&] { return game_log().times_quieted(map) == 2; }));
    EXPECT_EQ(requests_for("/refresh/map.html"), 2u);
    EXPECT_EQ(requests_for("/refresh/opener.html"), 1u);
    EXPECT_EQ(box().WebBrowser1.LocationURL(), map);
}

TEST_F(GameBoxTest, TheLoadAttachesIEToTheGameBrowserAndNewWindow2NeverCancels)
{
    EXPECT_EQ(box().IE, &box().WebBrowser1.old_style_events());
    bool cancel = true;
    box().WebBrowser1_NewWindow2(cancel);
    EXPECT_FALSE(cancel);
}

// The window loaded the statistics page at start: from the relay on the test build's port, with
// the outside service's address carried verbatim. Its window request had no routing keyword.
TEST_F(GameBoxTest, TheStatisticsBrowserLoadsItsPageQuietlyAndItsNewWindowsGetTheDefault)
{
    const std::string site = std::string(settings::StatsSiteId);
    const std::string statistics_request = "GET /tongji.asp?url=https://" + std::string(settings::StatsService) +
                                           "/z_stat.php?id=" + site + "&web_id=" + site;
    const std::vector<std::string> relay_requests = relay_server().requests();
    ASSERT_FALSE(relay_requests.empty());
    for (const std::string& request : relay_requests)
        EXPECT_EQ(request, statistics_request);
    // Its window of the program's own asked the server once; the test before may have closed it.
    EXPECT_TRUE(gui_testing::run_until([] { return requests_for("/statistics/counter.html") == 1; }));
    EXPECT_FALSE(was_launched(page_url("/statistics/counter.html")));
    EXPECT_EQ(evaluate(box().WebBrowser2, "String(confirm('Count this visit?'))"), "undefined");
    EXPECT_EQ(statistics_log().script_dialogs, std::vector<std::string>{});
}

// Where the statistics browser stands, behind the game area, the game page shows (#123456) while
// the statistics page paints itself again at every frame (#00ff00 and #00fe00 in turn).
TEST_F(GameBoxTest, TheStatisticsPageNeverShowsInTheGameArea)
{
    load(page_url("/softmain/wd/qlbzmain.asp"));
    const auto frames_painted = [] { return std::stoi(evaluate(box().WebBrowser2, "String(window.paints)")); };
    const int frames_before = frames_painted();
    std::uint32_t colour = 0;
    bool statistics_seen = false;
    EXPECT_TRUE(gui_testing::run_until([&] {
        colour = screen_colour_at_middle_of(box().WebBrowser2.widget());
        statistics_seen = statistics_seen || colour == 0x00ff00 || colour == 0x00fe00;
        return frames_painted() >= frames_before + 30 && colour == 0x123456;
    })) << "last colour seen: " << std::hex << colour;
    EXPECT_FALSE(statistics_seen);
}

}  // namespace

// The browser control's pure rules: which addresses may leave for the desktop's browser, how often
// a stopped page is reloaded, the escaping of the stopped-page message, and which failed load
// WebKit's error page may answer.
#include "platform/webbrowser/detail/AskedLoad.h"
#include "platform/webbrowser/detail/DesktopBrowser.h"
#include "platform/webbrowser/detail/ReloadBudget.h"
#include "platform/webbrowser/detail/StoppedPage.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Runs four small classes through fixed tables and literal checks, with no window, network or
// waiting. Each test builds its own object, feeds it one row of input and compares the answers
// with the row's expected ones, so rows share no state. Where a row is a sequence, as for the
// reload budget and the asked load, its order matters: an earlier step changes the answer to a
// later one. An answer list is compared whole, so a missing or extra answer fails the row as well
// as a wrong one.
struct AddressCase {
    const char* name;
    const char* url;
    bool web;
};

class WebAddress : public ::testing::TestWithParam<AddressCase> {};

TEST_P(WebAddress, OnlyHttpAndHttpsWithAHostLeave)
{
    EXPECT_EQ(web::detail::is_web_address_with_host(GetParam().url), GetParam().web) << GetParam().url;
}

// The last argument names each test after its row, so row names must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Rules, WebAddress,
    ::testing::Values(
        AddressCase{"http", "http://shop.example.test/item?id=1", true},
        AddressCase{"https", "https://pay.example.test/", true},
        AddressCase{"scheme_in_capitals", "HTTPS://pay.example.test/", true},
        AddressCase{"http_without_host", "http:///etc/passwd", false},
        AddressCase{"file", "file:///usr/bin/xterm", false},
        AddressCase{"javascript", "javascript:alert(1)", false},
        AddressCase{"data", "data:text/html,<b>x</b>", false},
        AddressCase{"about", "about:blank", false},
        AddressCase{"custom_handler", "steam://run/10", false},
        AddressCase{"scheme_less", "wd/qlbzmain.asp?t=45296.13", false},
        AddressCase{"empty", "", false}),
    [](const auto& info) { return std::string(info.param.name); });

using std::chrono::seconds;

struct BudgetCase {
    const char* name;
    std::vector<int> at_seconds;  // the moments of the requests, from one start
    // One answer for each entry of at_seconds, in the same order.
    std::vector<bool> granted;
};

class ReloadBudgetRule : public ::testing::TestWithParam<BudgetCase> {};

TEST_P(ReloadBudgetRule, AllowsThreeReloadsInAnySixtySeconds)
{
    web::detail::ReloadBudget budget(3, seconds(60));
    // Moments are made up from a point 1000 seconds after the clock's epoch and handed to take(),
    // so a row that spans four minutes runs at once.
    const auto start = web::detail::ReloadBudget::Clock::time_point{} + seconds(1000);
    std::vector<bool> granted;
    for (const int at : GetParam().at_seconds)
        granted.push_back(budget.take(start + seconds(at)));
    EXPECT_EQ(granted, GetParam().granted);
}

// In window_slides the grants at 0, 30 and 59 fill the budget. At 60 the first is exactly 60
// seconds old and no longer counts, so that request is granted. At 61 and 89 the grants at 30, 59
// and 60 still count, and at 90 the one at 30 drops out. In the row before it, the refusals at 3
// and 4 would block the request at 60 if they were counted.
INSTANTIATE_TEST_SUITE_P(Rules, ReloadBudgetRule,
    ::testing::Values(
        BudgetCase{"fourth_within_a_minute_refused", {0, 1, 2, 3}, {true, true, true, false}},
        BudgetCase{"refusals_are_not_counted", {0, 1, 2, 3, 4, 60}, {true, true, true, false, false, true}},
        BudgetCase{"window_slides", {0, 30, 59, 60, 61, 89, 90}, {true, true, true, true, false, false, true}},
        BudgetCase{"spread_out_always_granted", {0, 60, 120, 180, 240}, {true, true, true, true, true}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StoppedPage, EscapesTheAddressAndTellsHowToReload)
{
    // The address holds the five characters that HTML gives a meaning to. The exact match also
    // catches double escaping: if the ampersand were replaced after the angle bracket, "&lt;"
    // would turn into "&amp;lt;".
    const std::string html = web::detail::stopped_page_html("http://h/p?a=1&b=<script>\"'");
    EXPECT_NE(html.find("http://h/p?a=1&amp;b=&lt;script&gt;&quot;&apos;"), std::string::npos);
    EXPECT_EQ(html.find("<script>"), std::string::npos);
    EXPECT_NE(html.find("请点击“刷新游戏”重新载入"), std::string::npos);
    EXPECT_NE(html.find("The game page stopped. Press 刷新游戏 to reload."), std::string::npos);
}

// What the view reports, in the order the control hears it.
struct LoadStep {
    enum Kind { Ask, Redirect, Commit, Fail } kind;
    // Commit reads no address, so its steps leave this empty.
    const char* address = "";
};

struct AskedLoadCase {
    const char* name;
    std::vector<LoadStep> steps;
    std::vector<bool> error_page;  // the answer to each failure, in order
};

class AskedLoadRule : public ::testing::TestWithParam<AskedLoadCase> {};

TEST_P(AskedLoadRule, OnlyTheViewsOwnFailureGetsTheErrorPage)
{
    web::detail::AskedLoad asked;
    std::vector<bool> error_page;
    // Only a Fail step gives an answer; the other three change what later failures are measured
    // against.
    for (const LoadStep& step : GetParam().steps) {
        switch (step.kind) {
        case LoadStep::Ask:
            asked.asked(step.address);
            break;
        case LoadStep::Redirect:
            asked.redirected(step.address);
            break;
        case LoadStep::Commit:
            asked.committed();
            break;
        case LoadStep::Fail:
            error_page.push_back(asked.failure_is_current(step.address));
            break;
        }
    }
    EXPECT_EQ(error_page, GetParam().error_page);
}

// No row asks for Link or redirects to it, so it stands for a load the page started itself. Moved
// is where a redirect sends Game, on another host.
constexpr const char* Secure = "https://127.0.0.1:4443/pay/top.html";
constexpr const char* Game = "http://127.0.0.1:8080/softmain/wd/qlbzmain.asp";
constexpr const char* Moved = "http://127.0.0.2:8080/softmain/wd/qlbzmain.asp";
constexpr const char* Link = "http://127.0.0.3/news.html";

// A failure is refused only while another asked address is still waiting. With Secure and then
// Game asked for, the failure of Secure gives false and that of Game true. Once the asked load has
// committed or failed, nothing waits and even Link gives true. A redirect changes the waiting
// address but must not create one, or the failure of Link after a lone redirect would be refused.
INSTANTIATE_TEST_SUITE_P(Rules, AskedLoadRule,
    ::testing::Values(
        AskedLoadCase{"the_asked_load_fails", {{LoadStep::Ask, Secure}, {LoadStep::Fail, Secure}}, {true}},
        // WebKit reported the secure load's start, then its failure, only after the game page was
        // asked for; the error page would have taken the game page's place.
        AskedLoadCase{"an_earlier_load_fails_after_the_next_was_asked_for",
                      {{LoadStep::Ask, Secure}, {LoadStep::Ask, Game}, {LoadStep::Fail, Secure},
                       {LoadStep::Fail, Game}},
                      {false, true}},
        AskedLoadCase{"failures_of_earlier_loads_until_the_asked_one_commits",
                      {{LoadStep::Ask, Secure}, {LoadStep::Ask, Game}, {LoadStep::Fail, Link},
                       {LoadStep::Fail, Secure}, {LoadStep::Commit}, {LoadStep::Fail, Link}},
                      {false, false, true}},
        AskedLoadCase{"the_pages_own_load_fails_after_the_asked_page_came",
                      {{LoadStep::Ask, Game}, {LoadStep::Commit}, {LoadStep::Fail, Link}}, {true}},
        AskedLoadCase{"the_pages_own_load_fails_after_the_asked_one_failed",
                      {{LoadStep::Ask, Secure}, {LoadStep::Fail, Secure}, {LoadStep::Fail, Link}}, {true, true}},
        AskedLoadCase{"nothing_asked_for", {{LoadStep::Fail, Link}}, {true}},
        AskedLoadCase{"the_asked_load_fails_where_its_server_sent_it",
                      {{LoadStep::Ask, Game}, {LoadStep::Redirect, Moved}, {LoadStep::Fail, Moved}}, {true}},
        AskedLoadCase{"a_redirect_while_nothing_waits_asks_for_nothing",
                      {{LoadStep::Redirect, Moved}, {LoadStep::Fail, Link}}, {true}},
        AskedLoadCase{"fragment_aside",
                      {{LoadStep::Ask, "http://127.0.0.1:8080/game.html#top"},
                       {LoadStep::Fail, "http://127.0.0.1:8080/game.html"}},
                      {true}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

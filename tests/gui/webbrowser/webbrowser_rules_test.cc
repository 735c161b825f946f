// The browser control's pure rules: which addresses may leave for the desktop's browser, how often
// a stopped page is reloaded, and the escaping of the stopped-page message.
#include "platform/webbrowser/detail/DesktopBrowser.h"
#include "platform/webbrowser/detail/ReloadBudget.h"
#include "platform/webbrowser/detail/StoppedPage.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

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
    std::vector<bool> granted;
};

class ReloadBudgetRule : public ::testing::TestWithParam<BudgetCase> {};

TEST_P(ReloadBudgetRule, AllowsThreeReloadsInAnySixtySeconds)
{
    web::detail::ReloadBudget budget(3, seconds(60));
    const auto start = web::detail::ReloadBudget::Clock::time_point{} + seconds(1000);
    std::vector<bool> granted;
    for (const int at : GetParam().at_seconds)
        granted.push_back(budget.take(start + seconds(at)));
    EXPECT_EQ(granted, GetParam().granted);
}

INSTANTIATE_TEST_SUITE_P(Rules, ReloadBudgetRule,
    ::testing::Values(
        BudgetCase{"fourth_within_a_minute_refused", {0, 1, 2, 3}, {true, true, true, false}},
        BudgetCase{"refusals_are_not_counted", {0, 1, 2, 3, 4, 60}, {true, true, true, false, false, true}},
        BudgetCase{"window_slides", {0, 30, 59, 60, 61, 89, 90}, {true, true, true, true, false, false, true}},
        BudgetCase{"spread_out_always_granted", {0, 60, 120, 180, 240}, {true, true, true, true, true}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StoppedPage, EscapesTheAddressAndTellsHowToReload)
{
    const std::string html = web::detail::stopped_page_html("http://h/p?a=1&b=<script>\"'");
    EXPECT_NE(html.find("http://h/p?a=1&amp;b=&lt;script&gt;&quot;&apos;"), std::string::npos);
    EXPECT_EQ(html.find("<script>"), std::string::npos);
    EXPECT_NE(html.find("请点击“刷新游戏”重新载入"), std::string::npos);
    EXPECT_NE(html.find("The game page stopped. Press 刷新游戏 to reload."), std::string::npos);
}

}  // namespace

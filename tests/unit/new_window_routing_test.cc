// Where a page's new window goes, by its address: the test build's keywords are "shopkw" and
// "ownsite.test", with the payment keyword "pay".
#include "browser/NewWindowRouting.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// One row of the table: an address and the answers expected from two separate checks. The answers
// do not follow from each other, so all four pairs occur: "javascript:pay()" is outside but not
// web. The name becomes the end of the test's name, so it must be unique within the table and hold
// only letters, digits and underscores.
struct Address {
    const char* name;
    std::string url;
    bool outside;
    bool web;
};

// GoogleTest finds this by argument lookup when it prints a parameter; without it, the struct
// would be shown as a dump of its raw bytes.
void PrintTo(const Address& address, std::ostream* out) { *out << address.name; }

class NewWindowAddress : public ::testing::TestWithParam<Address> {};

TEST_P(NewWindowAddress, IsRoutedByItsKeywordsAndScheme)
{
    // The keyword is looked for in the whole address, as written: "repayment" and "paypal" both
    // contain "pay", while "PAY" does not count. The scheme plays no part.
    EXPECT_EQ(opens_outside_the_box(GetParam().url), GetParam().outside);
    EXPECT_EQ(has_web_scheme(GetParam().url), GetParam().web);
}

INSTANTIATE_TEST_SUITE_P(NewWindowRouting, NewWindowAddress,
    ::testing::Values(
        Address{"game_page", "http://game.example/wd/map.asp", false, true},
        Address{"pay_in_the_path", "http://game.example/pay/order", true, true},
        Address{"pay_inside_a_longer_word", "https://game.example/repayment", true, true},
        Address{"pay_in_the_host", "https://paypal.example/", true, true},
        Address{"pay_in_capitals", "http://game.example/PAY/order", false, true},
        Address{"shop_keyword", "http://shopkw.example/item", true, true},
        Address{"shop_keyword_in_capitals", "http://SHOPKW.example/item", false, true},
        Address{"own_site", "http://www.ownsite.test/news", true, true},
        Address{"own_site_in_capitals", "http://www.OWNSITE.TEST/news", false, true},
        Address{"scheme_in_capitals", "HTTPS://game.example/", false, true},
        Address{"script", "javascript:alert(document.cookie)", false, false},
        Address{"script_with_keyword", "javascript:pay()", true, false},
        Address{"local_file", "file:///etc/passwd", false, false},
        Address{"data", "data:text/html,<p>hi", false, false},
        Address{"blank", "about:blank", false, false},
        Address{"nothing", "", false, false},
        Address{"scheme_cut_short", "http:/game.example", false, false},
        Address{"scheme_with_more_letters", "httpx://game.example", false, false},
        Address{"leading_space", " http://game.example", false, false},
        Address{"bytes_beyond_ascii", "http://\xff\xfe/\xed\xa0\x80", false, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

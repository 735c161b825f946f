/*
 * Sorts new-window addresses by two independent text tests: a keyword found anywhere in the
 * address, and a scheme at its very start.
 */
#include "browser/NewWindowRouting.h"

#include "varnok/settings.h"

#include <algorithm>

namespace {

constexpr std::string_view PaymentKeyword = "pay";

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

bool starts_with_ignoring_case(std::string_view text, std::string_view prefix)
{
    // The length test keeps std::equal from reading past the end of a text shorter than the
    // prefix.
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char expected, char actual) {
               return expected == (actual >= 'A' && actual <= 'Z' ? static_cast<char>(actual - 'A' + 'a') : actual);
           });
}

}  // namespace

bool opens_outside_the_box(std::string_view url)
{
    // The search is case-sensitive and covers host, path and query alike: "/pay/" holds the
    // payment keyword, "/PAY/" does not.
    return contains(url, settings::ShopKeyword) || contains(url, PaymentKeyword) ||
           contains(url, settings::OwnSiteKeyword);
}

bool has_web_scheme(std::string_view url)
{
    return starts_with_ignoring_case(url, "http://") || starts_with_ignoring_case(url, "https://");
}

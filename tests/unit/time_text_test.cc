/*
 * Checks how a single-precision number is written as text, and that the text of the current time
 * matches the local clock. A table covers the number format with the separator passed in. The
 * clock tests turn the text back into a number through seconds_of and compare it with readings
 * taken around it or with a later text. Both skip when the value falls between readings, because
 * the count restarts at midnight.
 */
#include "startup/TimeText.h"
#include "tests/support/Timing.h"

#include <gtest/gtest.h>

#include <charconv>
#include <chrono>
#include <ctime>
#include <regex>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

struct SingleText {
    const char* name;
    float value;
    const char* separator;
    const char* text;
};

class SingleToText : public testing::TestWithParam<SingleText> {};

TEST_P(SingleToText, WritesTheClassicForm)
{
    EXPECT_EQ(single_to_text(GetParam().value, GetParam().separator), GetParam().text);
}

// The form keeps seven significant digits: 45296.123456 becomes 45296.12. Seven whole digits still
// fit without an exponent, while the eight of 12345678 give 1.234568E+07. Small values stay in
// plain form, as 0.0000125 shows.
INSTANTIATE_TEST_SUITE_P(
    TimeText, SingleToText,
    testing::Values(SingleText{"Afternoon", 45296.13f, ".", "45296.13"},
                    SingleText{"SevenDigitsAtTheDaysEnd", 86399.99f, ".", "86399.99"},
                    SingleText{"RoundedToSevenDigits", 45296.123456f, ".", "45296.12"},
                    SingleText{"LeadingZeroUnderOne", 0.5f, ".", "0.5"},
                    SingleText{"JustAfterMidnight", 0.0000125f, ".", "0.0000125"},
                    SingleText{"Zero", 0.0f, ".", "0"},
                    SingleText{"WholeNumberHasNoSeparator", 12.0f, ".", "12"},
                    SingleText{"SevenWholeDigits", 1234567.0f, ".", "1234567"},
                    SingleText{"RoundsUpToAWholeNumber", 9999.9999f, ".", "10000"},
                    SingleText{"Negative", -2.5f, ".", "-2.5"},
                    SingleText{"Comma", 45296.13f, ",", "45296,13"},
                    SingleText{"CommaUnderOne", 0.25f, ",", "0,25"},
                    SingleText{"SeparatorOfSeveralBytes", 45296.5f, "\u066B", "45296\u066B5"},
                    SingleText{"TenMillionTakesTheExponent", 12345678.0f, ".", "1.234568E+07"},
                    SingleText{"ExponentWithoutTrailingZeros", 20000000.0f, ",", "2E+07"}),
    [](const testing::TestParamInfo<SingleText>& info) { return std::string(info.param.name); });

using test_support::seconds_since_local_midnight;

// The tests run in the C locale, whose decimal separator is the point.
double seconds_of(const std::string& time_text)
{
    // from_chars leaves the value alone when nothing can be parsed, so -1 remains and fails the
    // lower bound of the caller's check.
    double seconds = -1;
    std::from_chars(time_text.data(), time_text.data() + time_text.size(), seconds);
    return seconds;
}

TEST(TimeText, IsTheSecondsSinceLocalMidnightNow)
{
    const double before = seconds_since_local_midnight();
    const std::string text = TimeText();
    const double after = seconds_since_local_midnight();
    if (after < before)
        GTEST_SKIP() << "ran across midnight";
    // regex_match must cover the whole text, so a sign, an exponent or a comma fails here even
    // where from_chars would read a number from the front.
    EXPECT_TRUE(std::regex_match(text, std::regex(R"([0-9]+(\.[0-9]+)?)"))) << text;
    // A single-precision number of seconds near the day's end is exact to about 8 ms.
    EXPECT_GE(seconds_of(text), before - 0.01);
    // Rounding to hundredths moves the value by at most 0.005 and single precision by about 0.004,
    // which together stay inside 0.01.
    EXPECT_LE(seconds_of(text), after + 0.01);
}

// A text kept from the first call would give a difference of 0. Two readings each off by 0.009 can
// shrink the 0.1 s sleep to about 0.082, still above 0.07.
TEST(TimeText, ReadsTheClockAfreshAtEachUse)
{
    const double first = seconds_of(TimeText());
    std::this_thread::sleep_for(100ms);
    const double second = seconds_of(TimeText());
    if (second < first)
        GTEST_SKIP() << "ran across midnight";
    // The text has hundredths at most, and single precision late in the day steps by ~8 ms.
    EXPECT_GE(second - first, 0.07);
}

}  // namespace

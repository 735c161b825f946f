// The two text tests of the page-dialog suppression: the host keyword of the test build is
// "hostkw.test", the alert marker "id=end_".
#include "browser/PageQuieting.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// A row shared by both suites below, where matches has a different meaning in each: for an
// address, that the page keeps its dialogs; for markup, that its alerts are silenced. The names
// must be unique only within one suite.
struct Text {
    const char* name;
    std::string text;
    bool matches;
};

// Failure messages then name the row instead of dumping the struct's bytes.
void PrintTo(const Text& text, std::ostream* out) { *out << text.name; }

class HostAddress : public ::testing::TestWithParam<Text> {};

TEST_P(HostAddress, KeepsThePagesDialogsOnlyWithTheKeywordAsWritten)
{
    // The keyword counts anywhere in the address, even in the query of another host, but only in
    // lower case and in full. An empty address does not match.
    EXPECT_EQ(keeps_page_dialogs(GetParam().text), GetParam().matches);
}

INSTANTIATE_TEST_SUITE_P(PageQuieting, HostAddress,
    ::testing::Values(Text{"host", "http://hostkw.test/game.asp", true},
                      Text{"keyword_in_the_query", "http://game.example/?from=hostkw.test", true},
                      Text{"keyword_in_capitals", "http://HOSTKW.TEST/game.asp", false},
                      Text{"keyword_cut_short", "http://hostkw.tes/", false},
                      Text{"nothing", "", false}),
    [](const auto& info) { return std::string(info.param.name); });

class Markup : public ::testing::TestWithParam<Text> {};

TEST_P(Markup, SilencesAlertsOnlyWithTheMarker)
{
    // Besides the plain marker, the form with a double quote after the equals sign has to match,
    // as in id="end_game". A single quote, spaces around the sign or capitals in either half make
    // it a different text.
    EXPECT_EQ(silences_alerts(GetParam().text), GetParam().matches);
}

// Both suites use the same prefix; the differing fixture names, HostAddress and Markup, keep their
// tests apart.
INSTANTIATE_TEST_SUITE_P(PageQuieting, Markup,
    ::testing::Values(Text{"marker_in_text", "<p>id=end_</p>", true},
                      Text{"marker_in_an_attribute_value", "<a href=\"?id=end_2\">", true},
                      Text{"id_as_the_engine_writes_it", "<div id=\"end_game\">", true},
                      Text{"marker_in_capitals", "<p>ID=END_</p>", false},
                      Text{"id_value_in_capitals", "<div id=\"END_game\">", false},
                      Text{"single_quotes", "<script>var a = \"id='end_\";</script>", false},
                      Text{"spaces", "<p>id = end_</p>", false},
                      Text{"no_marker", "<html><body>the game</body></html>", false},
                      Text{"nothing", "", false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

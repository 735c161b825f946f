// The game page kept quiet: after every completed navigation its confirm, modal-dialog and
// leave-page prompts, and on pages with the marker its alerts, are gone; pages of the host keep
// them all. Real pages from a loopback server in the program's real window; every page dialog
// that the engine is asked to show is recorded.
#include "browser/PageQuieting.h"
#include "platform/forms/Form.h"
#include "tests/gui/GuiTesting.h"
#include "tests/gui/browser/BrowserTesting.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using browser_testing::content_server;
using browser_testing::GameBoxTest;
using browser_testing::page_url;
using Dialogs = std::vector<std::string>;

void serve_html(const std::string& path, const std::string& body)
{
    content_server().serve(path, 200, "text/html", "<!DOCTYPE html><html><body>" + body + "</body></html>");
}

// A page with all four dialogs in use: a leave-page handler set while it loads, and a link that
// fills the page, to leave it by a click.
std::string page_with_dialogs(const std::string& extra = "")
{
    return "<a id=\"away\" href=\"/quiet/next.html\" style=\"display: block; height: 600px\">leave</a>" + extra +
           "<script>window.onbeforeunload = function () { return 'The battle is not over.'; };</script>";
}

class PageQuieting : public GameBoxTest {
protected:
    static std::string call(const std::string& expression)
    {
        return evaluate(box().WebBrowser1, "String(" + expression + ")");
    }
    static const Dialogs& dialogs() { return game_log().script_dialogs; }
};

TEST_F(PageQuieting, ConfirmAndModalDialogReturnAtOnceAndShowNothingWhileAlertStillShows)
{
    serve_html("/quiet/plain.html", page_with_dialogs());
    load(page_url("/quiet/plain.html"));

    EXPECT_EQ(call("confirm('Abandon the hunt?')"), "undefined");
    EXPECT_EQ(call("showModalDialog('/quiet/next.html')"), "undefined");
    EXPECT_EQ(call("window.onbeforeunload"), "null");
    EXPECT_EQ(dialogs(), Dialogs{});
    EXPECT_EQ(call("alert('Your bag is full!')"), "undefined");
    EXPECT_EQ(dialogs(), Dialogs{"alert: Your bag is full!"});
    EXPECT_EQ(box().WebBrowser1.LocationURL(), page_url("/quiet/plain.html"));
}

TEST_F(PageQuieting, PagesOfTheHostKeepAllTheirDialogsButTheKeywordInCapitalsDoesNotCount)
{
    serve_html("/hostkw.test/page.html", page_with_dialogs());
    load(page_url("/hostkw.test/page.html"));
    EXPECT_EQ(call("confirm('Abandon the hunt?')"), "false");
    EXPECT_EQ(call("alert('Your bag is full!')"), "undefined");
    EXPECT_EQ(call("typeof window.onbeforeunload"), "function");
    EXPECT_EQ(call("typeof window.showModalDialog"), "undefined") << "the engine has no showModalDialog of its own";
    EXPECT_EQ(dialogs(), (Dialogs{"confirm: Abandon the hunt?", "alert: Your bag is full!"}));

    serve_html("/HOSTKW.TEST/page.html", page_with_dialogs());
    load(page_url("/HOSTKW.TEST/page.html"));
    game_log().script_dialogs.clear();
    EXPECT_EQ(call("confirm('Abandon the hunt?')"), "undefined");
    EXPECT_EQ(call("typeof window.showModalDialog"), "function");
    EXPECT_EQ(dialogs(), Dialogs{});
}

// A dialog call of the page at one moment of its loading, which the page records with the time
// the call held the page's script: "answer blocked_ms".
struct MomentCase {
    const char* name;
    const char* path;
    const char* head;  // scripts of the head and the end of the body; ask(kind) makes the call
    const char* body;
};

void PrintTo(const MomentCase& value, std::ostream* out) { *out << value.name; }

class DialogMoment : public PageQuieting, public ::testing::WithParamInterface<MomentCase> {};

TEST_P(DialogMoment, IsSilencedFromTheDocumentsFirstScript)
{
    const MomentCase& moment = GetParam();
    content_server().serve(moment.path, 200, "text/html",
                           std::string("<!DOCTYPE html><html><head><script>window.calls = [];"
                                       " function ask(kind) { var start = performance.now();"
                                       " var answer = window[kind](kind + ' at this moment?');"
                                       " window.calls.push(String(answer) + ' ' + Math.round(performance.now() - start)); }"
                                       "</script><script>") +
                               moment.head + "</script></head><body><p>the game</p><script>" + moment.body +
                               "</script></body></html>");
    load(page_url(moment.path));
    ASSERT_TRUE(gui_testing::run_until([] { return call("window.calls.length") == "1"; }));

    const std::string recorded = call("window.calls[0]");
    const std::string answer = recorded.substr(0, recorded.find(' '));
    const int blocked_ms = std::stoi(recorded.substr(recorded.find(' ') + 1));
    EXPECT_EQ(answer, "undefined");
    EXPECT_LT(blocked_ms, 50);
    EXPECT_EQ(dialogs(), Dialogs{});
}

INSTANTIATE_TEST_SUITE_P(Browser, DialogMoment,
    ::testing::Values(
        MomentCase{"confirm_in_the_head", "/moment/head.html", "ask('confirm');", ""},
        MomentCase{"confirm_in_the_body", "/moment/body.html", "", "ask('confirm');"},
        MomentCase{"confirm_at_dom_content_loaded", "/moment/dom.html",
                   "document.addEventListener('DOMContentLoaded', function () { ask('confirm'); });", ""},
        MomentCase{"confirm_at_load", "/moment/load.html",
                   "window.addEventListener('load', function () { ask('confirm'); });", ""},
        MomentCase{"confirm_from_a_timer", "/moment/timer.html", "setTimeout(function () { ask('confirm'); }, 0);", ""},
        MomentCase{"alert_after_the_marker", "/moment/alert-marked.html", "",
                   "</script><div id=\"end_game\">over</div><script>ask('alert');"}),
    [](const auto& info) { return std::string(info.param.name); });

// The scripts for a new document go only to the document at the address the server answered
// from: after a redirect that is the new address, and a fragment of the address does not count.
TEST_F(PageQuieting, ARedirectedPageAndAnAddressWithAFragmentAreSilencedFromTheirFirstScript)
{
    const std::string page = "<html><head><script>window.answer = String(confirm('Leave the dungeon?'));</script>"
                             "</head><body><p>the game</p></body></html>";
    content_server().serve("/moment/moved.html", {302, "text/html", "", {{"Location", "/moment/arrived.html"}}});
    content_server().serve("/moment/arrived.html", 200, "text/html", page);
    content_server().serve("/moment/part.html", 200, "text/html", page);
    const struct {
        std::string asked;
        std::string reported;
    } loads[] = {{page_url("/moment/moved.html"), page_url("/moment/arrived.html")},
                 {page_url("/moment/part.html#chapter-2"), page_url("/moment/part.html#chapter-2")}};
    for (const auto& page_load : loads) {
        box().WebBrowser1.Navigate(page_load.asked);
        ASSERT_TRUE(gui_testing::run_until([&] { return game_log().times_quieted(page_load.reported) > 0; }))
            << page_load.asked;
        EXPECT_EQ(call("window.answer"), "undefined") << page_load.asked;
    }
    EXPECT_EQ(dialogs(), Dialogs{});
}

// The page is busy for 3.5 s right after its markup is parsed, while the suppression's steps wait
// for it; none of them is given up.
TEST_F(PageQuieting, APageBusyForLongKeepsNoDialogAndNoLeavePrompt)
{
    serve_html("/quiet/busy.html",
               page_with_dialogs("<script>document.addEventListener('DOMContentLoaded', function () {"
                                 " var end = Date.now() + 3500; while (Date.now() < end) {} });"
                                 " window.addEventListener('load', function () {"
                                 " window.atLoad = String(confirm('Ready?')); });</script>"));
    serve_html("/quiet/next.html", "<p>the next page</p>");
    load(page_url("/quiet/busy.html"));

    EXPECT_EQ(call("window.atLoad"), "undefined");
    EXPECT_EQ(call("confirm('Abandon the hunt?')"), "undefined");
    EXPECT_EQ(call("window.onbeforeunload"), "null");
    click_game_page(300, 300);
    ASSERT_TRUE(gui_testing::run_until([] { return game_log().times_quieted(page_url("/quiet/next.html")) == 1; }));
    EXPECT_EQ(dialogs(), Dialogs{});
}

struct LeaveCase {
    const char* name;
    const char* path;
    bool handler_set_after_load;  // the page sets a leave-page handler once the suppression ran
    bool prompt;
};

void PrintTo(const LeaveCase& value, std::ostream* out) { *out << value.name; }

class LeavingThePage : public PageQuieting, public ::testing::WithParamInterface<LeaveCase> {};

// The player leaves the page by clicking its link.
TEST_P(LeavingThePage, PromptsOnlyWhereTheHandlerSurvived)
{
    const LeaveCase& leave = GetParam();
    serve_html(leave.path, page_with_dialogs());
    serve_html("/quiet/next.html", "<p>the next page</p>");
    load(page_url(leave.path));
    if (leave.handler_set_after_load)
        evaluate(box().WebBrowser1, "window.onbeforeunload = function () { return 'Set later.'; }; 0");

    click_game_page(300, 300);
    ASSERT_TRUE(gui_testing::run_until([] { return game_log().times_quieted(page_url("/quiet/next.html")) == 1; }));

    const Dialogs expected = !leave.prompt                  ? Dialogs{}
                             : leave.handler_set_after_load ? Dialogs{"leave: Set later."}
                                                            : Dialogs{"leave: The battle is not over."};
    EXPECT_EQ(dialogs(), expected);
}

INSTANTIATE_TEST_SUITE_P(Browser, LeavingThePage,
    ::testing::Values(LeaveCase{"handler_set_while_loading_is_cleared", "/quiet/leave.html", false, false},
                      LeaveCase{"handler_set_later_stays", "/quiet/leave-later.html", true, true},
                      LeaveCase{"host_page_keeps_its_handler", "/hostkw.test/leave.html", false, true}),
    [](const auto& info) { return std::string(info.param.name); });

struct MarkerCase {
    const char* name;
    const char* markup;
    bool alert_silenced;
};

void PrintTo(const MarkerCase& value, std::ostream* out) { *out << value.name; }

class AlertMarker : public PageQuieting, public ::testing::WithParamInterface<MarkerCase> {};

TEST_P(AlertMarker, SilencesAlertsOnlyOnPagesCarryingIt)
{
    const std::string path = std::string("/marker/") + GetParam().name + ".html";
    serve_html(path, GetParam().markup);
    load(page_url(path));
    EXPECT_EQ(call("alert('The battle is over!')"), "undefined");
    EXPECT_EQ(dialogs(), GetParam().alert_silenced ? Dialogs{} : Dialogs{"alert: The battle is over!"});
    EXPECT_EQ(call("confirm('Again?')"), "undefined");
}

INSTANTIATE_TEST_SUITE_P(Browser, AlertMarker,
    ::testing::Values(MarkerCase{"no_marker", "<p>the report of the hunt</p>", false},
                      MarkerCase{"in_an_attribute_value", "<a href=\"/report?id=end_3\">report</a>", true},
                      MarkerCase{"as_a_bare_id", "<div id=end_game>the report</div>", true},
                      MarkerCase{"as_a_quoted_id", "<div id=\"end_game\">the report</div>", true},
                      MarkerCase{"in_text", "<p>marker id=end_ in the text</p>", true},
                      MarkerCase{"in_a_script", "<script>var marker = 'id=end_';</script>", true},
                      MarkerCase{"in_capitals", "<p>ID=END_</p><div id=\"END_game\"></div>", false},
                      MarkerCase{"with_spaces", "<p>id = end_</p>", false},
                      // With no element to give the focus to, the markup cannot be read, and
                      // the alert goes as well.
                      MarkerCase{"no_focused_element", "<p>report</p><script>document.body.remove();</script>", true}),
    [](const auto& info) { return std::string(info.param.name); });

struct FrameCase {
    const char* name;
    const char* top;
    const char* frame;
    bool top_quieted;
};

void PrintTo(const FrameCase& value, std::ostream* out) { *out << value.name; }

class FrameKeyword : public PageQuieting, public ::testing::WithParamInterface<FrameCase> {};

// Each event is tested on its own address, and the scripts always go to the top document.
TEST_P(FrameKeyword, TheTopDocumentIsQuietedByAnyEventWithoutTheKeyword)
{
    const FrameCase& frames = GetParam();
    serve_html(frames.top, std::string("<p>top</p><iframe src=\"") + frames.frame + "\"></iframe>");
    serve_html(frames.frame, "<p>frame</p>");
    load(page_url(frames.top), {page_url(frames.frame)});
    EXPECT_EQ(call("confirm('Abandon the hunt?')"), frames.top_quieted ? "undefined" : "false");
    EXPECT_EQ(dialogs(), frames.top_quieted ? Dialogs{} : Dialogs{"confirm: Abandon the hunt?"});
}

INSTANTIATE_TEST_SUITE_P(Browser, FrameKeyword,
    ::testing::Values(FrameCase{"host_frame_in_plain_page", "/frames/top.html", "/hostkw.test/frame.html", true},
                      FrameCase{"plain_frame_in_host_page", "/hostkw.test/top.html", "/frames/frame.html", true},
                      FrameCase{"host_frame_in_host_page", "/hostkw.test/top2.html", "/hostkw.test/frame2.html",
                                false}),
    [](const auto& info) { return std::string(info.param.name); });

struct RefusingCase {
    const char* name;
    const char* lock;  // a script of the page that makes one step's script throw
    bool confirm_quieted, modal_quieted, leave_cleared, alert_quieted, leave_prompts;
};

void PrintTo(const RefusingCase& value, std::ostream* out) { *out << value.name; }

class RefusingPage : public PageQuieting, public ::testing::WithParamInterface<RefusingCase> {};

// A step whose script throws is abandoned alone; the page carries the alert marker, so all five
// steps run. The silencers came before the page's first script, so a page that locks a dialog
// function locks the silencer in, and the leave-page handler it set while loading was dropped.
TEST_P(RefusingPage, OnlyTheRefusedStepIsLost)
{
    const RefusingCase& refusing = GetParam();
    const std::string path = std::string("/refusing/") + refusing.name + ".html";
    serve_html(path, page_with_dialogs("<p>id=end_</p>") + "<script>" + refusing.lock + "</script>");
    gui_testing::DialogWatcher message_boxes;
    load(page_url(path));

    EXPECT_EQ(call("confirm('Abandon the hunt?')"), refusing.confirm_quieted ? "undefined" : "false");
    EXPECT_EQ(call("showModalDialog('/quiet/next.html')"), refusing.modal_quieted ? "undefined" : "page's own");
    EXPECT_EQ(call("window.onbeforeunload === null"), refusing.leave_cleared ? "true" : "false");
    EXPECT_EQ(call("alert('The battle is over!')"), "undefined");
    serve_html("/quiet/next.html", "<p>the next page</p>");
    click_game_page(300, 300);
    ASSERT_TRUE(gui_testing::run_until([] { return game_log().times_quieted(page_url("/quiet/next.html")) == 1; }));

    Dialogs expected;
    if (!refusing.confirm_quieted)
        expected.push_back("confirm: Abandon the hunt?");
    if (!refusing.alert_quieted)
        expected.push_back("alert: The battle is over!");
    if (refusing.leave_prompts)
        expected.push_back("leave: The battle is not over.");
    EXPECT_EQ(dialogs(), expected);
    EXPECT_TRUE(message_boxes.dialogs().empty());
}

// A global function cannot be declared over a property that is neither writable nor configurable.
#define LOCK(name, value) \
    "Object.defineProperty(window, '" name "', {value: " value ", writable: false, configurable: false});"

INSTANTIATE_TEST_SUITE_P(Browser, RefusingPage,
    ::testing::Values(
        RefusingCase{"confirm_locked", LOCK("confirm", "window.confirm"), true, true, true, true, false},
        RefusingCase{"modal_dialog_locked", LOCK("showModalDialog", "function () { return \"page's own\"; }"), true,
                     false, true, true, false},
        RefusingCase{"leave_handler_locked",
                     "Object.defineProperty(window, 'onbeforeunload', {get: function () { return function () {}; },"
                     " set: function () { throw new Error('refused'); }, configurable: false});",
                     true, true, false, true, false},
        RefusingCase{"alert_locked", LOCK("alert", "window.alert"), true, true, true, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

#undef LOCK

TEST_F(PageQuieting, ContentWithoutAnHtmlDocumentReportsNothingAndTheNextPageIsQuietedAgain)
{
    content_server().serve("/data/items.xml", 200, "application/xml",
                           "<?xml version=\"1.0\"?><items><item>sword</item></items>");
    content_server().serve("/data/picture.svg", 200, "image/svg+xml",
                           "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"></svg>");
    serve_html("/quiet/after.html", page_with_dialogs());
    gui_testing::DialogWatcher message_boxes;

    load(page_url("/data/items.xml"));
    load(page_url("/data/picture.svg"));
    load(page_url("/quiet/after.html"));

    EXPECT_EQ(call("confirm('Abandon the hunt?')"), "undefined");
    EXPECT_EQ(dialogs(), Dialogs{});
    EXPECT_TRUE(message_boxes.dialogs().empty());
}

// A window holding one browser control that has never loaded anything.
class EmptyHost : public forms::Form {
public:
    EmptyHost() : forms::Form(3000, 3000) {}
    web::WebBrowser browser{*this, "WebBrowser1", {0, 0, 3000, 3000}, 0};
};

TEST_F(PageQuieting, ABrowserWithNoDocumentFailsEveryStepSilently)
{
    EmptyHost host;
    ASSERT_FALSE(host.browser.document());
    gui_testing::DialogWatcher message_boxes;
    EXPECT_NO_THROW(suppress_page_dialogs(host.browser, page_url("/quiet/plain.html")));
    EXPECT_TRUE(message_boxes.dialogs().empty());
}

TEST_F(PageQuieting, SilentIsOffUntilEachControlsFirstDownloadBeginsAndOnFromThen)
{
    for (const browser_testing::BrowserLog* log : {&game_log(), &statistics_log()}) {
        EXPECT_FALSE(log->silent_before_first_download);
        EXPECT_TRUE(log->silent_after_first_download);
    }
    EXPECT_TRUE(box().WebBrowser1.Silent());
    EXPECT_TRUE(box().WebBrowser2.Silent());
}

}  // namespace

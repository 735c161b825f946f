// The web-browser control on real WebKit, in a real window, with pages from a loopback server.
#include "platform/forms/Toolkit.h"
#include "platform/forms/Form.h"
#include "platform/webbrowser/WebBrowser.h"
#include "tests/gui/webbrowser/BrowserHost.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/PageWindows.h"
#include "tests/support/RecordingDesktop.h"
#include "platform/webbrowser/detail/Page.h"

#include <glib.h>
#include <glib/gstdio.h>
#include <gtest/gtest.h>
#include <gtkmm/widget.h>
#include <webkit2/webkit2.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

using test_support::launched_addresses;

using webbrowser_testing::run_until;

// Loads pages into the control and checks the events it raises, the documents it hands out and the
// windows its pages open. A load goes on after Navigate returns, so a test starts it, waits with
// run_until for a logged event or a visible result, and only then checks. EventLog supplies most
// of those conditions by counting events, and the fixture joins it to a server and a host window.
// Handlers that a test sets itself must be in place before the load that raises them. The main
// function prepares the desktop home and the toolkit before the tests run.
bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

using webbrowser_testing::BrowserHost;

// The control's events in the order they came.
struct EventLog {
    // The handlers capture this, so the log has to stay at its address for as long as the control
    // can raise events. Tests that assign their own NavigateComplete2 wait for DownloadComplete or
    // for something their handler stored, not for entries of that event.
    explicit EventLog(web::WebBrowser& browser)
    {
        browser.DownloadBegin = [this] { entries.push_back("DownloadBegin"); };
        browser.DownloadComplete = [this] { entries.push_back("DownloadComplete"); };
        browser.NavigateComplete2 = [this](const std::string& url) { entries.push_back("NavigateComplete2 " + url); };
    }
    // Entries are compared whole. A NavigateComplete2 entry is found only together with its
    // address, after one space.
    std::size_t count(const std::string& entry) const
    {
        return static_cast<std::size_t>(std::count(entries.begin(), entries.end(), entry));
    }
    std::vector<std::string> entries;
};

// Takes the document anew on every call, so it shows the page as it is now. A missing link in the
// chain comes out as a DocumentError, which callers that poll during a load have to expect.
std::string markup_of(web::WebBrowser& browser)
{
    return browser.document().documentElement().outerHTML();
}

class WebBrowserTest : public ::testing::Test {
protected:
    // Navigates and waits until the load is complete and the page has reported its document.
    void load(const std::string& url)
    {
        // Both counts are taken before Navigate, so events of an earlier load in the same test,
        // even of the same address, do not end the wait. A failed wait is recorded as fatal but
        // returns only from this helper, not from the calling test.
        const std::size_t completed = log.count("DownloadComplete");
        const std::size_t reported = log.count("NavigateComplete2 " + url);
        host.browser.Navigate(url);
        ASSERT_TRUE(run_until([&] {
            return log.count("DownloadComplete") > completed && log.count("NavigateComplete2 " + url) > reported;
        })) << url;
    }

    // The order of these members matters. The log needs the host's browser when it is built, and
    // destruction runs backwards, so the browser goes while the server it loads from still exists.
    test_support::LoopbackServer server;
    BrowserHost host;
    EventLog log{host.browser};
};

TEST_F(WebBrowserTest, NavigateRaisesDownloadBeginNavigateCompleteThenDownloadComplete)
{
    server.serve_html("/game.html", "<html><body><p>game</p></body></html>");
    const std::string url = server.url("/game.html");

    host.browser.Navigate(url);
    // No event may come from inside Navigate itself; even DownloadBegin waits for the main loop.
    EXPECT_TRUE(log.entries.empty()) << "Navigate returns before the page loads";
    ASSERT_TRUE(run_until([&] { return log.count("DownloadComplete") == 1; }));

    // Comparing the whole log proves that each event came once and that the document was reported
    // before the load was called complete.
    EXPECT_EQ(log.entries, (std::vector<std::string>{"DownloadBegin", "NavigateComplete2 " + url, "DownloadComplete"}));
    EXPECT_EQ(host.browser.LocationURL(), url);
}

// Each report also reads the top document synchronously, so the frames' reports arrive while an
// earlier report still waits for its answer.
TEST_F(WebBrowserTest, EveryFrameReportsItsOwnAddressAndTheDocumentCanBeReadMeanwhile)
{
    server.serve_html("/top.html", "<html><body><p>top</p><iframe src=\"/frame-a.html\"></iframe>"
                                   "<iframe src=\"/frame-b.html?x=1\"></iframe></body></html>");
    server.serve_html("/frame-a.html", "<html><body>a</body></html>");
    server.serve_html("/frame-b.html", "<html><body>b</body></html>");
    std::vector<std::string> reported;
    std::vector<std::string> failures;
    host.browser.NavigateComplete2 = [&](const std::string& url) {
        reported.push_back(url);
        // The error is stored and judged after the wait, so it does not leave the event handler.
        // Reading the markup here is the point of the test: it waits for an answer from the page
        // while other frames may be reporting.
        try {
            if (!contains(markup_of(host.browser), "<p>top</p>"))
                failures.push_back("top markup missing at " + url);
        } catch (const web::DocumentError& error) {
            failures.push_back(error.what());
        }
    };

    host.browser.Navigate(server.url("/top.html"));
    ASSERT_TRUE(run_until([&] { return log.count("DownloadComplete") == 1; }));

    // Frames load side by side and may report in any order, so the addresses are sorted before
    // they are compared.
    std::sort(reported.begin(), reported.end());
    EXPECT_EQ(reported, (std::vector<std::string>{server.url("/frame-a.html"), server.url("/frame-b.html?x=1"),
                                                  server.url("/top.html")}));
    // The message is built only when the check fails, and then the vector has a first element.
    EXPECT_TRUE(failures.empty()) << failures.front();
}

// The chain the page-dialog suppression reads: the focused element, its document, the root, its markup.
TEST_F(WebBrowserTest, AtNavigateCompleteTheFocusedElementChainGivesTheWholeMarkup)
{
    // The 400 paragraphs make the markup long enough to show a cut-off answer. The checks look at
    // the title, the last paragraph, number 399, and the marker behind it.
    std::string body;
    for (int paragraph = 0; paragraph < 400; ++paragraph)
        body += "<p>paragraph " + std::to_string(paragraph) + " of the long game page</p>\n";
    server.serve_html("/long.html", "<html><head><title>long</title></head><body>" + body +
                                        "<div id=\"end_marker\">last words</div></body></html>");
    std::string markup;
    host.browser.NavigateComplete2 = [&](const std::string&) {
        // Walks through the focused element instead of asking the document for its root directly.
        // With no field focused in an HTML page, the focused element is its body, so the chain
        // still has a start.
        markup = host.browser.document().activeElement().ownerDocument().documentElement().outerHTML();
    };

    host.browser.Navigate(server.url("/long.html"));
    ASSERT_TRUE(run_until([&] { return !markup.empty(); }));

    EXPECT_TRUE(contains(markup, "<title>long</title>"));
    EXPECT_TRUE(contains(markup, "paragraph 399 of the long game page"));
    EXPECT_TRUE(contains(markup, "<div id=\"end_marker\">last words</div>"));
}

TEST_F(WebBrowserTest, ExecScriptReplacesThePagesOwnFunction)
{
    // The function looks up confirm when it is called, not when it is defined, so a replacement
    // made after the load takes effect.
    server.serve_html("/ask.html", "<html><body><script>function ask() { return confirm('Leave?'); }</script>"
                                   "</body></html>");
    load(server.url("/ask.html"));

    const web::Window window = host.browser.document().parentWindow();
    window.execScript("function confirm(){return 5;}", "javascript");
    // The built-in confirm returns true or false, so the 5 can only come from the replacement. The
    // language is written with capitals here and without them above, and both spellings have to be
    // accepted.
    window.execScript("document.body.setAttribute('data-answer', String(ask()));", "JavaScript");

    EXPECT_TRUE(contains(markup_of(host.browser), "data-answer=\"5\""));
}

struct FailingScript {
    const char* name;
    const char* code;
    const char* language;
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test beside the one the fixture already has.
class ExecScriptFailure : public WebBrowserTest, public ::testing::WithParamInterface<FailingScript> {};

TEST_P(ExecScriptFailure, ThrowsDocumentError)
{
    server.serve_html("/plain.html", "<html><body>plain</body></html>");
    load(server.url("/plain.html"));
    const web::Window window = host.browser.document().parentWindow();
    EXPECT_THROW(window.execScript(GetParam().code, GetParam().language), web::DocumentError);
}

// The three rows fail at different points: while the script runs, while it is parsed, and because
// of its language. The caller sees the same exception type for each.
INSTANTIATE_TEST_SUITE_P(WebBrowser, ExecScriptFailure,
    ::testing::Values(FailingScript{"throwing_script", "throw new Error('refused');", "javascript"},
                      FailingScript{"syntax_error", "function confirm( {", "javascript"},
                      FailingScript{"other_language", "MsgBox 1", "vbscript"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WebBrowserTest, ScriptValueThatCannotBeBroughtBackIsNoFailure)
{
    server.serve_html("/plain.html", "<html><body>plain</body></html>");
    load(server.url("/plain.html"));
    // The script's value is a DOM node, which cannot be turned into a plain value for the program.
    // The script itself ran, so only the value is lost and nothing is thrown.
    EXPECT_NO_THROW(host.browser.document().parentWindow().execScript("document.body", "javascript"));
}

TEST_F(WebBrowserTest, BeforeAnyNavigationTheDocumentIsEmptyAndFailsEveryAccess)
{
    // The empty document is false when tested, and each access throws instead of returning an
    // empty object. Code that may run before the first load can test the document first.
    const web::Document document = host.browser.document();
    EXPECT_FALSE(document);
    EXPECT_THROW(document.parentWindow(), web::DocumentError);
    EXPECT_THROW(document.activeElement(), web::DocumentError);
    EXPECT_THROW(document.documentElement(), web::DocumentError);
}

TEST_F(WebBrowserTest, AMissingObjectInTheChainFails)
{
    // An XML document has no focused element.
    server.serve("/data.xml", 200, "application/xml", "<?xml version=\"1.0\"?><root><item/></root>");
    host.browser.Navigate(server.url("/data.xml"));
    ASSERT_TRUE(run_until([&] { return log.count("DownloadComplete") == 1; }));
    // Only the focused element is missing. The next check reads the root of the same document,
    // which shows that the exception belongs to that one link and not to the whole page.
    EXPECT_THROW(host.browser.document().activeElement(), web::DocumentError);
    EXPECT_TRUE(contains(markup_of(host.browser), "<item/>"));
}

// A GLib timer callback that runs once, because it returns G_SOURCE_REMOVE. The timer holds the
// bare pointer, so the view has to be alive when it fires.
gboolean end_web_process(gpointer view)
{
    webkit_web_view_terminate_web_process(WEBKIT_WEB_VIEW(view));
    return G_SOURCE_REMOVE;
}

// A busy page is waited for, beyond any deadline; the wait ends with a failure only once the
// page's engine is gone.
TEST_F(WebBrowserTest, AScriptIsWaitedForWhileThePageIsBusyAndFailsWhenItsProcessEnds)
{
    server.serve_html("/plain.html", "<html><body>plain</body></html>");
    load(server.url("/plain.html"));
    const web::Window window = host.browser.document().parentWindow();

    auto start = std::chrono::steady_clock::now();
    // The script keeps the page busy for 3.5 seconds, and execScript may neither give up nor
    // return before it ends.
    EXPECT_NO_THROW(window.execScript("var end = Date.now() + 3500; while (Date.now() < end) {}", "javascript"));
    EXPECT_GE(std::chrono::steady_clock::now() - start, 3500ms);

    // The timer is set before the endless script because execScript does not return while that
    // script runs. It can fire only if the wait inside execScript keeps the main loop turning.
    g_timeout_add(3000, &end_web_process, test_support::view_of(host.browser));
    start = std::chrono::steady_clock::now();
    EXPECT_THROW(window.execScript("while (true) {}", "javascript"), web::DocumentError);
    const auto waited = std::chrono::steady_clock::now() - start;
    // The lower bound shows that the call was still waiting when the process was ended at 3
    // seconds. The upper one leaves 5 seconds for the end to be noticed.
    EXPECT_GE(waited, 3000ms);
    EXPECT_LT(waited, 8000ms);
}

// How a page asks for a window without the player's click.
struct PopupTrigger {
    const char* name;
    const char* script;  // opens /popup.html on this server
};

class NewWindowRequest : public WebBrowserTest, public ::testing::WithParamInterface<PopupTrigger> {};

TEST_P(NewWindowRequest, RaisesNewWindow2ThenNewWindowWithTheAddress)
{
    // The timer runs the script after the page's own script has finished and without any click, so
    // the request has no user action behind it. The link is in the page for both rows, though only
    // one uses it.
    server.serve_html("/opener.html", std::string("<html><body><a id=\"link\" href=\"/popup.html\" target=\"_blank\">"
                                                  "shop</a><script>setTimeout(function () { ") +
                                          GetParam().script + " }, 0);</script></body></html>");
    std::vector<std::string> raised;
    // The flag arrives as false and is left so; setting it would refuse the window, and NewWindow
    // would not be raised.
    host.browser.NewWindow2 = [&](bool& cancel) {
        EXPECT_FALSE(cancel);
        raised.push_back("NewWindow2");
    };
    host.browser.old_style_events().NewWindow = [&](const std::string& url, long, const std::string&,
                                                    const std::string&, const std::string&, bool& processed) {
        EXPECT_FALSE(processed);
        raised.push_back("NewWindow " + url);
        // Marks the request as taken over, so the control opens no window of its own for it.
        processed = true;
    };

    host.browser.Navigate(server.url("/opener.html"));
    ASSERT_TRUE(run_until([&] { return raised.size() == 2; }));

    EXPECT_EQ(raised, (std::vector<std::string>{"NewWindow2", "NewWindow " + server.url("/popup.html")}));
}

INSTANTIATE_TEST_SUITE_P(WebBrowser, NewWindowRequest,
    ::testing::Values(PopupTrigger{"window_open_from_timer", "window.open('/popup.html');"},
                      PopupTrigger{"blank_target_link", "document.getElementById('link').click();"}),
    [](const auto& info) { return std::string(info.param.name); });

// The way the game's pop-ups are kept in the game browser: the handler takes the request over
// and navigates the same control while the engine is still asking for the window.
TEST_F(WebBrowserTest, ARequestTakenOverCanBeLoadedInTheSameControl)
{
    server.serve_html("/opener.html", "<html><body><script>setTimeout(function () {"
                                      " window.open('/popup.html'); }, 0);</script></body></html>");
    server.serve_html("/popup.html", "<html><body>the pop-up page</body></html>");
    host.browser.old_style_events().NewWindow = [&](const std::string& url, long, const std::string&,
                                                    const std::string&, const std::string&, bool& processed) {
        processed = true;
        host.browser.Navigate(url);
    };

    host.browser.Navigate(server.url("/opener.html"));
    // Opener and pop-up load in the same control, so the wait names the pop-up's address. A count
    // of DownloadComplete could be met by the opener alone.
    ASSERT_TRUE(run_until([&] { return log.count("NavigateComplete2 " + server.url("/popup.html")) == 1; }));
    EXPECT_TRUE(contains(markup_of(host.browser), "the pop-up page"));
    EXPECT_EQ(host.browser.LocationURL(), server.url("/popup.html"));
}

// Where each new-window request ends, in the order the page makes them; the ones left to the
// control's default open in windows of the program's own, and none reaches the desktop.
struct WindowRoute {
    std::string url;
    bool cancel;     // NewWindow2 refuses it
    bool processed;  // NewWindow takes it over
    bool opened;     // a window of the program's own shows it
};

TEST_F(WebBrowserTest, OnlyUnhandledWebAddressesOpenInWindowsOfTheProgramsOwn)
{
    // The first route stops at NewWindow2 and the second at NewWindow. The next two are offered to
    // NewWindow and left alone, but their schemes are not web ones, so no window opens. Only the
    // last two become windows.
    const std::vector<WindowRoute> routes{
        {"https://cancelled.example.test/", true, false, false},
        {server.url("/processed.html"), false, true, false},
        {"varnok-test:run-program", false, false, false},
        {"file:///etc/hostname", false, false, false},
        {"https://pay.example.test/order?id=7", false, false, true},
        {"http://shop.example.test/last", false, false, true},
    };
    // All requests come from one script in the order of the table, which lets the handlers find
    // their route by counting.
    std::string opens;
    for (const auto& route : routes)
        opens += "window.open('" + route.url + "');";
    server.serve_html("/routes.html",
                      "<html><body><script>setTimeout(function () { " + opens + " }, 0);</script></body></html>");
    std::size_t requests = 0;
    std::vector<std::string> offered;
    // Each request raises NewWindow2 first, so this handler moves the count on. NewWindow then
    // belongs to the route at requests - 1: for the second request the count is 2 and the index 1.
    // A cancelled request skips NewWindow but is still counted.
    host.browser.NewWindow2 = [&](bool& cancel) { cancel = routes.at(requests++).cancel; };
    host.browser.old_style_events().NewWindow = [&](const std::string& url, long, const std::string&,
                                                    const std::string&, const std::string&, bool& processed) {
        offered.push_back(url);
        processed = routes.at(requests - 1).processed;
    };

    host.browser.Navigate(server.url("/routes.html"));
    ASSERT_TRUE(run_until([&] { return requests == routes.size(); }));

    std::vector<std::string> expected_offered, expected_opened;
    for (const auto& route : routes) {
        if (!route.cancel)
            expected_offered.push_back(route.url);
        if (route.opened)
            expected_opened.push_back(route.url);
    }
    // The window addresses are compared in sorted order, which differs from the order of the
    // requests: the shop address was opened last and sorts first. The offered addresses keep the
    // order in which they came.
    std::sort(expected_opened.begin(), expected_opened.end());
    EXPECT_EQ(offered, expected_offered);
    EXPECT_EQ(test_support::page_window_addresses(), expected_opened);
    EXPECT_EQ(launched_addresses(), std::vector<std::string>{});
    EXPECT_EQ(host.browser.LocationURL(), server.url("/routes.html"));
    // These windows do not belong to the fixture and would still be there for the next test that
    // lists page windows.
    test_support::close_page_windows();
}

// A top-up form posted to a new window: the server sees its fields and the game's cookie, the
// player sees where the page really is.
TEST_F(WebBrowserTest, AFormPostedToANewWindowArrivesWithItsFieldsAndTheGamesSession)
{
    // The cookie is set by the game page with the path "/", so it also applies to /pay/order. It
    // reaches the server only if the new window shares the game page's session.
    server.serve("/game.html", {200, "text/html",
                                "<html><body><form method=\"post\" action=\"/pay/order\" target=\"_blank\">"
                                "<input name=\"item\" value=\"gold\"><input name=\"amount\" value=\"30\"></form>"
                                "<script>setTimeout(function () { document.forms[0].submit(); }, 0);</script>"
                                "</body></html>",
                                {{"Set-Cookie", "session=player7; Path=/"}}});
    // Guards seen, which the server's handler writes while the test runs its main loop. The
    // handler holds the lock only for the copy.
    std::mutex seen_mutex;
    test_support::LoopbackRequest seen;
    server.handle("/pay/order", [&](const test_support::LoopbackRequest& request, test_support::LoopbackResponse& response) {
        {
            const std::lock_guard lock(seen_mutex);
            seen = request;
        }
        response = {200, "text/html",
                    "<html><head><title>Pay for gold</title></head><body>pay</body></html>",
                    {}};
    });
    const std::string pay = server.url("/pay/order");
    // An icon made of 16 by 16 pixels, with 8 bits for each sample. The window keeps its own
    // reference, so the pointer stays valid after the unref and can be compared with the new
    // window's icon further down.
    GdkPixbuf* icon = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, 16, 16);
    gtk_window_set_icon(GTK_WINDOW(gtk_widget_get_toplevel(host.browser.widget().gobj())), icon);
    g_object_unref(icon);

    host.browser.Navigate(server.url("/game.html"));
    // The window exists before its page has loaded, so its title is what tells that the answer
    // arrived. Until there is a window at this address, the window pointer is null and must not be
    // asked for a title.
    ASSERT_TRUE(run_until([&] {
        const test_support::PageWindow window = test_support::page_window_at(pay);
        return window.window && std::string(gtk_window_get_title(window.window)) == "Pay for gold";
    }));
    {
        const std::lock_guard lock(seen_mutex);
        EXPECT_EQ(seen.method, "POST");
        EXPECT_EQ(seen.body, "item=gold&amount=30");
        EXPECT_EQ(seen.cookie, "session=player7");
    }
    const test_support::PageWindow window = test_support::page_window_at(pay);
    // The page gets an ordinary window: framed, resizable, listed in the taskbar and with no
    // parent, so it does not have to stay above the game.
    EXPECT_EQ(gtk_window_get_window_type(window.window), GTK_WINDOW_TOPLEVEL);
    EXPECT_TRUE(gtk_window_get_decorated(window.window));
    EXPECT_TRUE(gtk_window_get_resizable(window.window));
    EXPECT_FALSE(gtk_window_get_skip_taskbar_hint(window.window));
    EXPECT_EQ(gtk_window_get_transient_for(window.window), nullptr);
    EXPECT_TRUE(gtk_widget_get_visible(GTK_WIDGET(window.window)));
    // The address can be read but not typed over, so it keeps showing where the page is.
    EXPECT_FALSE(gtk_editable_get_editable(GTK_EDITABLE(window.address)));
    EXPECT_STREQ(gtk_label_get_text(window.security), "连接不安全");
    EXPECT_TRUE(gtk_widget_is_focus(GTK_WIDGET(window.view))) << "the keys go to the page";
    EXPECT_EQ(gtk_window_get_icon(window.window), icon) << "the program's icon";

    gtk_button_clicked(window.open_in_browser);
    // The launch is recorded some time after the click, so it has to be waited for. The record is
    // then emptied because other tests expect to find no launched address.
    EXPECT_TRUE(run_until([&] { return launched_addresses() == std::vector<std::string>{pay}; }));
    test_support::forget_launched_addresses();

    // Destroying the window must also take it off the list of page windows, while the control
    // stays on the game page.
    gtk_widget_destroy(GTK_WIDGET(window.window));
    EXPECT_EQ(test_support::page_windows().size(), 0u);
    EXPECT_EQ(host.browser.LocationURL(), server.url("/game.html"));
}

TEST_F(WebBrowserTest, WhileSilentAnAuthenticationRequestGetsTheRefusalPageWithoutAPrompt)
{
    // A 401 answer with a Basic challenge normally leads to a login prompt. While silent, the
    // challenge is declined and the body sent with the 401 is shown as the page.
    server.serve("/protected.html", {401, "text/html", "<html><body>login refused</body></html>",
                                     {{"WWW-Authenticate", "Basic realm=\"game\""}}});
    // Silent without an argument reads the setting and with one changes it. It starts out false.
    EXPECT_FALSE(host.browser.Silent());
    host.browser.Silent(true);
    EXPECT_TRUE(host.browser.Silent());
    host.browser.Navigate(server.url("/protected.html"));
    ASSERT_TRUE(run_until([&] { return log.count("DownloadComplete") == 1; }));
    EXPECT_TRUE(contains(markup_of(host.browser), "login refused"));
}

TEST_F(WebBrowserTest, WhileSilentAPermissionRequestIsDenied)
{
    server.serve_html("/notify.html",
                      "<html><body><script>Notification.requestPermission().then(function (answer) {"
                      " document.body.setAttribute('data-permission', answer); });</script></body></html>");
    host.browser.Silent(true);
    load(server.url("/notify.html"));
    // The answer to the permission request comes through a promise, possibly after the load is
    // complete, so the markup is read again until the attribute is there.
    ASSERT_TRUE(run_until([&] { return contains(markup_of(host.browser), "data-permission"); }));
    EXPECT_TRUE(contains(markup_of(host.browser), "data-permission=\"denied\""));
}

// Called by GTK for each child; the pointer carries the int that children_of counts in.
void count_child(GtkWidget*, gpointer count) { ++*static_cast<int*>(count); }

// WebKit draws a page's script dialog as a child widget of the view.
int children_of(GtkWidget* widget)
{
    int count = 0;
    // Unlike gtk_container_foreach, forall also visits children that the container treats as
    // internal.
    gtk_container_forall(GTK_CONTAINER(widget), &count_child, &count);
    return count;
}

TEST_F(WebBrowserTest, APagesOwnAlertShowsEvenWhileSilent)
{
    server.serve_html("/alert.html", "<html><body><script>setTimeout(function () { alert('hello'); }, 0);"
                                     "</script></body></html>");
    host.browser.Silent(true);
    GtkWidget* view = GTK_WIDGET(test_support::view_of(host.browser));
    // The view may have children already, so the test looks for one more than before instead of a
    // fixed number. Nobody answers the alert, so the wait is for the dialog and not for the end of
    // the load.
    const int children_before = children_of(view);
    host.browser.Navigate(server.url("/alert.html"));
    EXPECT_TRUE(run_until([&] { return children_of(view) == children_before + 1; }));
}

// Answers every print dialog that shows while it lives, so that a failure ends the test
// instead of leaving it inside the dialog's own loop.
class PrintDialogWatcher {
public:
    // The timer gets this before m_seen is set, which does no harm because poll runs only from the
    // main loop, after the constructor. The destructor has to remove the timer, or it would go on
    // calling poll with a dead object.
    PrintDialogWatcher() : m_source(g_timeout_add(20, &PrintDialogWatcher::poll, this)) {}
    ~PrintDialogWatcher() { g_source_remove(m_source); }
    bool seen() const { return m_seen; }

private:
    static gboolean poll(gpointer self)
    {
        // GTK hands over a new list that the caller must free. Deleting each link on the way
        // returns the next one, so the list is gone when the loop ends.
        for (GList* window = gtk_window_list_toplevels(); window; window = g_list_delete_link(window, window)) {
            // The dialog is recognised by its type name, and only once it is mapped, since a
            // dialog may exist before it is on the screen.
            if (g_str_equal(G_OBJECT_TYPE_NAME(window->data), "GtkPrintUnixDialog") &&
                gtk_widget_get_mapped(GTK_WIDGET(window->data))) {
                static_cast<PrintDialogWatcher*>(self)->m_seen = true;
                gtk_dialog_response(GTK_DIALOG(window->data), GTK_RESPONSE_CANCEL);
            }
        }
        // Keeps the timer going, so a second dialog would be answered too.
        return G_SOURCE_CONTINUE;
    }
    guint m_source;
    bool m_seen = false;
};

TEST_F(WebBrowserTest, WhileSilentPrintingIsRefusedWithoutADialog)
{
    server.serve_html("/print.html", "<html><body><script>setTimeout(function () { window.print();"
                                     " document.body.setAttribute('data-printed', 'returned'); }, 0);</script>"
                                     "</body></html>");
    // Has to exist before the load, so that a dialog is answered from the moment it shows.
    const PrintDialogWatcher print_dialogs;
    host.browser.Silent(true);
    load(server.url("/print.html"));
    ASSERT_TRUE(run_until([&] {
        // The document may be unreadable for a moment while the page prints. That counts as not
        // yet finished, and the next turn tries again. The attribute is set after window.print(),
        // so finding it proves that the call returned to the page.
        try {
            return contains(markup_of(host.browser), "data-printed=\"returned\"");
        } catch (const web::DocumentError&) {
            return false;
        }
    }));
    EXPECT_FALSE(print_dialogs.seen());
}

TEST_F(WebBrowserTest, ContentThatCannotBeShownIsNotDownloaded)
{
    server.serve_html("/game.html", "<html><body>game</body></html>");
    // Two reasons for not showing content: the first has a type the engine cannot display, the
    // second is plain text that its header declares an attachment.
    server.serve("/setup.bin", 200, "application/octet-stream", std::string(4096, 'x'));
    server.serve("/report.txt",
                 {200, "text/plain", "report", {{"Content-Disposition", "attachment; filename=report.txt"}}});
    load(server.url("/game.html"));
    std::size_t downloads = 0;
    // The signal belongs to the default context, which outlives the test, and the handler writes
    // to a local variable. It therefore has to be disconnected before the test ends. The swapped
    // form passes the counter as the first argument, which is all the lambda takes.
    const gulong watch = g_signal_connect_swapped(webkit_web_context_get_default(), "download-started",
                                                  G_CALLBACK(+[](std::size_t* count) { ++*count; }), &downloads);

    for (const char* path : {"/setup.bin", "/report.txt"}) {
        // Even a load that is turned away must raise DownloadComplete, or a caller waiting for it
        // would hang. The count is taken anew for each path, so the second wait is not met by the
        // first load.
        const std::size_t completed = log.count("DownloadComplete");
        host.browser.Navigate(server.url(path));
        ASSERT_TRUE(run_until([&] { return log.count("DownloadComplete") > completed; })) << path;
    }

    g_signal_handler_disconnect(webkit_web_context_get_default(), watch);
    EXPECT_EQ(downloads, 0u);
    EXPECT_EQ(host.browser.LocationURL(), server.url("/game.html"));
}

TEST_F(WebBrowserTest, ASchemeLessAddressIsHandedOnAndItsLoadStillCompletes)
{
    host.browser.Navigate("wd/qlbzmain.asp?t=45296.13");
    EXPECT_TRUE(run_until([&] { return log.count("DownloadComplete") == 1; }));
    EXPECT_EQ(log.count("DownloadBegin"), 1u);
    // The address comes back just as it was given, with no scheme or server added.
    EXPECT_EQ(host.browser.LocationURL(), "wd/qlbzmain.asp?t=45296.13");
}

// The server closes the connection without an answer, at the address asked for or after sending
// the load on. WebKit's error page, whose document is about:blank, shows at the failing address.
struct FailedLoad {
    const char* name;
    const char* path;
};

class FailedLoadTest : public WebBrowserTest, public ::testing::WithParamInterface<FailedLoad> {};

TEST_P(FailedLoadTest, ShowsTheEnginesErrorPage)
{
    // The empty answer makes the load fail at /closed.html. /moved.html answers properly with a
    // 302 and only leads there.
    server.send_raw_and_close("/closed.html", "");
    test_support::LoopbackResponse moved;
    moved.status = 302;
    moved.headers = {{"Location", server.url("/closed.html")}};
    server.serve("/moved.html", moved);

    host.browser.Navigate(server.url(GetParam().path));
    ASSERT_TRUE(run_until([&] { return log.count("NavigateComplete2 about:blank") == 1; }));
    // Both rows expect the same address. For the redirected load it is the place where the load
    // failed, not the /moved.html that was asked for.
    EXPECT_EQ(host.browser.LocationURL(), server.url("/closed.html"));
}

INSTANTIATE_TEST_SUITE_P(WebBrowser, FailedLoadTest,
    ::testing::Values(FailedLoad{"asked_for", "/closed.html"}, FailedLoad{"sent_on_by_the_server", "/moved.html"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WebBrowserTest, RefreshReloadsTheCurrentPage)
{
    server.serve_html("/news.html", "<html><body>first edition</body></html>");
    const std::string url = server.url("/news.html");
    load(url);
    // The same path now gives other content, so the second edition can appear only if the page is
    // fetched again.
    server.serve_html("/news.html", "<html><body>second edition</body></html>");

    host.browser.Refresh();
    // The load above made the first report for this address, so the reload makes the second.
    ASSERT_TRUE(run_until([&] { return log.count("NavigateComplete2 " + url) == 2; }));
    EXPECT_TRUE(contains(markup_of(host.browser), "second edition"));
}

// The engine's process is stopped four times within a minute: three times the page comes back by
// itself, the fourth time a message takes its place until Refresh.
TEST_F(WebBrowserTest, AStoppedPageReloadsThreeTimesThenShowsAMessageUntilRefresh)
{
    server.serve_html("/game.html", "<html><body><p>the game itself</p></body></html>");
    const std::string url = server.url("/game.html");
    load(url);
    WebKitWebView* view = test_support::view_of(host.browser);

    for (std::size_t stop = 1; stop <= 3; ++stop) {
        webkit_web_view_terminate_web_process(view);
        // The first load left one report, so stop 1 waits for the second and stop 3 for the
        // fourth. Waiting inside the loop puts each stop on a page that has come back.
        ASSERT_TRUE(run_until([&] { return log.count("NavigateComplete2 " + url) == stop + 1; })) << stop;
        EXPECT_TRUE(contains(markup_of(host.browser), "the game itself"));
    }

    const std::size_t completed = log.count("DownloadComplete");
    webkit_web_view_terminate_web_process(view);
    // The message is shown by a load that ends with DownloadComplete. The game's address gets no
    // new report for it, so the loop's condition would not serve here.
    ASSERT_TRUE(run_until([&] { return log.count("DownloadComplete") > completed; }));
    const std::string message = markup_of(host.browser);
    EXPECT_TRUE(contains(message, "The game page stopped. Press 刷新游戏 to reload."));
    EXPECT_FALSE(contains(message, "the game itself"));
    // The address stays that of the game while the message is shown, and Refresh brings that page
    // back. Its report is the fifth: one from the first load, three from the automatic reloads and
    // this one.
    EXPECT_EQ(host.browser.LocationURL(), url);

    host.browser.Refresh();
    ASSERT_TRUE(run_until([&] { return log.count("NavigateComplete2 " + url) == 5; }));
    EXPECT_TRUE(contains(markup_of(host.browser), "the game itself"));
}

// The view is the control's: it goes with the control, or with the last document taken from it.
TEST(WebBrowserLifetime, TheViewGoesWithTheControlOrWithTheLastDocumentHeld)
{
    test_support::LoopbackServer server;
    server.serve_html("/plain.html", "<html><body>plain</body></html>");
    gpointer view = nullptr;
    web::Document document;
    {
        BrowserHost host;
        EventLog log{host.browser};
        view = test_support::view_of(host.browser);
        // GLib sets the variable to null when the view goes away, which lets the test watch its
        // lifetime without holding a reference that would prolong it.
        g_object_add_weak_pointer(G_OBJECT(view), &view);
        host.browser.Navigate(server.url("/plain.html"));
        ASSERT_TRUE(run_until([&] { return log.count("DownloadComplete") == 1; }));
        // The document is declared outside the block, so it outlives the host, the log and the
        // control.
        document = host.browser.document();
    }
    ASSERT_NE(view, nullptr) << "a held document keeps the page";
    EXPECT_TRUE(contains(document.documentElement().outerHTML(), "plain"));
    // Assigning an empty document drops the last hold on the view, which must go at once, without
    // a turn of the main loop.
    document = web::Document();
    EXPECT_EQ(view, nullptr);
    // If the view is still alive, GLib has to forget the variable's address before this function
    // returns.
    if (view)
        g_object_remove_weak_pointer(G_OBJECT(view), &view);
}

// A control makes its view once the toolkit is idle after the control was made, or at its first
// load if that comes first: making the control costs next to nothing, and a window that waits
// before it shows makes its views meanwhile. A control that ends before then leaves nothing to run.
TEST(WebBrowserLifetime, TheViewIsMadeWhenTheToolkitIsFirstIdleOrAtTheFirstLoad)
{
    test_support::LoopbackServer server;
    server.serve_html("/plain.html", "<html><body>plain</body></html>");
    {
        BrowserHost ended;
        // A new control has a widget from the start, but not yet a web view, and its address is
        // empty.
        EXPECT_FALSE(WEBKIT_IS_WEB_VIEW(ended.browser.widget().gobj()));
        EXPECT_EQ(ended.browser.LocationURL(), "");
    }
    // Runs what is pending without blocking, so that anything the ended control left behind would
    // run now. The limit of 100 turns keeps a source that is always ready from holding the test
    // here.
    for (int turn = 0; turn < 100 && g_main_context_iteration(nullptr, FALSE); ++turn) {
    }

    BrowserHost idle;
    // Nothing is loaded in this control, so its view does not come from a load. The pointer is
    // kept to check at the end that the view was not replaced.
    GtkWidget* made_when_idle = GTK_WIDGET(test_support::view_of(idle.browser));
    EXPECT_NE(made_when_idle, nullptr);

    BrowserHost loaded;
    EventLog log{loaded.browser};
    loaded.browser.Navigate(server.url("/plain.html"));
    // Read straight after Navigate, before the main loop turns again, so the view can only have
    // been made by the call itself.
    GtkWidget* made_by_load = loaded.browser.widget().gobj();
    ASSERT_TRUE(WEBKIT_IS_WEB_VIEW(made_by_load));
    ASSERT_TRUE(run_until([&] { return log.count("DownloadComplete") == 1; }));
    // The wait for the load gave the main loop time to become idle, and the control must keep the
    // view it already has.
    EXPECT_EQ(loaded.browser.widget().gobj(), made_by_load) << "the idle moment made a second view";
    EXPECT_EQ(idle.browser.widget().gobj(), made_when_idle);
}

}  // namespace

// A control sets out on its load when asked: a page whose server never answers holds back no load
// of another control, though both views share one web process.
TEST(WebBrowserLoads, AControlSetsOutWhileAnotherWaitsForItsServer)
{
    test_support::LoopbackServer server;
    server.hold("/held");
    server.serve("/second", 200, "text/html", "<p>second</p>");
    BrowserHost host;
    web::WebBrowser second{host, "WebBrowser2", {0, 0, 600, 600}, 1};
    host.browser.Navigate(server.url("/held"));
    // The second load starts only after the held request has reached the server, so the first
    // control is certain to be waiting by then.
    ASSERT_TRUE(run_until([&] { return server.requests().size() == 1; }));
    const auto asked = std::chrono::steady_clock::now();
    second.Navigate(server.url("/second"));
    ASSERT_TRUE(run_until([&] { return server.requests().size() >= 2; }));
    // The held page is never answered, so a second load queued behind it would not set out at all.
    // The 2 seconds only have to cover a normal start.
    EXPECT_LT(std::chrono::steady_clock::now() - asked, 2s);
    EXPECT_EQ(server.requests(), (std::vector<std::string>{"GET /held", "GET /second"}));
}

// GoogleTest takes its own options out of the arguments before the toolkit sees the rest. The
// desktop home is made before the toolkit starts and removed after the last test. A run with the
// child variable set, even to nothing, neither makes nor removes one. Tests defined below this
// function run too, since they register themselves before main starts.
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // A run of the program started by a test keeps the data homes it was given.
    const bool own_desktop = std::getenv("VARNOK_TEST_CHILD_PAGE") == nullptr;
    if (own_desktop)
        test_support::make_desktop_home();
    if (!forms::Toolkit::Initialize(argc, argv)) {
        std::fputs("The browser tests need a display: run them under xvfb-run -a\n", stderr);
        return 1;
    }
    const int result = RUN_ALL_TESTS();
    if (own_desktop)
        test_support::remove_desktop_home();
    return result;
}

// WebKit gives the pages of opened windows the opener's scripts and report channel. The windows'
// pages keep the browser's own dialogs, and the control reports none of their documents or frames,
// however the page opened them (a posted form, window.open with and without its opener) and
// whatever their origin; the game page's frame from another origin still reports.
TEST_F(WebBrowserTest, APageWindowGetsNoneOfTheControlsScriptsAndRaisesNoEventsOfIt)
{
    // A second server listens on its own port, which makes its pages another origin.
    test_support::LoopbackServer other;
    host.browser.NewDocument = [&](const std::string&) {
        // The handler runs for each new document, so the old scripts are dropped first; otherwise
        // every document would add one more copy.
        host.browser.ForgetDocumentStartScripts();
        host.browser.AddDocumentStartScript("window.confirm = function () { return true; };");
    };
    const std::string game = server.url("/game.html");
    const std::string game_frame = other.url("/ad.html");
    server.serve_html("/game.html", "<html><body><iframe src=\"" + game_frame + "\"></iframe>"
                                    "<form method=\"post\" action=\"/pay/form\" target=\"_blank\"></form>"
                                    "<script>setTimeout(function () { document.forms[0].submit();"
                                    " window.open('/pay/opener'); window.open('/pay/no-opener', '_blank', 'noopener');"
                                    " window.open('" + other.url("/pay/elsewhere") + "'); }, 0);</script></body></html>");
    other.serve_html("/ad.html", "<html><body>ad</body></html>");
    // Each payment page holds a frame of its own, so a leak would show whether it came from a
    // window's main document or from a frame inside it.
    const std::string pay_page = "<html><head><title>pay</title></head><body><iframe src=\"" +
                                 server.url("/pay/frame.html") + "\"></iframe></body></html>";
    for (const char* path : {"/pay/form", "/pay/opener", "/pay/no-opener"})
        server.serve_html(path, pay_page);
    other.serve_html("/pay/elsewhere", pay_page);
    server.serve_html("/pay/frame.html", "<html><body>frame</body></html>");
    std::vector<std::string> pays{server.url("/pay/form"), server.url("/pay/no-opener"), server.url("/pay/opener"),
                                  other.url("/pay/elsewhere")};
    std::sort(pays.begin(), pays.end());
    // A title may be missing while a page loads, so it is tested for null before it is compared.
    const auto loaded = [](const test_support::PageWindow& window) {
        return !webkit_web_view_is_loading(window.view) && webkit_web_view_get_title(window.view) &&
               std::string(webkit_web_view_get_title(window.view)) == "pay";
    };

    host.browser.Navigate(game);
    // The control and all four windows have to finish first, or a report from a slow window could
    // come after the log was checked.
    ASSERT_TRUE(run_until([&] {
        const std::vector<test_support::PageWindow> windows = test_support::page_windows();
        return log.count("DownloadComplete") == 1 && windows.size() == pays.size() &&
               std::all_of(windows.begin(), windows.end(), loaded);
    }));

    EXPECT_EQ(test_support::page_window_addresses(), pays);
    // A built-in function turned into text contains "[native code]", while a replaced one gives
    // its own source. This shows that the control's script did not run in the windows, and the
    // next check that it did run in the game page.
    for (const test_support::PageWindow& window : test_support::page_windows())
        EXPECT_NE(test_support::evaluate(window.view, "String(window.confirm)").find("[native code]"), std::string::npos)
            << window.address_text();
    EXPECT_EQ(test_support::evaluate(test_support::view_of(host.browser), "String(window.confirm)"),
              "function () { return true; }");
    std::vector<std::string> reported;
    for (const std::string& entry : log.entries)
        if (entry.rfind("NavigateComplete2 ", 0) == 0)
            reported.push_back(entry.substr(entry.find(' ') + 1));
    std::sort(reported.begin(), reported.end());
    // Only the game page and its frame from the other server may have reported. Any address under
    // /pay/ in the log would make the lists differ.
    std::vector<std::string> expected{game, game_frame};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(reported, expected);
    test_support::close_page_windows();
}

#include "browser/PageQuieting.h"

#include "platform/webbrowser/WebBrowser.h"
#include "varnok/settings.h"

#include <exception>
#include <string>
#include <optional>

namespace {

constexpr const char* ConfirmScript = "function confirm(){return;}";
constexpr const char* ModalDialogScript = "function showModalDialog(){return;}";
constexpr const char* LeavePageScript = "window.onbeforeunload = null;";
constexpr const char* AlertScript = "function alert(){return;}";
constexpr const char* ScriptLanguage = "javascript";
constexpr std::string_view AlertMarker = "id=end_";
// The engine writes every attribute value in quotes, where the marker was chosen for markup that
// wrote a simple value bare: an id beginning with "end_" reads id="end_..." here.
constexpr std::string_view QuotedAlertMarker = "id=\"end_";

// At the start of a document the page has set no leave-page handler yet: the one it sets while it
// loads is dropped instead, and any assignment then (the clearing step's too) leaves it clear.
// Once the load's own handlers have run, the page's handlers stand again.
constexpr const char* LeavePageAtStartScript =
    "(function () {"
    " var owner = window;"
    " while (owner && !Object.getOwnPropertyDescriptor(owner, 'onbeforeunload')) owner = Object.getPrototypeOf(owner);"
    " if (!owner) return;"
    " var own = Object.getOwnPropertyDescriptor(owner, 'onbeforeunload');"
    " Object.defineProperty(window, 'onbeforeunload', {configurable: true, enumerable: true,"
    "  get: function () { return null; }, set: function () { own.set.call(window, null); }});"
    " window.addEventListener('load', function () { setTimeout(function () {"
    "  try { if (owner === window) Object.defineProperty(window, 'onbeforeunload', own);"
    "  else delete window.onbeforeunload; } catch (e) {} }, 0); });"
    "})();";

// Alerts stay until the marker is in the markup parsed so far.
std::string alert_when_marked_script()
{
    return "(function () { var shown = window.alert; window.alert = function () {"
           " var root = document.documentElement; var markup = root ? root.outerHTML : '';"
           " if (markup.indexOf('" + std::string(AlertMarker) + "') >= 0 || markup.indexOf('" +
           std::string(QuotedAlertMarker) + "') >= 0) return;"
           " return shown.apply(window, arguments); }; })();";
}

// Any failure of a step (no document yet, a page that refuses the script, no HTML document)
// abandons that step alone; the suppression goes on with the next one. A busy page is no failure:
// its step waits until it runs again.
template <typename Step>
void resume_next(const Step& step)
{
    try {
        step();
    } catch (const std::exception&) {
    }
}

void run_script(web::WebBrowser& browser, const char* script)
{
    browser.document().parentWindow().execScript(script, ScriptLanguage);
}

// The markup of the document that holds the focused element; none when any link of the chain
// is missing.
std::optional<std::string> read_markup(web::WebBrowser& browser)
{
    try {
        return browser.document().activeElement().ownerDocument().documentElement().outerHTML();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

bool keeps_page_dialogs(std::string_view url) { return url.find(settings::HostKeyword) != std::string_view::npos; }

bool silences_alerts(std::string_view markup)
{
    return markup.find(AlertMarker) != std::string_view::npos || markup.find(QuotedAlertMarker) != std::string_view::npos;
}

void quiet_new_document(web::WebBrowser& browser, const std::string& URL)
{
    browser.ForgetDocumentStartScripts();
    if (keeps_page_dialogs(URL))
        return;
    browser.AddDocumentStartScript(ConfirmScript);
    browser.AddDocumentStartScript(ModalDialogScript);
    browser.AddDocumentStartScript(LeavePageAtStartScript);
    browser.AddDocumentStartScript(alert_when_marked_script());
}

void suppress_page_dialogs(web::WebBrowser& browser, const std::string& URL)
{
    if (keeps_page_dialogs(URL))
        return;
    resume_next([&] { run_script(browser, ConfirmScript); });
    resume_next([&] { run_script(browser, ModalDialogScript); });
    resume_next([&] { run_script(browser, LeavePageScript); });
    // Markup that cannot be read leads into the alert step as well.
    const std::optional<std::string> markup = read_markup(browser);
    if (markup && !silences_alerts(*markup))
        return;
    resume_next([&] { run_script(browser, AlertScript); });
}

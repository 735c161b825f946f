#include "platform/webbrowser/WebBrowser.h"

#include "platform/forms/detail/Events.h"
#include "platform/webbrowser/detail/AskedLoad.h"
#include "platform/webbrowser/detail/HungProcess.h"
#include "platform/webbrowser/detail/ObjectRef.h"
#include "platform/webbrowser/detail/Page.h"
#include "platform/webbrowser/detail/PopupWindow.h"
#include "platform/webbrowser/detail/ReloadBudget.h"
#include "platform/webbrowser/detail/StoppedPage.h"
#include "platform/webbrowser/detail/WebContext.h"

#include <gtkmm/drawingarea.h>
#include <webkit2/webkit2.h>

#include <chrono>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace web {

namespace {

std::string text_or_empty(const char* text) { return text ? text : ""; }

// The name of the channel over which the control's own script reports each new document.
constexpr const char* NavigateMessage = "navigateComplete";

// Runs at the start of every document, in the page and in each frame, in the control's own script
// world: the page's scripts can neither reach this channel nor send on it. The listener is the
// first one on the window, so the report comes once the markup is parsed, before the page's own
// handlers of that moment run. A frame names its top document: its address where the frame may
// read it, else its origin.
std::string navigate_report_script()
{
    return std::string("window.addEventListener('DOMContentLoaded', function () {"
                       " var top = window === window.top, ancestors = window.location.ancestorOrigins, topUrl = null;"
                       " try { topUrl = window.top.location.href; } catch (e) {}"
                       " window.webkit.messageHandlers.") +
           NavigateMessage +
           ".postMessage({url: window.location.href, top: top, topUrl: topUrl,"
           " topOrigin: top ? window.location.origin : ancestors[ancestors.length - 1]}); }, true);";
}

// The windows a view opens get its scripts and its message channels as well (WebKit gives an
// opened page its opener's user content), so the control tells its own documents from theirs by
// address: a top document is the control's own only at the address its view shows, a frame only
// under such a top document (or, where the frame may not read its top's address, one of that
// address's origin).
using detail::without_fragment;

// The origin as a page's script writes it: scheme, host and any port that is not the scheme's
// own.
std::string origin_of(const std::string& url)
{
    GUri* uri = g_uri_parse(url.c_str(), G_URI_FLAGS_SCHEME_NORMALIZE, nullptr);
    if (!uri)
        return "";
    const std::string host = text_or_empty(g_uri_get_host(uri));
    std::string origin = text_or_empty(g_uri_get_scheme(uri)) + "://" +
                         (host.find(':') == std::string::npos ? host : "[" + host + "]");
    if (g_uri_get_port(uri) != -1)
        origin += ":" + std::to_string(g_uri_get_port(uri));
    g_uri_unref(uri);
    return origin;
}

// Code that runs only in a document at this address, fragment aside.
std::string only_at_address(const std::string& url, const std::string& code)
{
    char* quoted = g_strescape(without_fragment(url).c_str(), nullptr);
    std::string guarded = std::string("if (window.location.href.split('#')[0] === \"") + quoted + "\") {\n" + code + "\n}";
    g_free(quoted);
    return guarded;
}

// Automatic reloads after the page's engine stopped: at most this many within the window.
constexpr std::size_t ReloadLimit = 3;
constexpr std::chrono::minutes ReloadWindow{1};

// A property of an object a page's script sent, empty or false where it is missing or of
// another kind.
std::string string_property(JSCValue* object, const char* name)
{
    JSCValue* value = jsc_value_object_get_property(object, name);
    std::string text;
    if (jsc_value_is_string(value)) {
        char* chars = jsc_value_to_string(value);
        text = chars;
        g_free(chars);
    }
    g_object_unref(value);
    return text;
}

bool boolean_property(JSCValue* object, const char* name)
{
    JSCValue* value = jsc_value_object_get_property(object, name);
    const bool held = jsc_value_is_boolean(value) && jsc_value_to_boolean(value);
    g_object_unref(value);
    return held;
}

// A response the engine would only save as a file: a type it cannot show, or one the server
// marks as an attachment.
bool is_download(WebKitResponsePolicyDecision* decision)
{
    if (!webkit_response_policy_decision_is_mime_type_supported(decision))
        return true;
    WebKitURIResponse* response = webkit_response_policy_decision_get_response(decision);
    SoupMessageHeaders* headers = webkit_uri_response_get_http_headers(response);
    if (!headers)
        return false;
    const char* disposition = soup_message_headers_get_one(headers, "Content-Disposition");
    return disposition && g_ascii_strncasecmp(disposition, "attachment", std::strlen("attachment")) == 0;
}

}  // namespace

struct WebBrowser::Impl {
    Impl();

    // The view is made at its first need, or when the toolkit is first idle after the control was
    // made: a window's views are then made while its program waits before showing it.
    WebKitWebView* view();
    void make_view();
    static gboolean on_idle_make_view(gpointer self);
    void add_control_script();
    void connect_engine_signals();
    void disconnect_engine_signals();
    GtkWidget* raise_new_window(const std::string& url, const std::string& frame_name);
    void forget_document_start_scripts();
    bool shows_top_document(const std::string& url) const;
    bool reports_own_document(JSCValue* report) const;
    void recover_from_stop();
    void rejoin_first_view();
    static gboolean on_rejoin(gpointer self);

    static void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer self);
    static gboolean on_load_failed(WebKitWebView*, WebKitLoadEvent, gchar*, GError*, gpointer self);
    static gboolean on_load_failed_with_tls_errors(WebKitWebView*, gchar*, GTlsCertificate*, GTlsCertificateFlags,
                                                   gpointer self);
    static GtkWidget* on_create(WebKitWebView*, WebKitNavigationAction* action, gpointer self);
    static gboolean on_script_dialog(WebKitWebView*, WebKitScriptDialog*, gpointer self);
    static gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                     gpointer self);
    static gboolean on_permission_request(WebKitWebView*, WebKitPermissionRequest* request, gpointer self);
    static gboolean on_authenticate(WebKitWebView*, WebKitAuthenticationRequest* request, gpointer self);
    static gboolean on_run_file_chooser(WebKitWebView*, WebKitFileChooserRequest* request, gpointer self);
    static gboolean on_print(WebKitWebView*, WebKitPrintOperation*, gpointer self);
    static void on_web_process_terminated(WebKitWebView*, WebKitWebProcessTerminationReason, gpointer self);
    static void on_realize(GtkWidget* view, gpointer self);
    static gboolean on_scroll(GtkWidget* view, GdkEventScroll* event, gpointer self);
    static void on_navigate_message(WebKitUserContentManager*, WebKitJavascriptResult* message, gpointer self);
    static void on_download_started(WebKitWebContext*, WebKitDownload* download, gpointer self);

    // Empty until the view is made.
    std::shared_ptr<detail::Page> page;
    // Holds the control's place in its container until the view takes it.
    Gtk::DrawingArea placeholder;
    unsigned make_view_source = 0;
    // The toolkit's wrapper of the view. Glib::wrap of a widget that is not floating gives a
    // managed wrapper that holds no reference of its own: it lives exactly as long as the C view,
    // whose references are the page's and the container's.
    Gtk::Widget* widget = &placeholder;
    WebBrowser* owner = nullptr;
    bool silent = false;
    OldStyleEvents old_style_events;
    // The address of the last real page, kept while the view shows the stopped-page message.
    std::string page_address;
    bool showing_stopped_page = false;
    // Tells the failure of the load last asked for from the late failure of an earlier one.
    detail::AskedLoad asked_load;
    // The view shows WebKit's error page for its last load, whose document is about:blank; that
    // page's load comes right after the failed one.
    bool error_page_next = false;
    bool showing_error_page = false;
    detail::ReloadBudget reloads{ReloadLimit, ReloadWindow};
    // The view shares the web process of the program's first view.
    bool shares_process = false;
    // The idle moment at which the view is made anew in the first view's process; 0 when none.
    unsigned rejoin_source = 0;
    // The view was made anew after its web process ended and has no page of its own yet.
    bool fresh_view = false;
    // Ends the view's web process for a load the player asked for when it runs nothing any more;
    // made anew with the view.
    std::unique_ptr<detail::HungProcess> hung_process;
    std::vector<WebKitUserScript*> document_start_scripts;
    // The address of the top document the view's page has last answered with.
    std::string announced_document;
};

WebBrowser::Impl::Impl() { make_view_source = g_idle_add(&Impl::on_idle_make_view, this); }

WebKitWebView* WebBrowser::Impl::view()
{
    if (!page)
        make_view();
    return page->view();
}

gboolean WebBrowser::Impl::on_idle_make_view(gpointer self)
{
    auto& impl = *static_cast<Impl*>(self);
    impl.make_view_source = 0;
    impl.make_view();
    return G_SOURCE_REMOVE;
}

// The view, its scripts and its signals, in the control's place.
void WebBrowser::Impl::make_view()
{
    if (make_view_source != 0)
        g_source_remove(std::exchange(make_view_source, 0));
    page = std::make_shared<detail::Page>(detail::create_view());
    widget = Glib::wrap(GTK_WIDGET(page->view()));
    // A view made anew after a crash keeps sharing the first view's process.
    shares_process = shares_process || detail::first_view_alive().get() != page->view();
    hung_process = std::make_unique<detail::HungProcess>(page->view());
    add_control_script();
    connect_engine_signals();
    owner->replace_widget(*widget);
}

void WebBrowser::Impl::add_control_script()
{
    WebKitUserContentManager* content = webkit_web_view_get_user_content_manager(view());
    WebKitUserScript* script = webkit_user_script_new_for_world(
        navigate_report_script().c_str(), WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
        WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, detail::Page::ControlWorld, nullptr, nullptr);
    webkit_user_content_manager_add_script(content, script);
    webkit_user_script_unref(script);
}

// Every engine signal of the view is answered here, each one on purpose. While Silent is on, the
// engine's own prompts get their safe answer without any window; otherwise WebKit's own answer
// stands. The page's own script dialogs are not the engine's and always show.
void WebBrowser::Impl::connect_engine_signals()
{
    WebKitWebView* web_view = view();
    g_signal_connect(web_view, "load-changed", G_CALLBACK(&Impl::on_load_changed), this);
    g_signal_connect(web_view, "load-failed", G_CALLBACK(&Impl::on_load_failed), this);
    g_signal_connect(web_view, "load-failed-with-tls-errors", G_CALLBACK(&Impl::on_load_failed_with_tls_errors), this);
    g_signal_connect(web_view, "create", G_CALLBACK(&Impl::on_create), this);
    g_signal_connect(web_view, "script-dialog", G_CALLBACK(&Impl::on_script_dialog), this);
    g_signal_connect(web_view, "decide-policy", G_CALLBACK(&Impl::on_decide_policy), this);
    g_signal_connect(web_view, "permission-request", G_CALLBACK(&Impl::on_permission_request), this);
    g_signal_connect(web_view, "authenticate", G_CALLBACK(&Impl::on_authenticate), this);
    g_signal_connect(web_view, "run-file-chooser", G_CALLBACK(&Impl::on_run_file_chooser), this);
    g_signal_connect(web_view, "print", G_CALLBACK(&Impl::on_print), this);
    g_signal_connect(web_view, "web-process-terminated", G_CALLBACK(&Impl::on_web_process_terminated), this);
    g_signal_connect_after(web_view, "realize", G_CALLBACK(&Impl::on_realize), this);
    // Before the view's own handling, which scrolls the page.
    g_signal_connect(web_view, "scroll-event", G_CALLBACK(&Impl::on_scroll), this);
    g_signal_connect(webkit_web_view_get_context(web_view), "download-started", G_CALLBACK(&Impl::on_download_started),
                     this);

    WebKitUserContentManager* content = webkit_web_view_get_user_content_manager(web_view);
    const std::string message_signal = std::string("script-message-received::") + NavigateMessage;
    g_signal_connect(content, message_signal.c_str(), G_CALLBACK(&Impl::on_navigate_message), this);
    webkit_user_content_manager_register_script_message_handler_in_world(content, NavigateMessage, detail::Page::ControlWorld);
}

// The view can outlive the control while a document taken from it is still held.
void WebBrowser::Impl::disconnect_engine_signals()
{
    WebKitWebView* web_view = view();
    WebKitUserContentManager* content = webkit_web_view_get_user_content_manager(web_view);
    webkit_user_content_manager_unregister_script_message_handler_in_world(content, NavigateMessage, detail::Page::ControlWorld);
    g_signal_handlers_disconnect_by_data(content, this);
    g_signal_handlers_disconnect_by_data(webkit_web_view_get_context(web_view), this);
    g_signal_handlers_disconnect_by_data(web_view, this);
}

void WebBrowser::Impl::on_load_changed(WebKitWebView* web_view, WebKitLoadEvent event, gpointer self)
{
    auto& impl = *static_cast<Impl*>(self);
    switch (event) {
    case WEBKIT_LOAD_STARTED:
        // Only a load's start is word from the page now: the page's earlier load events may still
        // be on their way when it has since stopped running anything (its commit, then a script
        // stuck in a loop).
        impl.hung_process->showed_life();
        impl.showing_error_page = impl.error_page_next;
        impl.error_page_next = false;
        if (impl.owner->DownloadBegin)
            impl.owner->DownloadBegin();
        break;
    case WEBKIT_LOAD_REDIRECTED:
        impl.asked_load.redirected(text_or_empty(webkit_web_view_get_uri(web_view)));
        break;
    case WEBKIT_LOAD_COMMITTED:
        impl.asked_load.committed();
        impl.fresh_view = false;
        impl.page->document_committed();
        if (!impl.showing_stopped_page)
            impl.page_address = text_or_empty(webkit_web_view_get_uri(web_view));
        break;
    case WEBKIT_LOAD_FINISHED:
        // Comes after a failed load as well.
        if (impl.owner->DownloadComplete)
            impl.owner->DownloadComplete();
        break;
    }
}

// WebKit's own error page is the answer; DownloadComplete follows from the finished load. When the
// failed load is older than the one the control was last asked for, the view is on its way to that
// one, and the error page, a load of its own, would take its place: none is shown.
gboolean WebBrowser::Impl::on_load_failed(WebKitWebView*, WebKitLoadEvent, gchar* failing_uri, GError*, gpointer self)
{
    auto& impl = *static_cast<Impl*>(self);
    impl.error_page_next = impl.asked_load.failure_is_current(text_or_empty(failing_uri));
    return !impl.error_page_next;
}

// A certificate problem is never overridden, silent or not: the load fails and WebKit shows its
// error page, which asks nothing.
gboolean WebBrowser::Impl::on_load_failed_with_tls_errors(WebKitWebView*, gchar*, GTlsCertificate*,
                                                          GTlsCertificateFlags, gpointer)
{
    return FALSE;
}

// The request goes to the events, and then, unless cancelled or processed, to a window of the
// program's own made from this view.
GtkWidget* WebBrowser::Impl::on_create(WebKitWebView*, WebKitNavigationAction* action, gpointer self)
{
    auto& impl = *static_cast<Impl*>(self);
    impl.hung_process->showed_life();
    WebKitURIRequest* request = webkit_navigation_action_get_request(action);
    return impl.raise_new_window(text_or_empty(webkit_uri_request_get_uri(request)),
                                 text_or_empty(webkit_navigation_action_get_frame_name(action)));
}

// The engine does not give the body or headers of the request that asked for the window; they are
// passed on empty, as are the flags. The window left to the control gets the request itself.
GtkWidget* WebBrowser::Impl::raise_new_window(const std::string& url, const std::string& frame_name)
{
    bool cancel = false;
    if (owner->NewWindow2)
        owner->NewWindow2(cancel);
    if (cancel)
        return nullptr;
    bool processed = false;
    if (old_style_events.NewWindow)
        old_style_events.NewWindow(url, 0, frame_name, "", "", processed);
    if (processed)
        return nullptr;
    return GTK_WIDGET(detail::open_popup_window(view(), url));
}

// A page that asks for a dialog is running.
gboolean WebBrowser::Impl::on_script_dialog(WebKitWebView*, WebKitScriptDialog*, gpointer self)
{
    static_cast<Impl*>(self)->hung_process->showed_life();
    return FALSE;
}

gboolean WebBrowser::Impl::on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                                            WebKitPolicyDecisionType type, gpointer self)
{
    // The server has answered this view's page. Its document starts only once this decision is
    // made, so what the handler of NewDocument asks to run at document start reaches the page's
    // process before the document does.
    if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE &&
        webkit_response_policy_decision_is_main_frame_main_resource(WEBKIT_RESPONSE_POLICY_DECISION(decision))) {
        auto& impl = *static_cast<Impl*>(self);
        WebKitURIResponse* response = webkit_response_policy_decision_get_response(WEBKIT_RESPONSE_POLICY_DECISION(decision));
        impl.announced_document = text_or_empty(webkit_uri_response_get_uri(response));
        if (impl.owner->NewDocument)
            impl.owner->NewDocument(impl.announced_document);
    }
    switch (type) {
    case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION:
    case WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION:
        // WebKit's answer: the navigation goes on; a new window then comes to create.
        return FALSE;
    case WEBKIT_POLICY_DECISION_TYPE_RESPONSE:
        // The control saves no files: what it cannot show is dropped.
        if (!is_download(WEBKIT_RESPONSE_POLICY_DECISION(decision)))
            return FALSE;
        webkit_policy_decision_ignore(decision);
        return TRUE;
    }
    webkit_policy_decision_ignore(decision);
    return TRUE;
}

gboolean WebBrowser::Impl::on_permission_request(WebKitWebView*, WebKitPermissionRequest* request, gpointer self)
{
    if (!static_cast<Impl*>(self)->silent)
        return FALSE;
    webkit_permission_request_deny(request);
    return TRUE;
}

// The request goes on without credentials, so the server's own refusal page shows instead of
// a blank area that explains nothing.
gboolean WebBrowser::Impl::on_authenticate(WebKitWebView*, WebKitAuthenticationRequest* request, gpointer self)
{
    if (!static_cast<Impl*>(self)->silent)
        return FALSE;
    webkit_authentication_request_authenticate(request, nullptr);
    return TRUE;
}

gboolean WebBrowser::Impl::on_run_file_chooser(WebKitWebView*, WebKitFileChooserRequest* request, gpointer self)
{
    if (!static_cast<Impl*>(self)->silent)
        return FALSE;
    webkit_file_chooser_request_cancel(request);
    return TRUE;
}

// Handling the signal cancels the print operation before its dialog shows.
gboolean WebBrowser::Impl::on_print(WebKitWebView*, WebKitPrintOperation*, gpointer self)
{
    return static_cast<Impl*>(self)->silent ? TRUE : FALSE;
}

// WebKit paints a view's new frames into its window even where windows of controls stacked in
// front of it lie over it. A window of the X server's own lets the server clip the view to the
// stacking of the controls, which have windows of their own too.
void WebBrowser::Impl::on_realize(GtkWidget* view, gpointer)
{
    gdk_window_ensure_native(gtk_widget_get_window(view));
}

// One line on standard error says which page lost its web process and why, so that a restart in
// a long session can be told from the engine's own process changes. A process ended by the
// control itself, for a load the player asked for, is followed by that load.
void WebBrowser::Impl::on_web_process_terminated(WebKitWebView*, WebKitWebProcessTerminationReason reason,
                                                 gpointer self)
{
    auto& impl = *static_cast<Impl*>(self);
    const char* why = reason == WEBKIT_WEB_PROCESS_CRASHED                 ? "crashed"
                      : reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT ? "went past its memory limit"
                                                                           : "was ended by the program";
    g_message("the web process of %s %s", impl.owner->Name().c_str(), why);
    if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API && impl.hung_process->take_own_ending())
        return;
    if (!impl.shares_process) {
        impl.recover_from_stop();
        return;
    }
    if (impl.rejoin_source == 0)
        impl.rejoin_source = g_idle_add(&Impl::on_rejoin, self);
}

gboolean WebBrowser::Impl::on_rejoin(gpointer self)
{
    static_cast<Impl*>(self)->rejoin_first_view();
    return G_SOURCE_REMOVE;
}

// The engine gives every page that reloads after its process ended a new process of its own, so a
// view that shared the first view's process would keep one for itself from then on. It is made
// anew instead, related to the first view, once that one, which reloads at once, has its process
// back; the page then loads again in the new view.
void WebBrowser::Impl::rejoin_first_view()
{
    rejoin_source = 0;
    forget_document_start_scripts();
    page->leave();
    disconnect_engine_signals();
    make_view();
    fresh_view = true;
    recover_from_stop();
}

// The page is reloaded by itself, but not without end: past the budget, or when the message page
// itself stopped, the player gets a message in place of a blank area, and Refresh brings the page back.
void WebBrowser::Impl::recover_from_stop()
{
    if (showing_stopped_page || page_address.empty())
        return;
    if (reloads.take(detail::ReloadBudget::Clock::now())) {
        if (fresh_view)
            webkit_web_view_load_uri(view(), page_address.c_str());
        else
            webkit_web_view_reload(view());
        return;
    }
    showing_stopped_page = true;
    webkit_web_view_load_alternate_html(view(), detail::stopped_page_html(page_address).c_str(), page_address.c_str(),
                                        nullptr);
}

// The page may have changed its address in place since its document came (history.pushState).
bool WebBrowser::Impl::shows_top_document(const std::string& url) const
{
    const std::string address = without_fragment(url);
    if (address == "about:blank" && showing_error_page)
        return true;
    return address == without_fragment(page_address) ||
           address == without_fragment(text_or_empty(webkit_web_view_get_uri(page->view())));
}

bool WebBrowser::Impl::reports_own_document(JSCValue* report) const
{
    if (boolean_property(report, "top"))
        return shows_top_document(string_property(report, "url"));
    const std::string top_address = string_property(report, "topUrl");
    if (!top_address.empty())
        return shows_top_document(top_address);
    const std::string shown = text_or_empty(webkit_web_view_get_uri(page->view()));
    return !shown.empty() && string_property(report, "topOrigin") == origin_of(shown);
}

void WebBrowser::Impl::on_navigate_message(WebKitUserContentManager*, WebKitJavascriptResult* message, gpointer self)
{
    auto& impl = *static_cast<Impl*>(self);
    JSCValue* report = webkit_javascript_result_get_js_value(message);
    if (!jsc_value_is_object(report) || !impl.reports_own_document(report))
        return;
    const std::string address = string_property(report, "url");
    impl.hung_process->showed_life();
    if (impl.owner->NavigateComplete2)
        impl.owner->NavigateComplete2(address);
}

// The control saves no files, whatever started the download (a link with a download attribute).
void WebBrowser::Impl::on_download_started(WebKitWebContext*, WebKitDownload* download, gpointer self)
{
    if (webkit_download_get_web_view(download) == static_cast<Impl*>(self)->view())
        webkit_download_cancel(download);
}

WebBrowser::WebBrowser(forms::Container& parent, std::string name, const forms::DesignRect& design, int tab_index)
    : WebBrowser(parent, std::move(name), design, tab_index, std::make_unique<Impl>())
{
}

WebBrowser::WebBrowser(forms::Container& parent, std::string name, const forms::DesignRect& design, int tab_index,
                       std::unique_ptr<Impl> impl)
    : Control(parent, std::move(name), design, tab_index, *impl->widget), m_impl(std::move(impl))
{
    m_impl->owner = this;
}

// The view leaves the window with the control, even while a document taken from it keeps it
// alive. It is taken out through the C call: gtkmm's Container::remove hands a managed widget
// back as if new, floating with a reference of its own for the next container, and the view
// would never be freed.
WebBrowser::~WebBrowser()
{
    if (m_impl->make_view_source != 0)
        g_source_remove(m_impl->make_view_source);
    if (!m_impl->page)
        return;
    if (m_impl->rejoin_source != 0)
        g_source_remove(m_impl->rejoin_source);
    m_impl->forget_document_start_scripts();
    m_impl->page->leave();
    m_impl->disconnect_engine_signals();
    GtkWidget* view = GTK_WIDGET(m_impl->view());
    if (GtkWidget* parent = gtk_widget_get_parent(view))
        gtk_container_remove(GTK_CONTAINER(parent), view);
}

void WebBrowser::Navigate(const std::string& url)
{
    m_impl->showing_stopped_page = false;
    WebKitWebView* view = m_impl->view();
    m_impl->hung_process->load([view, url] { webkit_web_view_load_uri(view, url.c_str()); });
    // WebKit's own spelling of the address, which its load events use.
    m_impl->asked_load.asked(LocationURL());
}

// A wheel's notch comes as a step up or down, or as a smooth scroll of one unit.
gboolean WebBrowser::Impl::on_scroll(GtkWidget*, GdkEventScroll* event, gpointer self)
{
    auto& impl = *static_cast<Impl*>(self);
    int delta = 0;
    if (event->direction == GDK_SCROLL_UP || (event->direction == GDK_SCROLL_SMOOTH && event->delta_y < 0))
        delta = 1;
    else if (event->direction == GDK_SCROLL_DOWN || (event->direction == GDK_SCROLL_SMOOTH && event->delta_y > 0))
        delta = -1;
    bool handled = false;
    if (delta != 0 && impl.owner->MouseWheel)
        impl.owner->MouseWheel(delta, forms::detail::shift_state(event->state), handled);
    return handled;
}

double WebBrowser::Zoom() const { return m_impl->page ? webkit_web_view_get_zoom_level(m_impl->page->view()) : 1.0; }
void WebBrowser::Zoom(double factor) { webkit_web_view_set_zoom_level(m_impl->view(), factor); }

void WebBrowser::Refresh()
{
    WebKitWebView* view = m_impl->view();
    if (m_impl->showing_stopped_page || m_impl->fresh_view) {
        m_impl->showing_stopped_page = false;
        const std::string address = m_impl->page_address;
        m_impl->hung_process->load([view, address] { webkit_web_view_load_uri(view, address.c_str()); });
    } else {
        // A new process has no page of its own to reload: it is sent to the page's address.
        const std::string address = LocationURL();
        m_impl->hung_process->load([view] { webkit_web_view_reload(view); },
                                  [view, address] { webkit_web_view_load_uri(view, address.c_str()); });
    }
    m_impl->asked_load.asked(LocationURL());
}

void WebBrowser::AddDocumentStartScript(const std::string& code)
{
    WebKitUserScript* script = webkit_user_script_new(only_at_address(m_impl->announced_document, code).c_str(),
                                                      WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(webkit_web_view_get_user_content_manager(m_impl->view()), script);
    m_impl->document_start_scripts.push_back(script);
}

void WebBrowser::ForgetDocumentStartScripts() { m_impl->forget_document_start_scripts(); }

void WebBrowser::Impl::forget_document_start_scripts()
{
    if (document_start_scripts.empty())
        return;
    WebKitUserContentManager* content = webkit_web_view_get_user_content_manager(view());
    for (WebKitUserScript* script : document_start_scripts) {
        webkit_user_content_manager_remove_script(content, script);
        webkit_user_script_unref(script);
    }
    document_start_scripts.clear();
}

void WebBrowser::Silent(bool value) { m_impl->silent = value; }
bool WebBrowser::Silent() const { return m_impl->silent; }

Document WebBrowser::document()
{
    if (!m_impl->page || !m_impl->page->has_document())
        return Document();
    return Document(m_impl->page, "document");
}

std::string WebBrowser::LocationURL() const
{
    return m_impl->page ? text_or_empty(webkit_web_view_get_uri(m_impl->page->view())) : "";
}

OldStyleEvents& WebBrowser::old_style_events() { return m_impl->old_style_events; }

}  // namespace web

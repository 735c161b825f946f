#include "platform/webbrowser/detail/Page.h"

#include "platform/webbrowser/Document.h"

#include <memory>

namespace web::detail {

namespace {

// What came back from one script. It lives on the heap until the engine's callback has run,
// which can be after the waiting caller gave up.
struct ScriptAnswer {
    bool arrived = false;
    bool failed = false;
    bool value_unsupported = false;
    std::string text;  // the value as text, or the error message
};

void on_script_finished(GObject* source, GAsyncResult* result, gpointer data)
{
    const std::unique_ptr<std::shared_ptr<ScriptAnswer>> holder(static_cast<std::shared_ptr<ScriptAnswer>*>(data));
    ScriptAnswer& answer = **holder;
    GError* error = nullptr;
    JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &error);
    answer.arrived = true;
    if (!value) {
        answer.failed = true;
        answer.value_unsupported = g_error_matches(error, WEBKIT_JAVASCRIPT_ERROR, WEBKIT_JAVASCRIPT_ERROR_INVALID_RESULT);
        answer.text = error->message;
        g_error_free(error);
        return;
    }
    if (!jsc_value_is_undefined(value) && !jsc_value_is_null(value)) {
        char* text = jsc_value_to_string(value);
        answer.text = text;
        g_free(text);
    }
    g_object_unref(value);
}

// Starts the script and runs the default main context until its answer comes. A busy page answers
// once it runs again. The wait also ends when the page's engine ends, which leaves the script
// unanswered, or when the control leaves the page.
ScriptAnswer run_script(WebKitWebView* view, const std::string& script, const char* world_name,
                        const unsigned& engine_ends, const unsigned& leaves)
{
    const unsigned ends_before = engine_ends;
    const unsigned leaves_before = leaves;
    auto answer = std::make_shared<ScriptAnswer>();
    webkit_web_view_evaluate_javascript(view, script.data(), static_cast<gssize>(script.size()), world_name, nullptr,
                                        nullptr, &on_script_finished, new std::shared_ptr<ScriptAnswer>(answer));
    while (!answer->arrived && engine_ends == ends_before && leaves == leaves_before)
        g_main_context_iteration(nullptr, TRUE);
    if (engine_ends != ends_before)
        throw DocumentError("the page's engine ended before it answered");
    if (!answer->arrived)
        throw DocumentError("the page was left before it answered");
    return *answer;
}

void on_engine_ended(WebKitWebView*, WebKitWebProcessTerminationReason, gpointer engine_ends)
{
    ++*static_cast<unsigned*>(engine_ends);
    g_main_context_wakeup(nullptr);
}

}  // namespace

Page::Page(ObjectRef<WebKitWebView> view) : m_view(std::move(view))
{
    g_signal_connect(m_view.get(), "web-process-terminated", G_CALLBACK(&on_engine_ended), &m_engine_ends);
}

Page::~Page() { g_signal_handlers_disconnect_by_data(m_view.get(), &m_engine_ends); }

void Page::leave()
{
    ++m_leaves;
    g_main_context_wakeup(nullptr);
}

// A script whose last value cannot be brought over from the page (a function, an element) has
// still run, which is all that is asked here.
void Page::run_in_page_world(const std::string& code) const
{
    const ScriptAnswer answer = run_script(view(), code, nullptr, m_engine_ends, m_leaves);
    if (answer.failed && !answer.value_unsupported)
        throw DocumentError("the script failed: " + answer.text);
}

std::string Page::evaluate_in_control_world(const std::string& expression) const
{
    const ScriptAnswer answer = run_script(view(), expression, ControlWorld, m_engine_ends, m_leaves);
    if (answer.failed)
        throw DocumentError("the script failed: " + answer.text);
    return answer.text;
}

}  // namespace web::detail

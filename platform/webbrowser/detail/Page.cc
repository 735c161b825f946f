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

gboolean on_deadline(gpointer passed)
{
    *static_cast<bool*>(passed) = true;
    return G_SOURCE_REMOVE;
}

// Starts the script and runs the default main context until its answer comes or the deadline
// passes; the deadline's own timer wakes the loop, so the wait always ends.
ScriptAnswer run_script(WebKitWebView* view, const std::string& script, const char* world_name)
{
    const ObjectRef<GCancellable> cancellable(g_cancellable_new());
    auto answer = std::make_shared<ScriptAnswer>();
    webkit_web_view_evaluate_javascript(view, script.data(), static_cast<gssize>(script.size()), world_name, nullptr,
                                        cancellable.get(), &on_script_finished,
                                        new std::shared_ptr<ScriptAnswer>(answer));
    bool deadline_passed = false;
    const guint deadline = g_timeout_add(static_cast<guint>(Page::AnswerDeadline.count()), &on_deadline, &deadline_passed);
    while (!answer->arrived && !deadline_passed)
        g_main_context_iteration(nullptr, TRUE);
    if (!deadline_passed)
        g_source_remove(deadline);
    if (!answer->arrived) {
        g_cancellable_cancel(cancellable.get());
        throw DocumentError("the page gave no answer in time");
    }
    return *answer;
}

}  // namespace

Page::Page(ObjectRef<WebKitWebView> view) : m_view(std::move(view)) {}

// A script whose last value cannot be brought over from the page (a function, an element) has
// still run, which is all that is asked here.
void Page::run_in_page_world(const std::string& code) const
{
    const ScriptAnswer answer = run_script(view(), code, nullptr);
    if (answer.failed && !answer.value_unsupported)
        throw DocumentError("the script failed: " + answer.text);
}

std::string Page::evaluate_in_control_world(const std::string& expression) const
{
    const ScriptAnswer answer = run_script(view(), expression, ControlWorld);
    if (answer.failed)
        throw DocumentError("the script failed: " + answer.text);
    return answer.text;
}

}  // namespace web::detail

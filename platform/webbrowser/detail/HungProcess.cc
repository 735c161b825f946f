#include "platform/webbrowser/detail/HungProcess.h"

#include "platform/webbrowser/detail/Page.h"

#include <utility>

namespace web::detail {

// One load being watched. It lives on until the probe's answer has come, which can be after the
// watch ended.
struct HungProcess::Watch {
    HungProcess* owner;  // there while the deadline is
    std::function<void()> again;
    unsigned deadline = 0;
    bool ended = false;

    void end()
    {
        if (ended)
            return;
        ended = true;
        g_source_remove(deadline);
    }
};

namespace {

// Only the page's own answer counts: WebKit refuses a script at once, without asking the page, while
// a load is setting out. A page that moves on to a new process says so by its load events.
void on_probe_answered(GObject* source, GAsyncResult* result, gpointer data)
{
    const std::unique_ptr<std::shared_ptr<HungProcess::Watch>> watch(
        static_cast<std::shared_ptr<HungProcess::Watch>*>(data));
    GError* error = nullptr;
    JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &error);
    if (!value) {
        g_error_free(error);
        return;
    }
    g_object_unref(value);
    (*watch)->end();
}

}  // namespace

HungProcess::HungProcess(WebKitWebView* view) : m_view(view) {}

HungProcess::~HungProcess()
{
    if (m_watch)
        m_watch->end();
}

void HungProcess::load(const std::function<void()>& start, std::function<void()> again)
{
    start();
    if (m_watch && !m_watch->ended) {
        m_watch->again = std::move(again);
        return;
    }
    m_watch = std::make_shared<Watch>(Watch{this, std::move(again)});
    m_watch->deadline = g_timeout_add(static_cast<unsigned>(Deadline.count()), &HungProcess::on_deadline, m_watch.get());
    webkit_web_view_evaluate_javascript(m_view, "0", -1, Page::ControlWorld, nullptr, nullptr, &on_probe_answered,
                                        new std::shared_ptr<Watch>(m_watch));
}

void HungProcess::showed_life()
{
    if (m_watch)
        m_watch->end();
}

bool HungProcess::take_own_ending() { return std::exchange(m_ended_one, false); }

// The ended process's page is not reloaded by itself: the player's load comes in its place.
int HungProcess::on_deadline(void* data)
{
    auto& watch = *static_cast<Watch*>(data);
    watch.ended = true;
    watch.owner->m_ended_one = true;
    webkit_web_view_terminate_web_process(watch.owner->m_view);
    watch.again();
    return G_SOURCE_REMOVE;
}

}  // namespace web::detail

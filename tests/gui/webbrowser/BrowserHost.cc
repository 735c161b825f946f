/*
 * Waits by iterating the default GLib main context on the calling thread, testing the condition
 * before the first iteration and after each one.
 */
#include "tests/gui/webbrowser/BrowserHost.h"

#include <glib.h>

namespace webbrowser_testing {

namespace {

gboolean on_tick(gpointer) { return G_SOURCE_CONTINUE; }

}  // namespace

bool run_until(const std::function<bool()>& condition, std::chrono::milliseconds deadline)
{
    const auto end = std::chrono::steady_clock::now() + deadline;
    const guint tick = g_timeout_add(10, &on_tick, nullptr);
    bool held = condition();
    while (!held && std::chrono::steady_clock::now() < end) {
        // This call blocks until some source is ready; the 10 ms tick bounds that, so the deadline
        // gets checked.
        g_main_context_iteration(nullptr, TRUE);
        held = condition();
    }
    g_source_remove(tick);
    return held;
}

}  // namespace webbrowser_testing

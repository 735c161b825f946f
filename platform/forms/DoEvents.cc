#include "platform/forms/DoEvents.h"

#include <glib.h>

namespace forms {

namespace {

// A source that is ready again each time it runs would keep events pending for ever; the bound
// makes every pass return.
constexpr int max_dispatches_per_pass = 10000;

}  // namespace

void DoEvents()
{
    for (int dispatches = 0; dispatches < max_dispatches_per_pass && g_main_context_pending(nullptr); ++dispatches)
        g_main_context_iteration(nullptr, FALSE);
}

}  // namespace forms

/*
 * Ties a GLib source to the lifetime of an object, and reads the wall clock as a time of day.
 */
#include "tests/support/Timing.h"

#include <ctime>

namespace test_support {

// GLib holds the bare this pointer until the source fires or is removed, so the object must stay
// at its address.
ScheduledAction::ScheduledAction(unsigned delay_ms, std::function<void()> action)
    : m_action(std::move(action)),
      m_source(delay_ms == 0 ? g_idle_add(&ScheduledAction::fire, this)
                             : g_timeout_add(delay_ms, &ScheduledAction::fire, this))
{
}

ScheduledAction::~ScheduledAction()
{
    // Zero means that fire has run and GLib drops the source itself; its id must not be removed a
    // second time.
    if (m_source != 0)
        g_source_remove(m_source);
}

gboolean ScheduledAction::fire(gpointer self)
{
    auto& scheduled = *static_cast<ScheduledAction*>(self);
    scheduled.m_source = 0;
    scheduled.m_ran = true;
    if (scheduled.m_action)
        scheduled.m_action();
    return G_SOURCE_REMOVE;
}

double seconds_since_local_midnight()
{
    const auto now = std::chrono::system_clock::now();
    const std::time_t whole_seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&whole_seconds, &local);
    const auto fraction = now - std::chrono::system_clock::from_time_t(whole_seconds);
    // At 01:02:03.5 this gives 3600 + 120 + 3 + 0.5 = 3723.5.
    return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec +
           std::chrono::duration<double>(fraction).count();
}

}  // namespace test_support

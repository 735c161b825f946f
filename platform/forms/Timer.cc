/*
 * Runs TimerEvent from a repeating main-loop source whose id, zero while stopped, is the whole
 * enabled state.
 */
#include "platform/forms/Timer.h"

#include <glib.h>

namespace forms {

Timer::Timer(int interval_ms, bool enabled) : m_interval(interval_ms) { Enabled(enabled); }

void Timer::Enabled(bool value)
{
    // The old source goes first, so enabling a running timer restarts its interval.
    if (m_source != 0)
        g_source_remove(m_source);
    m_source = value ? g_timeout_add(static_cast<guint>(m_interval), &Timer::on_tick, this) : 0;
}

Timer::~Timer()
{
    if (m_source != 0)
        g_source_remove(m_source);
}

int Timer::on_tick(void* self)
{
    auto* timer = static_cast<Timer*>(self);
    if (timer->TimerEvent)
        timer->TimerEvent();
    return G_SOURCE_CONTINUE;
}

}  // namespace forms

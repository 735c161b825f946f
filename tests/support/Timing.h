#pragma once
#include <glib.h>

#include <chrono>
#include <cstdint>
#include <functional>

namespace test_support {

// Measures the time since it was made, on the steady clock.
class Stopwatch {
public:
    std::int64_t elapsed_ms() const
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - m_start)
            .count();
    }

private:
    std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
};

// Runs an action once on the default main context: at the next idle moment (delay 0) or after a
// delay. A source that has not run by the end of the object's scope is removed.
class ScheduledAction {
public:
    explicit ScheduledAction(unsigned delay_ms, std::function<void()> action = {});
    ScheduledAction(const ScheduledAction&) = delete;
    ScheduledAction& operator=(const ScheduledAction&) = delete;
    ~ScheduledAction();

    bool ran() const { return m_ran; }

private:
    static gboolean fire(gpointer self);

    std::function<void()> m_action;
    unsigned m_source;
    bool m_ran = false;
};

// The local time of day now, in seconds with their fraction.
double seconds_since_local_midnight();

}  // namespace test_support

#pragma once
#include <functional>

namespace forms {

// A timer that raises Timer every Interval milliseconds on the GUI thread while Enabled.
class Timer {
public:
    explicit Timer(int interval_ms, bool enabled = true);
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;
    ~Timer();

    int Interval() const { return m_interval; }
    bool Enabled() const { return m_source != 0; }
    // Starts or stops the timer; started, the next Timer comes a whole Interval later.
    void Enabled(bool value);

    std::function<void()> TimerEvent;

private:
    static int on_tick(void* self);
    int m_interval;
    unsigned m_source = 0;
};

}  // namespace forms

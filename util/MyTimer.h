#pragma once
#include "platform/win32/Types.h"

#include <cstdint>

// Waits a number of milliseconds on a waitable timer while window messages keep being processed.
class MyTimer {
public:
    MyTimer() = default;
    MyTimer(const MyTimer&) = delete;
    MyTimer& operator=(const MyTimer&) = delete;
    // Closes a handle that a wait left open.
    ~MyTimer();

    void Wait(std::int32_t milliseconds);
    // The same operation under a second name.
    void Wait_Pub(std::int32_t milliseconds);

    // The timer in use; 0 when none is open.
    win32::HANDLE TimerHandle() const { return m_timer_handle; }

private:
    win32::HANDLE m_timer_handle = 0;
};

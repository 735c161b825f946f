#include "util/MyTimer.h"

#include "platform/forms/App.h"
#include "platform/forms/DoEvents.h"
#include "platform/win32/WaitableTimer.h"

#include <string>

namespace {

constexpr std::int64_t units_per_millisecond = 10000;  // 100-ns units

// The name's last part is a time formatted as minutes and seconds ("NNSS"), but the time given to
// the format is always empty, and an empty time formats as "0000". So the name is the same for
// every wait.
std::string empty_time_as_minutes_seconds()
{
    return "0000";
}

std::string timer_name()
{
    return forms::App::EXEName() + "Timer" + empty_time_as_minutes_seconds();
}

}  // namespace

MyTimer::~MyTimer()
{
    if (m_timer_handle != 0)
        win32::CloseHandle(m_timer_handle);
}

void MyTimer::Wait(std::int32_t milliseconds)
{
    const std::string name = timer_name();
    m_timer_handle = win32::CreateWaitableTimerA(nullptr, true, name.c_str());
    if (win32::GetLastError() != win32::ERROR_ALREADY_EXISTS) {
        const std::int64_t one_unit_from_now = -1;
        win32::SetWaitableTimer(m_timer_handle, &one_unit_from_now, 0, nullptr, nullptr, false);
    }
    const std::int64_t due_time = -(static_cast<std::int64_t>(milliseconds) * units_per_millisecond);
    win32::SetWaitableTimer(m_timer_handle, &due_time, 0, nullptr, nullptr, false);

    // A wait call that fails would fail again at once, so the failure ends the wait, after its pass
    // of message processing, instead of spinning. A timer that could not be created (handle 0)
    // ends it the same way: its arming calls fail and its first wait call fails.
    win32::DWORD result = win32::WAIT_FAILED;
    do {
        result = win32::MsgWaitForMultipleObjects(1, &m_timer_handle, false, win32::INFINITE,
                                                  win32::QS_ALLINPUT_255);
        forms::DoEvents();
    } while (result != win32::WAIT_OBJECT_0 && result != win32::WAIT_FAILED);

    win32::CloseHandle(m_timer_handle);
    m_timer_handle = 0;
}

void MyTimer::Wait_Pub(std::int32_t milliseconds)
{
    Wait(milliseconds);
}

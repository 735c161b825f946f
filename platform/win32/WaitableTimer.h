#pragma once
#include "platform/win32/Types.h"

namespace win32 {

// Waitable timers on kernel timers (timerfd). A name is private to this running copy of the
// program: a second create with the name of a timer that is still open returns a new handle to
// the same timer and sets the last error to ERROR_ALREADY_EXISTS; the timer ends when its last
// handle closes. These calls belong to the GUI thread, the one that runs the default main context.
// security_attributes is not used: the timer never leaves this process.
HANDLE CreateWaitableTimerA(const void* security_attributes, BOOL manual_reset, const char* name);
// due_time: 100-ns units, negative for a time relative to now, positive for an absolute time in
// 100-ns units since 1601-01-01 UTC (0 is long past: the timer is signalled at once). Arming clears
// the signal. Only one-shot timers without a completion routine are supported (period 0, routine
// null); anything else fails with ERROR_NOT_SUPPORTED. resume true succeeds, as the timer cannot
// wake a sleeping machine here, with the last error ERROR_NOT_SUPPORTED.
BOOL SetWaitableTimer(HANDLE timer, const std::int64_t* due_time, LONG period, void* completion_routine,
                      void* routine_argument, BOOL resume);
// Sleeps until one of the handles is signalled (returns WAIT_OBJECT_0 + its index) or an event of
// the default main context arrives (returns WAIT_OBJECT_0 + count, after dispatching it). Every
// event of the main context counts as window input, so the wake mask is not examined. A manual-reset
// timer stays signalled until re-armed; an auto-reset one is reset by the wait that reports it.
// WAIT_FAILED for a bad handle (ERROR_INVALID_HANDLE), for wait_all or a finite time-out
// (ERROR_INVALID_PARAMETER: only "any of them, no time-out" is supported).
DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL wait_all, DWORD milliseconds,
                                DWORD wake_mask);
BOOL CloseHandle(HANDLE handle);
// The calling thread's code of its last call above.
DWORD GetLastError();

}  // namespace win32

#include "platform/win32/WaitableTimer.h"

#include <glib-unix.h>
#include <glib.h>

#include <sys/timerfd.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace win32 {

namespace {

// The 100-ns count of 1970-01-01 UTC from 1601-01-01 UTC.
constexpr std::int64_t unix_epoch_in_units = 116444736000000000;
constexpr std::uint64_t units_per_second = 10000000;
constexpr std::uint64_t nanoseconds_per_unit = 100;

// One waitable timer. A relative due time runs on the monotonic clock; an absolute one on the wall
// clock, so that it follows changes of the system time. Each clock has its own timerfd, and only
// the one of the last arming is armed. The kernel counts expirations; `signalled` keeps them
// until the timer is armed again (manual reset) or a wait takes the signal (auto reset).
struct TimerObject {
    TimerObject(std::string timer_name, bool is_manual_reset, int monotonic_timer_fd, int realtime_timer_fd)
        : name(std::move(timer_name)),
          manual_reset(is_manual_reset),
          monotonic_fd(monotonic_timer_fd),
          realtime_fd(realtime_timer_fd)
    {
    }
    TimerObject(const TimerObject&) = delete;
    TimerObject& operator=(const TimerObject&) = delete;
    ~TimerObject()
    {
        close(monotonic_fd);
        close(realtime_fd);
    }

    const std::string name;
    const bool manual_reset;
    const int monotonic_fd;
    const int realtime_fd;
    bool signalled = false;
};

using TimerList = std::vector<std::shared_ptr<TimerObject>>;

// The open handles of this process. Handle values count up from 1 and are never reused, so a
// closed handle stays invalid.
std::map<HANDLE, std::shared_ptr<TimerObject>>& open_handles()
{
    static std::map<HANDLE, std::shared_ptr<TimerObject>> handles;
    return handles;
}

HANDLE new_handle_value()
{
    static HANDLE last_handle = 0;
    return ++last_handle;
}

thread_local DWORD t_last_error = ERROR_SUCCESS;

void set_last_error(DWORD code)
{
    t_last_error = code;
}

DWORD error_from_errno(int error)
{
    switch (error) {
    case EMFILE:
    case ENFILE:
        return ERROR_TOO_MANY_OPEN_FILES;
    case ENOMEM:
        return ERROR_NOT_ENOUGH_MEMORY;
    case EINVAL:
        return ERROR_INVALID_PARAMETER;
    default:
        return ERROR_GEN_FAILURE;
    }
}

std::shared_ptr<TimerObject> find_timer(HANDLE handle)
{
    auto found = open_handles().find(handle);
    return found == open_handles().end() ? nullptr : found->second;
}

std::shared_ptr<TimerObject> find_timer_named(const std::string& name)
{
    for (const auto& [handle, timer] : open_handles()) {
        if (timer->name == name)
            return timer;
    }
    return nullptr;
}

// Null when a timerfd cannot be created; errno tells why.
std::shared_ptr<TimerObject> make_timer(const std::string& name, bool manual_reset)
{
    const int monotonic_fd = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (monotonic_fd < 0)
        return nullptr;
    const int realtime_fd = timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (realtime_fd < 0) {
        const int create_error = errno;
        close(monotonic_fd);
        errno = create_error;
        return nullptr;
    }
    return std::make_shared<TimerObject>(name, manual_reset, monotonic_fd, realtime_fd);
}

timespec timespec_from_units(std::uint64_t units)
{
    timespec time{};
    time.tv_sec = static_cast<time_t>(units / units_per_second);
    time.tv_nsec = static_cast<long>(units % units_per_second * nanoseconds_per_unit);
    return time;
}

// A negative due time counts from now. Its magnitude is taken unsigned, so that the most negative
// value does not overflow.
timespec relative_timespec(std::int64_t due_time)
{
    return timespec_from_units(0 - static_cast<std::uint64_t>(due_time));
}

// A due time up to 1970 is long past; the earliest moment a wall-clock timer accepts fires it at
// once (a zero value would disarm it instead).
timespec absolute_timespec(std::int64_t due_time)
{
    if (due_time <= unix_epoch_in_units)
        return timespec{0, 1};
    return timespec_from_units(static_cast<std::uint64_t>(due_time - unix_epoch_in_units));
}

// Arms the clock the due time belongs to and disarms the other; setting a timerfd also clears the
// expirations it counted, and the signal goes with them.
bool arm(TimerObject& timer, std::int64_t due_time)
{
    const bool relative = due_time < 0;
    itimerspec armed{};
    armed.it_value = relative ? relative_timespec(due_time) : absolute_timespec(due_time);
    const itimerspec disarmed{};
    const int armed_fd = relative ? timer.monotonic_fd : timer.realtime_fd;
    const int other_fd = relative ? timer.realtime_fd : timer.monotonic_fd;
    if (timerfd_settime(other_fd, 0, &disarmed, nullptr) != 0)
        return false;
    if (timerfd_settime(armed_fd, relative ? 0 : TFD_TIMER_ABSTIME, &armed, nullptr) != 0)
        return false;
    timer.signalled = false;
    return true;
}

void collect_expirations(TimerObject& timer)
{
    for (const int fd : {timer.monotonic_fd, timer.realtime_fd}) {
        std::uint64_t expirations = 0;
        if (read(fd, &expirations, sizeof expirations) == sizeof expirations && expirations > 0)
            timer.signalled = true;
    }
}

// The index of the first signalled timer; an auto-reset timer gives its signal up to this wait.
std::optional<DWORD> take_signal(const TimerList& timers)
{
    for (DWORD index = 0; index < timers.size(); ++index) {
        TimerObject& timer = *timers[index];
        collect_expirations(timer);
        if (timer.signalled) {
            if (!timer.manual_reset)
                timer.signalled = false;
            return index;
        }
    }
    return std::nullopt;
}

// Reading the expirations here makes the timerfd quiet again, so a nested main loop that runs
// while this source is attached (a handler's own wait, a modal dialog) does not spin on it.
gboolean on_timer_fd_ready(gint, GIOCondition, gpointer timer)
{
    collect_expirations(*static_cast<TimerObject*>(timer));
    return G_SOURCE_CONTINUE;
}

// Sleeps in the default main context until one of the timers fires or some other event arrives;
// the iteration dispatches whatever woke it, window handlers included. `timers` keeps the timer
// objects, and so their descriptors, alive while the sources watch them, even if a handler closes
// the last handle.
void sleep_until_event(const TimerList& timers)
{
    std::vector<guint> sources;
    for (const auto& timer : timers) {
        sources.push_back(g_unix_fd_add(timer->monotonic_fd, G_IO_IN, on_timer_fd_ready, timer.get()));
        sources.push_back(g_unix_fd_add(timer->realtime_fd, G_IO_IN, on_timer_fd_ready, timer.get()));
    }
    // Adding and removing sources wakes the context up by itself. An iteration that dispatched
    // nothing was only such a wake-up: nothing happened, so the thread goes back to sleep.
    bool dispatched = false;
    while (!dispatched)
        dispatched = g_main_context_iteration(nullptr, TRUE);
    for (const guint source : sources)
        g_source_remove(source);
}

}  // namespace

HANDLE CreateWaitableTimerA(const void*, BOOL manual_reset, const char* name)
{
    const std::string timer_name = name ? name : "";
    std::shared_ptr<TimerObject> timer = timer_name.empty() ? nullptr : find_timer_named(timer_name);
    const DWORD result_code = timer ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS;
    if (!timer) {
        timer = make_timer(timer_name, manual_reset != 0);
        if (!timer) {
            set_last_error(error_from_errno(errno));
            return 0;
        }
    }
    const HANDLE handle = new_handle_value();
    open_handles().emplace(handle, std::move(timer));
    set_last_error(result_code);
    return handle;
}

BOOL SetWaitableTimer(HANDLE handle, const std::int64_t* due_time, LONG period, void* completion_routine,
                      void*, BOOL resume)
{
    if (!due_time) {
        set_last_error(ERROR_INVALID_PARAMETER);
        return false;
    }
    if (period != 0 || completion_routine) {
        set_last_error(ERROR_NOT_SUPPORTED);
        return false;
    }
    const std::shared_ptr<TimerObject> timer = find_timer(handle);
    if (!timer) {
        set_last_error(ERROR_INVALID_HANDLE);
        return false;
    }
    if (!arm(*timer, *due_time)) {
        set_last_error(error_from_errno(errno));
        return false;
    }
    set_last_error(resume ? ERROR_NOT_SUPPORTED : ERROR_SUCCESS);
    return true;
}

DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL wait_all, DWORD milliseconds, DWORD)
{
    if (wait_all || milliseconds != INFINITE || (count > 0 && !handles)) {
        set_last_error(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    TimerList timers;
    for (DWORD index = 0; index < count; ++index) {
        std::shared_ptr<TimerObject> timer = find_timer(handles[index]);
        if (!timer) {
            set_last_error(ERROR_INVALID_HANDLE);
            return WAIT_FAILED;
        }
        timers.push_back(std::move(timer));
    }
    std::optional<DWORD> signalled = take_signal(timers);
    if (!signalled) {
        sleep_until_event(timers);
        signalled = take_signal(timers);
    }
    set_last_error(ERROR_SUCCESS);
    return WAIT_OBJECT_0 + signalled.value_or(count);
}

BOOL CloseHandle(HANDLE handle)
{
    if (open_handles().erase(handle) == 0) {
        set_last_error(ERROR_INVALID_HANDLE);
        return false;
    }
    set_last_error(ERROR_SUCCESS);
    return true;
}

DWORD GetLastError()
{
    return t_last_error;
}

}  // namespace win32

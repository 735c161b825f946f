/*
 * Exercises waitable timer handles, the wait that also ends on input, and DoEvents, with GLib
 * sources as the input. A timer test creates a handle, arms it with a relative or absolute due
 * time, then either blocks until a signal or asks for the state at once with input already
 * pending. The waits that succeed have no time-out, so a scheduled action has to end the ones no
 * timer would end soon. Error codes are read directly after the call they belong to, before
 * another call can replace them.
 */
#include "platform/forms/DoEvents.h"
#include "platform/win32/WaitableTimer.h"
#include "tests/support/Descriptors.h"
#include "tests/support/Timing.h"

#include <gtest/gtest.h>

#include <glib.h>

#include <chrono>
#include <cstdint>
#include <ctime>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using win32::HANDLE;

// Due times count in 100 ns units, so 300 ms is 3,000,000 units.
constexpr std::int64_t units_per_millisecond = 10000;
// The distance from the start of 1601, where absolute due times begin, to the start of 1970, where
// the system clock begins: 11,644,473,600 seconds of 10,000,000 units.
constexpr std::int64_t unix_epoch_in_units = 116444736000000000;

using test_support::NoFreeDescriptors;
using test_support::open_descriptor_count;
using test_support::ScheduledAction;
using test_support::Stopwatch;

// A timer handle for one test, closed at its end.
class TestTimer {
public:
    explicit TestTimer(const char* name, bool manual_reset = true)
        : handle(win32::CreateWaitableTimerA(nullptr, manual_reset, name)),
          create_error(win32::GetLastError())
    {
    }
    // A copy would close the same handle a second time.
    TestTimer(const TestTimer&) = delete;
    TestTimer& operator=(const TestTimer&) = delete;
    ~TestTimer() { win32::CloseHandle(handle); }

    // A negative due time is relative to now; zero or a positive one is an absolute time. The zero
    // period makes the timer fire once.
    bool arm(std::int64_t due_time) const
    {
        return win32::SetWaitableTimer(handle, &due_time, 0, nullptr, nullptr, false) != 0;
    }

    const HANDLE handle;
    // Must stay declared after handle: members are initialised in declaration order, and the error
    // has to be read after the create call that sets it.
    const win32::DWORD create_error;
};

// Returns the index of a signalled handle, the number of handles when input ended the wait, or
// WAIT_FAILED.
win32::DWORD wait_any(const std::vector<HANDLE>& handles)
{
    return win32::MsgWaitForMultipleObjects(static_cast<win32::DWORD>(handles.size()), handles.data(), false,
                                            win32::INFINITE, win32::QS_ALLINPUT_255);
}

// Waits until one of the handles is signalled and returns its index and the time it took, or
// nothing when the deadline comes first.
struct Signal {
    win32::DWORD index;
    // Counted from the call to wait_for_signal, so time spent arming the timer beforehand is not
    // included.
    std::int64_t elapsed_ms;
};
// The wait itself cannot time out. The deadline is input that wakes it, and the loop condition
// then sees that it ran. Other input only leads to another pass, and the limit of 1000 passes ends
// the loop if input never stops arriving.
std::optional<Signal> wait_for_signal(const std::vector<HANDLE>& handles, unsigned deadline_ms = 3000)
{
    Stopwatch clock;
    ScheduledAction deadline(deadline_ms);
    for (int pass = 0; pass < 1000 && !deadline.ran(); ++pass) {
        const win32::DWORD result = wait_any(handles);
        // With two handles, 0 and 1 are signals and 2 means input. WAIT_FAILED is larger than any
        // index, so it passes on to the next check.
        if (result < handles.size())
            return Signal{result, clock.elapsed_ms()};
        if (result == win32::WAIT_FAILED)
            return std::nullopt;
    }
    return std::nullopt;
}

// The answer of one wait while an idle handler is pending: WAIT_OBJECT_0 when the timer is
// signalled, 1 when it is not (the idle handler is the input).
win32::DWORD wait_with_input_pending(HANDLE handle)
{
    // Has to be pending before the wait starts, or an unsignalled timer would block it. The wait
    // reports a signalled handle ahead of the input, which is what makes the answer tell the two
    // states apart.
    ScheduledAction input(0);
    return wait_any({handle});
}

std::int64_t now_as_filetime()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    // Whole seconds become 10,000,000 units each and nanoseconds are divided by 100. One second
    // after the start of 1970 gives 116444736010000000.
    return unix_epoch_in_units + std::int64_t(now.tv_sec) * 10000000 + now.tv_nsec / 100;
}

TEST(WaitableTimerNames, UnnamedTimersAreSeparate)
{
    TestTimer first(nullptr);
    TestTimer second(nullptr);
    ASSERT_NE(first.handle, 0);
    ASSERT_NE(second.handle, 0);
    EXPECT_NE(first.handle, second.handle);
    EXPECT_EQ(first.create_error, win32::ERROR_SUCCESS);
    EXPECT_EQ(second.create_error, win32::ERROR_SUCCESS);

    ASSERT_TRUE(first.arm(-1));
    // Ten seconds ahead, far beyond the test's length, so a signal seen on the second timer could
    // only have leaked from the first.
    ASSERT_TRUE(second.arm(-10000 * units_per_millisecond));
    ASSERT_TRUE(wait_for_signal({first.handle}));
    EXPECT_EQ(wait_with_input_pending(second.handle), 1u);
}

// Opening an existing name still yields a usable handle with its own number; only the error code
// tells the caller it was not the creator. MyTimer::Wait branches on that code.
TEST(WaitableTimerNames, SecondCreateOfAnOpenNameSharesTheTimer)
{
    TestTimer first("shared-name");
    TestTimer second("shared-name");
    ASSERT_NE(second.handle, 0);
    EXPECT_NE(first.handle, second.handle);
    EXPECT_EQ(first.create_error, win32::ERROR_SUCCESS);
    EXPECT_EQ(second.create_error, win32::ERROR_ALREADY_EXISTS);

    ASSERT_TRUE(second.arm(-1));
    ASSERT_TRUE(wait_for_signal({first.handle}));
    // Arming through either handle clears the signal seen through the other.
    ASSERT_TRUE(first.arm(-10000 * units_per_millisecond));
    EXPECT_EQ(wait_with_input_pending(second.handle), 1u);
}

TEST(WaitableTimerNames, NameIsFreeAgainWhenItsLastHandleCloses)
{
    const HANDLE first = win32::CreateWaitableTimerA(nullptr, true, "closing-name");
    const HANDLE second = win32::CreateWaitableTimerA(nullptr, true, "closing-name");
    ASSERT_TRUE(win32::CloseHandle(first));
    {
        // The inner scope closes this third handle before the last check. Left open, it would keep
        // the name in use and the final create would report ERROR_ALREADY_EXISTS.
        TestTimer while_second_open("closing-name");
        EXPECT_EQ(while_second_open.create_error, win32::ERROR_ALREADY_EXISTS);
    }
    ASSERT_TRUE(win32::CloseHandle(second));
    TestTimer after_all_closed("closing-name");
    EXPECT_EQ(after_all_closed.create_error, win32::ERROR_SUCCESS);
}

TEST(WaitableTimerNames, DifferentNamesAreSeparate)
{
    TestTimer first("name-a");
    TestTimer second("name-b");
    EXPECT_EQ(second.create_error, win32::ERROR_SUCCESS);
    ASSERT_TRUE(first.arm(-1));
    ASSERT_TRUE(wait_for_signal({first.handle}));
    EXPECT_EQ(wait_with_input_pending(second.handle), 1u);
}

TEST(WaitableTimerNames, LastHandleClosedReleasesTheKernelTimers)
{
    const std::ptrdiff_t before = open_descriptor_count();
    const HANDLE first = win32::CreateWaitableTimerA(nullptr, true, "released-name");
    const HANDLE second = win32::CreateWaitableTimerA(nullptr, true, "released-name");
    const std::ptrdiff_t while_open = open_descriptor_count();
    win32::CloseHandle(first);
    win32::CloseHandle(second);
    // Shows that open timers do hold descriptors; without it, the equality below would also pass
    // for timers that hold none.
    EXPECT_GT(while_open, before);
    EXPECT_EQ(open_descriptor_count(), before);
}

struct DueTimeCase {
    const char* name;
    // A function, so that an absolute time is worked out just before arming. Computed with the
    // table, it would already be partly used up by the waits of the earlier rows.
    std::function<std::int64_t()> due_time;
    std::int64_t min_ms;
    std::int64_t max_ms;
};

TEST(WaitableTimerDueTime, FiresAtItsTime)
{
    // The sign decides the meaning: 2000 ms as a positive number is two seconds after the start of
    // 1601, long past, so it fires at once. The row for 300 ms from now may measure a little less,
    // since the clock is read before the stopwatch starts.
    const DueTimeCase cases[] = {
        {"relative 300 ms", [] { return -300 * units_per_millisecond; }, 300, 450},
        {"relative one unit", [] { return std::int64_t(-1); }, 0, 50},
        {"absolute 300 ms from now", [] { return now_as_filetime() + 300 * units_per_millisecond; }, 290, 450},
        {"absolute a second ago", [] { return now_as_filetime() - 1000 * units_per_millisecond; }, 0, 50},
        {"absolute 0", [] { return std::int64_t(0); }, 0, 50},
        {"absolute 1601 plus 2 s", [] { return 2000 * units_per_millisecond; }, 0, 50},
        {"absolute 1970", [] { return unix_epoch_in_units; }, 0, 50},
    };
    for (const DueTimeCase& row : cases) {
        SCOPED_TRACE(row.name);
        TestTimer timer(nullptr);
        ASSERT_TRUE(timer.arm(row.due_time()));
        const std::optional<Signal> signal = wait_for_signal({timer.handle});
        ASSERT_TRUE(signal);
        EXPECT_GE(signal->elapsed_ms, row.min_ms);
        EXPECT_LE(signal->elapsed_ms, row.max_ms);
    }
}

// The ends of the range: the smallest value is the longest relative delay and cannot be negated in
// 64 bits, the largest is the most distant absolute time. Both must arm successfully and stay
// unsignalled.
TEST(WaitableTimerDueTime, FarFutureIsArmedAndDoesNotFire)
{
    TestTimer timer(nullptr);
    EXPECT_TRUE(timer.arm(std::numeric_limits<std::int64_t>::min()));
    EXPECT_EQ(wait_with_input_pending(timer.handle), 1u);
    EXPECT_TRUE(timer.arm(std::numeric_limits<std::int64_t>::max()));
    EXPECT_EQ(wait_with_input_pending(timer.handle), 1u);
}

TEST(WaitableTimerSignal, ManualResetStaysSignalledUntilArmedAgain)
{
    TestTimer timer("manual", true);
    ASSERT_TRUE(timer.arm(-1));
    ASSERT_TRUE(wait_for_signal({timer.handle}));
    // Asked twice, because a wait that consumed the signal would still answer correctly the first
    // time.
    EXPECT_EQ(wait_with_input_pending(timer.handle), win32::WAIT_OBJECT_0);
    EXPECT_EQ(wait_with_input_pending(timer.handle), win32::WAIT_OBJECT_0);
    ASSERT_TRUE(timer.arm(-10000 * units_per_millisecond));
    EXPECT_EQ(wait_with_input_pending(timer.handle), 1u);
}

// The wait inside wait_for_signal already consumes the signal, so the next one finds only the
// pending input and returns 1.
TEST(WaitableTimerSignal, AutoResetIsResetByTheWaitThatReportsIt)
{
    TestTimer timer("automatic", false);
    ASSERT_TRUE(timer.arm(-1));
    ASSERT_TRUE(wait_for_signal({timer.handle}));
    EXPECT_EQ(wait_with_input_pending(timer.handle), 1u);
}

// The timer that fires first is placed second, so an answer of 0 would show that the index does
// not follow the signalled handle.
TEST(WaitableTimerWait, ReturnsTheIndexOfTheSignalledHandle)
{
    TestTimer later(nullptr);
    TestTimer sooner(nullptr);
    ASSERT_TRUE(later.arm(-10000 * units_per_millisecond));
    ASSERT_TRUE(sooner.arm(-100 * units_per_millisecond));
    const std::optional<Signal> signal = wait_for_signal({later.handle, sooner.handle});
    ASSERT_TRUE(signal);
    EXPECT_EQ(signal->index, 1u);
}

TEST(WaitableTimerWait, SleepsUntilInputArrivesAndDispatchesIt)
{
    TestTimer first(nullptr);
    TestTimer second(nullptr);
    ASSERT_TRUE(first.arm(-10000 * units_per_millisecond));
    ASSERT_TRUE(second.arm(-10000 * units_per_millisecond));
    ScheduledAction input(200);
    Stopwatch clock;
    const win32::DWORD result = wait_any({first.handle, second.handle});
    // Neither timer is due for ten seconds, so the answer is the handle count, 2. DoEvents is not
    // called here, so the action can only have run inside the wait.
    EXPECT_EQ(result, 2u);
    EXPECT_TRUE(input.ran());
    EXPECT_GE(clock.elapsed_ms(), 190);
    EXPECT_LE(clock.elapsed_ms(), 400);
}

TEST(WaitableTimerWait, PendingInputEndsItWithoutBlocking)
{
    TestTimer timer(nullptr);
    ASSERT_TRUE(timer.arm(-10000 * units_per_millisecond));
    ScheduledAction input(0);
    Stopwatch clock;
    EXPECT_EQ(wait_any({timer.handle}), 1u);
    EXPECT_TRUE(input.ran());
    EXPECT_LE(clock.elapsed_ms(), 50);
}

TEST(WaitableTimerFailure, BadHandlesAreRefused)
{
    const HANDLE closed = win32::CreateWaitableTimerA(nullptr, true, nullptr);
    win32::CloseHandle(closed);
    // Created after the other handle was closed, so the "closed" row also relies on that number
    // not being handed out again straight away.
    TestTimer valid(nullptr);
    const struct {
        const char* name;
        HANDLE handle;
    } cases[] = {{"none", 0}, {"closed", closed}, {"never issued", HANDLE(1) << 40}, {"negative", -5}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // A valid due time, so the refusal can only come from the handle.
        const std::int64_t due_time = -1;
        EXPECT_FALSE(win32::SetWaitableTimer(row.handle, &due_time, 0, nullptr, nullptr, false));
        EXPECT_EQ(win32::GetLastError(), win32::ERROR_INVALID_HANDLE);
        EXPECT_EQ(wait_any({row.handle}), win32::WAIT_FAILED);
        EXPECT_EQ(win32::GetLastError(), win32::ERROR_INVALID_HANDLE);
        // One bad handle fails the whole wait, even when a valid one stands before it.
        EXPECT_EQ(wait_any({valid.handle, row.handle}), win32::WAIT_FAILED);
        EXPECT_FALSE(win32::CloseHandle(row.handle));
        EXPECT_EQ(win32::GetLastError(), win32::ERROR_INVALID_HANDLE);
    }
}

TEST(WaitableTimerFailure, UnsupportedArgumentsAreRefused)
{
    TestTimer timer(nullptr);
    const HANDLE handles[] = {timer.handle};
    const std::int64_t due_time = -1;
    // Only its address is used, as a completion routine that is not null.
    int routine = 0;
    const struct {
        const char* name;
        // Returns whether the call ended as the row expects, which lets the last row expect
        // success. That row also shows that a successful call can set an error code.
        std::function<bool()> call;
        win32::DWORD error;
    } cases[] = {
        {"wait for all",
         [&] { return win32::MsgWaitForMultipleObjects(1, handles, true, win32::INFINITE, 255) == win32::WAIT_FAILED; },
         win32::ERROR_INVALID_PARAMETER},
        {"finite time-out",
         [&] { return win32::MsgWaitForMultipleObjects(1, handles, false, 100, 255) == win32::WAIT_FAILED; },
         win32::ERROR_INVALID_PARAMETER},
        {"no handle array",
         [&] { return win32::MsgWaitForMultipleObjects(1, nullptr, false, win32::INFINITE, 255) == win32::WAIT_FAILED; },
         win32::ERROR_INVALID_PARAMETER},
        {"no due time",
         [&] { return !win32::SetWaitableTimer(timer.handle, nullptr, 0, nullptr, nullptr, false); },
         win32::ERROR_INVALID_PARAMETER},
        {"period", [&] { return !win32::SetWaitableTimer(timer.handle, &due_time, 100, nullptr, nullptr, false); },
         win32::ERROR_NOT_SUPPORTED},
        {"completion routine",
         [&] { return !win32::SetWaitableTimer(timer.handle, &due_time, 0, &routine, nullptr, false); },
         win32::ERROR_NOT_SUPPORTED},
        {"resume succeeds and says it cannot wake the machine",
         [&] { return win32::SetWaitableTimer(timer.handle, &due_time, 0, nullptr, nullptr, true) != 0; },
         win32::ERROR_NOT_SUPPORTED},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(row.call());
        EXPECT_EQ(win32::GetLastError(), row.error);
    }
}

TEST(WaitableTimerFailure, CreateWithoutFreeDescriptorsFails)
{
    // Starts at a value other than 0, so the check below proves that the failed create returned 0.
    HANDLE handle = -1;
    win32::DWORD error = 0;
    {
        NoFreeDescriptors no_descriptors;
        handle = win32::CreateWaitableTimerA(nullptr, true, "no-descriptors");
        error = win32::GetLastError();
    }
    EXPECT_EQ(handle, 0);
    EXPECT_EQ(error, win32::ERROR_TOO_MANY_OPEN_FILES);
    // Reuses the name of the failed create. ERROR_SUCCESS instead of ERROR_ALREADY_EXISTS shows
    // that the failure left no entry behind under that name.
    TestTimer afterwards("no-descriptors");
    EXPECT_NE(afterwards.handle, 0);
    EXPECT_EQ(afterwards.create_error, win32::ERROR_SUCCESS);
}

TEST(WaitableTimerFailure, LastErrorBelongsToEachThread)
{
    win32::CloseHandle(0);
    ASSERT_EQ(win32::GetLastError(), win32::ERROR_INVALID_HANDLE);
    // Preset to the first thread's error, so the check passes only if the new thread really read
    // ERROR_SUCCESS as its own starting value.
    win32::DWORD other_thread_error = win32::ERROR_INVALID_HANDLE;
    std::thread other([&] { other_thread_error = win32::GetLastError(); });
    other.join();
    EXPECT_EQ(other_thread_error, win32::ERROR_SUCCESS);
    EXPECT_EQ(win32::GetLastError(), win32::ERROR_INVALID_HANDLE);
}

TEST(DoEvents, RunsEveryPendingEventWithoutWaitingForLaterOnes)
{
    // Declared before the action whose handler assigns it, so it is destroyed after that action.
    // The event it holds is posted while DoEvents is already running and must still run in the
    // same call.
    std::unique_ptr<ScheduledAction> posted_from_handler;
    ScheduledAction first(0, [&] { posted_from_handler = std::make_unique<ScheduledAction>(0); });
    ScheduledAction second(0);
    ScheduledAction later(10000);
    Stopwatch clock;
    forms::DoEvents();
    EXPECT_TRUE(first.ran());
    EXPECT_TRUE(second.ran());
    ASSERT_TRUE(posted_from_handler);
    EXPECT_TRUE(posted_from_handler->ran());
    EXPECT_FALSE(later.ran());
    EXPECT_LE(clock.elapsed_ms(), 50);
}

// Returning G_SOURCE_CONTINUE keeps the idle source installed, so it is ready again after each
// run.
gboolean count_and_stay_ready(gpointer count)
{
    ++*static_cast<int*>(count);
    return G_SOURCE_CONTINUE;
}

// DoEvents has to limit its work rather than run until nothing is ready. MyTimer::Wait calls it
// after each wait, so an endless run there would keep the timer from being noticed.
TEST(DoEvents, SourceThatStaysReadyCannotHoldIt)
{
    int runs = 0;
    const guint source = g_idle_add(count_and_stay_ready, &runs);
    forms::DoEvents();
    // The source holds a pointer to the local counter, so it must be removed before the test
    // returns.
    g_source_remove(source);
    EXPECT_GT(runs, 0);
    EXPECT_LE(runs, 10000);
}

}  // namespace

#include "util/MyTimer.h"

#include "platform/forms/App.h"
#include "platform/win32/WaitableTimer.h"
#include "tests/support/Descriptors.h"
#include "tests/support/Timing.h"

#include <gtest/gtest.h>

#include <glib.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <ctime>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Values = std::vector<std::int64_t>;

using test_support::NoFreeDescriptors;
using test_support::open_descriptor_count;
using test_support::ScheduledAction;
using test_support::Stopwatch;

// Runs a body in a forked copy of this process, which reports a few numbers back through a pipe.
// A wait that goes wrong there cannot hold up the test: the child is killed at the deadline.
class ChildProcess {
public:
    explicit ChildProcess(const std::function<Values()>& body)
    {
        // The child must not have to create the main context's own descriptors itself.
        g_main_context_default();
        int pipe_fds[2];
        if (pipe2(pipe_fds, O_CLOEXEC) != 0)
            return;
        m_pid = fork();
        if (m_pid == 0) {
            close(pipe_fds[0]);
            std::string report;
            for (const std::int64_t value : body())
                report += std::to_string(value) + " ";
            const bool written = write(pipe_fds[1], report.data(), report.size()) == ssize_t(report.size());
            _exit(written ? 0 : 1);
        }
        close(pipe_fds[1]);
        m_read_fd = pipe_fds[0];
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        if (m_read_fd >= 0)
            close(m_read_fd);
    }

    // The child's numbers, or nothing when it did not end well by the deadline.
    std::optional<Values> result(std::chrono::milliseconds timeout)
    {
        if (m_pid <= 0 || m_read_fd < 0)
            return std::nullopt;
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        std::string report;
        bool ended = false;
        while (!ended && std::chrono::steady_clock::now() < deadline) {
            const auto remaining =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            pollfd readable{m_read_fd, POLLIN, 0};
            if (poll(&readable, 1, int(remaining.count()) + 1) <= 0)
                continue;
            char buffer[256];
            const ssize_t count = read(m_read_fd, buffer, sizeof buffer);
            if (count > 0)
                report.append(buffer, size_t(count));
            else
                ended = true;
        }
        if (!ended)
            return std::nullopt;
        int status = 0;
        waitpid(m_pid, &status, 0);
        m_pid = 0;
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            return std::nullopt;
        Values values;
        std::istringstream numbers(report);
        for (std::int64_t value = 0; numbers >> value;)
            values.push_back(value);
        return values;
    }

private:
    pid_t m_pid = -1;
    int m_read_fd = -1;
};

std::int64_t thread_cpu_ms()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return (std::int64_t(usage.ru_utime.tv_sec) + usage.ru_stime.tv_sec) * 1000 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000;
}

timespec monotonic_time_from_now(std::int64_t milliseconds)
{
    timespec moment{};
    clock_gettime(CLOCK_MONOTONIC, &moment);
    const std::int64_t nanoseconds = moment.tv_nsec + milliseconds * 1'000'000;
    moment.tv_sec += time_t(nanoseconds / 1'000'000'000);
    moment.tv_nsec = long(nanoseconds % 1'000'000'000);
    return moment;
}

std::string wait_timer_name()
{
    return forms::App::EXEName() + "Timer0000";
}

TEST(MyTimerWait, LastsItsTimeAndRunsHandlersPostedDuringIt)
{
    MyTimer timer;
    Stopwatch clock;
    std::int64_t handler_ran_at = -1;
    std::unique_ptr<ScheduledAction> posted_by_handler;
    ScheduledAction pending_at_start(0);
    ScheduledAction during_wait(500, [&] {
        handler_ran_at = clock.elapsed_ms();
        posted_by_handler = std::make_unique<ScheduledAction>(0);
    });

    timer.Wait(2000);

    const std::int64_t elapsed = clock.elapsed_ms();
    EXPECT_GE(elapsed, 1990);
    EXPECT_LE(elapsed, 2300);
    EXPECT_TRUE(pending_at_start.ran());
    EXPECT_GE(handler_ran_at, 500);
    EXPECT_LT(handler_ran_at, 1000);
    ASSERT_TRUE(posted_by_handler);
    EXPECT_TRUE(posted_by_handler->ran());
    EXPECT_EQ(timer.TimerHandle(), 0);
}

TEST(MyTimerWait, WaitPubTakesTheSameSteps)
{
    MyTimer timer;
    ScheduledAction pending_at_start(0);
    Stopwatch clock;
    timer.Wait_Pub(300);
    EXPECT_GE(clock.elapsed_ms(), 300);
    EXPECT_LE(clock.elapsed_ms(), 450);
    EXPECT_TRUE(pending_at_start.ran());
    EXPECT_EQ(timer.TimerHandle(), 0);
}

TEST(MyTimerWait, ZeroAndNegativeCountsEndAfterOnePass)
{
    // The main loop opens its own descriptors on first use; only what a wait leaves open counts.
    MyTimer().Wait(0);
    for (const std::int32_t milliseconds : {0, -1, -5000, std::numeric_limits<std::int32_t>::min()}) {
        SCOPED_TRACE(milliseconds);
        const std::ptrdiff_t descriptors_before = open_descriptor_count();
        MyTimer timer;
        ScheduledAction pending_at_start(0);
        Stopwatch clock;
        timer.Wait(milliseconds);
        EXPECT_LE(clock.elapsed_ms(), 100);
        EXPECT_TRUE(pending_at_start.ran());
        EXPECT_EQ(timer.TimerHandle(), 0);
        EXPECT_EQ(open_descriptor_count(), descriptors_before);
    }
}

TEST(MyTimerWait, ThreadSleepsWhileWaiting)
{
    MyTimer timer;
    const std::int64_t cpu_before = thread_cpu_ms();
    Stopwatch clock;
    timer.Wait(1000);
    EXPECT_GE(clock.elapsed_ms(), 990);
    EXPECT_LT(thread_cpu_ms() - cpu_before, 50);
}

// A wait started by a handler inside another wait opens the same timer and re-arms it: its due
// time applies to both, so the outer wait ends as soon as the inner one's handler has returned.
TEST(MyTimerWait, NestedWaitRearmsTheSharedTimer)
{
    MyTimer outer;
    MyTimer inner;
    Stopwatch clock;
    std::int64_t inner_started_at = -1;
    std::int64_t inner_ended_at = -1;
    ScheduledAction nested(500, [&] {
        inner_started_at = clock.elapsed_ms();
        inner.Wait(300);
        inner_ended_at = clock.elapsed_ms();
    });

    outer.Wait(2000);

    const std::int64_t outer_elapsed = clock.elapsed_ms();
    ASSERT_TRUE(nested.ran());
    EXPECT_GE(inner_ended_at - inner_started_at, 300);
    EXPECT_LE(inner_ended_at - inner_started_at, 450);
    EXPECT_GE(outer_elapsed, inner_ended_at);
    EXPECT_LE(outer_elapsed, 1100);
    EXPECT_EQ(inner.TimerHandle(), 0);
    EXPECT_EQ(outer.TimerHandle(), 0);
}

// Two copies of the program wait at overlapping times; each wait lasts its own time. Had they
// shared one timer, the first copy's wait would have ended at the second one's due time.
TEST(MyTimerWait, CopiesOfTheProgramKeepTheirOwnTime)
{
    // An open timer of the wait's name would be inherited by both children.
    {
        const win32::HANDLE probe = win32::CreateWaitableTimerA(nullptr, true, wait_timer_name().c_str());
        ASSERT_EQ(win32::GetLastError(), win32::ERROR_SUCCESS);
        win32::CloseHandle(probe);
    }
    // Both copies exist well before the first one starts waiting.
    const timespec first_start = monotonic_time_from_now(300);
    const timespec second_start = monotonic_time_from_now(500);
    const auto wait_from = [](timespec start, std::int32_t milliseconds) {
        return [start, milliseconds] {
            clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &start, nullptr);
            MyTimer timer;
            Stopwatch clock;
            timer.Wait(milliseconds);
            return Values{clock.elapsed_ms()};
        };
    };
    ChildProcess first(wait_from(first_start, 1500));
    ChildProcess second(wait_from(second_start, 500));

    const std::optional<Values> first_result = first.result(std::chrono::milliseconds(5000));
    const std::optional<Values> second_result = second.result(std::chrono::milliseconds(2000));
    ASSERT_TRUE(first_result && first_result->size() == 1);
    ASSERT_TRUE(second_result && second_result->size() == 1);
    EXPECT_GE(first_result->at(0), 1500);
    EXPECT_LE(first_result->at(0), 1700);
    EXPECT_GE(second_result->at(0), 500);
    EXPECT_LE(second_result->at(0), 700);
}

TEST(MyTimerFailure, TimerThatCannotBeCreatedEndsTheWaitAtOnce)
{
    ChildProcess child([] {
        ScheduledAction pending_at_start(0);
        NoFreeDescriptors no_descriptors;
        const win32::HANDLE probe = win32::CreateWaitableTimerA(nullptr, true, "probe");
        const win32::DWORD probe_error = win32::GetLastError();
        MyTimer timer;
        Stopwatch clock;
        timer.Wait(2000);
        return Values{probe, probe_error, clock.elapsed_ms(), pending_at_start.ran(), timer.TimerHandle()};
    });
    const std::optional<Values> result = child.result(std::chrono::milliseconds(3000));
    ASSERT_TRUE(result) << "the wait did not end";
    ASSERT_EQ(result->size(), 5u);
    EXPECT_EQ(result->at(0), 0) << "the create should have failed";
    EXPECT_EQ(result->at(1), win32::ERROR_TOO_MANY_OPEN_FILES);
    EXPECT_LE(result->at(2), 100);
    EXPECT_EQ(result->at(3), 1) << "one pass of message processing";
    EXPECT_EQ(result->at(4), 0);
}

// A handler closes the timer's handle in the middle of the wait, so the next wait call fails.
TEST(MyTimerFailure, FailingWaitCallEndsTheWaitAtOnce)
{
    ChildProcess child([] {
        MyTimer timer;
        Stopwatch clock;
        ScheduledAction close_timer(300, [&] { win32::CloseHandle(timer.TimerHandle()); });
        std::unique_ptr<ScheduledAction> posted_by_handler;
        ScheduledAction post_at_close(300, [&] { posted_by_handler = std::make_unique<ScheduledAction>(0); });
        timer.Wait(2000);
        return Values{clock.elapsed_ms(), close_timer.ran(), posted_by_handler && posted_by_handler->ran(),
                      timer.TimerHandle()};
    });
    const std::optional<Values> result = child.result(std::chrono::milliseconds(3000));
    ASSERT_TRUE(result) << "the wait did not end";
    ASSERT_EQ(result->size(), 4u);
    EXPECT_GE(result->at(0), 300);
    EXPECT_LE(result->at(0), 600);
    EXPECT_EQ(result->at(1), 1);
    EXPECT_EQ(result->at(2), 1);
    EXPECT_EQ(result->at(3), 0);
}

}  // namespace

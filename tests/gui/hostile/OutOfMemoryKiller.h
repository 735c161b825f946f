#pragma once
#include <atomic>
#include <cstddef>
#include <thread>

namespace hostile_testing {

// Stands in for the system's out-of-memory killer, which on a test machine would act only once a
// page had taken many gigabytes: while it lives, it kills with SIGKILL every web process of this
// program whose resident memory passes the bound. WebKit's own end of a process past its memory
// limit reaches the control the same way, as a web process that ended, but WebKit looks only every
// 30 s.
class OutOfMemoryKiller {
public:
    explicit OutOfMemoryKiller(std::size_t bound_bytes);
    OutOfMemoryKiller(const OutOfMemoryKiller&) = delete;
    OutOfMemoryKiller& operator=(const OutOfMemoryKiller&) = delete;
    ~OutOfMemoryKiller();

    std::size_t kills() const { return m_kills; }
    // The most resident memory seen in a web process, in bytes.
    std::size_t largest_seen() const { return m_largest; }

private:
    void watch();

    std::size_t m_bound;
    std::atomic<bool> m_stop{false};
    std::atomic<std::size_t> m_kills{0};
    std::atomic<std::size_t> m_largest{0};
    std::thread m_thread;
};

}  // namespace hostile_testing

#pragma once
#include <atomic>
#include <cstddef>
#include <thread>

namespace hostile_testing {

// While it lives, watches the resident memory of every web process of this program, on a thread
// of its own so that it keeps up however busy the GUI thread is.
class WebProcessMemory {
public:
    WebProcessMemory();
    WebProcessMemory(const WebProcessMemory&) = delete;
    WebProcessMemory& operator=(const WebProcessMemory&) = delete;
    ~WebProcessMemory();

    // The most resident memory seen in one web process, in bytes.
    std::size_t largest_seen() const { return m_largest; }

private:
    void watch();

    std::atomic<bool> m_stop{false};
    std::atomic<std::size_t> m_largest{0};
    std::thread m_thread;
};

}  // namespace hostile_testing

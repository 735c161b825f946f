#include "tests/gui/hostile/OutOfMemoryKiller.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <signal.h>
#include <unistd.h>

namespace hostile_testing {

namespace {

// The memory of the known processes is read often; the process list, which takes longer, less.
constexpr auto PollInterval = std::chrono::milliseconds(5);
constexpr int PollsPerListing = 20;

struct Process {
    pid_t parent = 0;
    std::string name;
};

std::map<pid_t, Process> all_processes()
{
    std::map<pid_t, Process> processes;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line) || line.rfind(')') == std::string::npos)
            continue;
        // "pid (name) state ppid ...": the name may hold spaces and parentheses itself.
        const std::size_t name_end = line.rfind(')');
        const std::size_t name_start = line.find('(');
        Process process;
        process.name = line.substr(name_start + 1, name_end - name_start - 1);
        char state = 0;
        std::sscanf(line.c_str() + name_end + 1, " %c %d", &state, &process.parent);
        processes[std::stoi(name)] = process;
    }
    return processes;
}

// The web processes below this one, also when a sandbox launcher stands between.
std::vector<pid_t> web_processes()
{
    const std::map<pid_t, Process> processes = all_processes();
    std::vector<pid_t> found;
    for (const auto& [pid, process] : processes) {
        if (!process.name.starts_with("WebKitWebProces"))
            continue;
        for (pid_t ancestor = process.parent; ancestor > 1;) {
            if (ancestor == getpid()) {
                found.push_back(pid);
                break;
            }
            const auto parent = processes.find(ancestor);
            ancestor = parent == processes.end() ? 0 : parent->second.parent;
        }
    }
    return found;
}

std::size_t resident_bytes(pid_t pid)
{
    std::ifstream statm("/proc/" + std::to_string(pid) + "/statm");
    std::size_t size = 0, resident = 0;
    statm >> size >> resident;
    return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

}  // namespace

OutOfMemoryKiller::OutOfMemoryKiller(std::size_t bound_bytes)
    : m_bound(bound_bytes), m_thread(&OutOfMemoryKiller::watch, this)
{
}

OutOfMemoryKiller::~OutOfMemoryKiller()
{
    m_stop = true;
    m_thread.join();
}

// A thread of its own, so that the bound holds however busy the GUI thread is. A process is
// killed once; its memory may take a moment to go.
void OutOfMemoryKiller::watch()
{
    std::vector<pid_t> watched;
    std::set<pid_t> killed;
    for (int poll = 0; !m_stop; ++poll) {
        if (poll % PollsPerListing == 0)
            watched = web_processes();
        for (const pid_t pid : watched) {
            const std::size_t resident = resident_bytes(pid);
            m_largest = std::max<std::size_t>(m_largest, resident);
            if (resident > m_bound && !killed.contains(pid) && kill(pid, SIGKILL) == 0) {
                killed.insert(pid);
                ++m_kills;
            }
        }
        std::this_thread::sleep_for(PollInterval);
    }
}

}  // namespace hostile_testing

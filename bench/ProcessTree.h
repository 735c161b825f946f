#pragma once
// The benchmarks' view of the programs they start: each in a process group of its own, and the
// tree of processes below it as /proc shows it.
#include <sys/types.h>

#include <string>
#include <vector>

namespace bench {

// Starts the command (a path and its arguments) in a process group of its own; it ends with the
// benchmark, however the benchmark ends.
pid_t spawn(const std::vector<std::string>& command);
// Kills the process group and reaps its leader.
void stop(pid_t pid);

std::string read_text(const std::string& path);
// The fields of /proc/PID/stat after the command's name, which may hold spaces.
std::vector<std::string> stat_fields(pid_t pid);
// The process and every process below it.
std::vector<pid_t> process_tree(pid_t root);
// The proportional set size of one process, in KiB.
double pss_kib(pid_t pid);
// The process's share of the memory it holds for itself, in KiB: its anonymous and shared-memory
// pages and its swap, without the pages of mapped files (libraries), whose share moves with what
// else on the machine maps the same files. The whole PSS, counted as anonymous, where the system
// does not tell them apart.
struct OwnMemory {
    double anonymous_kib = 0;
    // Shared memory (such as images shared with the X server or another process) and swap.
    double shared_kib = 0;

    double total_kib() const { return anonymous_kib + shared_kib; }
    OwnMemory& operator+=(const OwnMemory& other)
    {
        anonymous_kib += other.anonymous_kib;
        shared_kib += other.shared_kib;
        return *this;
    }
};
OwnMemory own_memory(pid_t pid);
// The CPU time the process has spent so far, in seconds, its threads that have ended included
// (the engine starts and ends helper threads at rest): to the clock tick, 10 ms.
double cpu_seconds(pid_t pid);

// The parts of a client's process tree, in the order reports list them: the client at its root
// (the engine's UI side included), the engine's web and network processes, and the rest (the
// sandbox's helpers).
extern const std::vector<std::string> TreeParts;
// The part of the tree rooted at root that the process is.
const std::string& part_of(pid_t pid, pid_t root);

}  // namespace bench

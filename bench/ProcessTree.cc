/*
 * Starts programs in process groups of their own, kills them again, and reads from /proc what they
 * and their descendants use. The readings rest on read_text, which gives an empty string for a
 * file it cannot open, so a process that has gone yields no fields, zero memory or zero CPU time
 * instead of an error. process_tree finds the pids and the per-process functions take them one at
 * a time; nothing is kept between calls.
 */
#include "ProcessTree.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <sstream>

namespace bench {

pid_t spawn(const std::vector<std::string>& command)
{
    const pid_t pid = fork();
    if (pid == 0) {
        std::vector<char*> argv;
        for (const auto& word : command)
            argv.push_back(const_cast<char*>(word.c_str()));
        argv.push_back(nullptr);
        setpgid(0, 0);
        // The setting outlives execv for an ordinary program, so it can be made here, before the
        // program's own code runs.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        execv(argv[0], argv.data());
        // Reached only when execv fails. _exit skips the exit handlers and stream buffers that the
        // child copied from the benchmark.
        _exit(127);
    }
    // Set on both sides of the fork: whichever runs first, the group exists once spawn returns,
    // and stop can signal it at once.
    setpgid(pid, pid);
    return pid;
}

void stop(pid_t pid)
{
    kill(-pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

// A file of a process that ends while it is read gives what was read so far: the stream library
// would throw on the failed read instead.
std::string read_text(const std::string& path)
{
    std::string text;
    const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return text;
    char buffer[4096];
    for (ssize_t got = 0; (got = read(file, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(got));
    close(file);
    return text;
}

std::vector<std::string> stat_fields(pid_t pid)
{
    const std::string text = read_text("/proc/" + std::to_string(pid) + "/stat");
    // The name may itself hold a parenthesis, so the last one ends it. From "7 (a) b) S 1 ..." the
    // fields start at S: index 0 is the state, 1 the parent, 11 and 12 the user and system ticks.
    const auto close = text.rfind(')');
    if (close == std::string::npos)
        return {};
    std::istringstream rest(text.substr(close + 2));
    std::vector<std::string> fields;
    for (std::string field; rest >> field;)
        fields.push_back(field);
    return fields;
}

std::vector<pid_t> process_tree(pid_t root)
{
    std::map<pid_t, pid_t> parents;
    if (DIR* proc = opendir("/proc")) {
        while (dirent* entry = readdir(proc)) {
            // Names that are not numbers, such as "self", give 0 and are dropped below.
            const pid_t pid = std::atoi(entry->d_name);
            const auto fields = stat_fields(pid);
            if (pid > 0 && fields.size() > 1)
                parents[pid] = std::atoi(fields[1].c_str());
        }
        closedir(proc);
    }
    std::vector<pid_t> tree{root};
    // The list grows while it is walked, so children of children are found too: with 11 under 10
    // and 12 under 11, root 10 gives 10, 11, 12. An index stays valid when push_back moves the
    // elements.
    for (std::size_t index = 0; index < tree.size(); ++index)
        for (const auto& [pid, parent] : parents)
            if (parent == tree[index])
                tree.push_back(pid);
    return tree;
}

namespace {

// The KiB of one field of the process's smaps_rollup, or a negative value where it has none.
double rollup_kib(const std::string& rollup, const std::string& field)
{
    std::istringstream lines(rollup);
    // The colon keeps Pss from matching the Pss_Anon line.
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with(field + ":"))
            return std::atof(line.c_str() + field.size() + 1);
    return -1;
}

std::string rollup_of(pid_t pid) { return read_text("/proc/" + std::to_string(pid) + "/smaps_rollup"); }

}  // namespace

double pss_kib(pid_t pid) { return std::max(0.0, rollup_kib(rollup_of(pid), "Pss")); }

OwnMemory own_memory(pid_t pid)
{
    const std::string rollup = rollup_of(pid);
    const double anonymous = rollup_kib(rollup, "Pss_Anon");
    if (anonymous < 0)
        return {std::max(0.0, rollup_kib(rollup, "Pss")), 0};
    return {anonymous, std::max(0.0, rollup_kib(rollup, "Pss_Shmem")) + std::max(0.0, rollup_kib(rollup, "SwapPss"))};
}

double cpu_seconds(pid_t pid)
{
    const auto fields = stat_fields(pid);
    if (fields.size() <= 12)
        return 0;
    return (std::atof(fields[11].c_str()) + std::atof(fields[12].c_str())) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

const std::vector<std::string> TreeParts{"client", "web processes", "network process", "helpers"};

const std::string& part_of(pid_t pid, pid_t root)
{
    if (pid == root)
        return TreeParts[0];
    const std::string name = read_text("/proc/" + std::to_string(pid) + "/comm");
    // The kernel cuts this name to 15 characters, so only its beginning is compared.
    if (name.starts_with("WebKitWebProc"))
        return TreeParts[1];
    if (name.starts_with("WebKitNetwork"))
        return TreeParts[2];
    return TreeParts[3];
}

}  // namespace bench

// Frame-rate benchmark: a canvas game (Phaser, 2000 moving sprites) played in the built client,
// in a bare WebKitGTK view and in chromium --app, interleaved, each run several times. The page
// reports the engine's own frame rate once a second after its warm-up; the benchmark takes the
// median of each run and the CPU of the program's whole process tree over the same seconds.
#include "ProcessTree.h"
#include "tests/support/LoopbackServer.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

namespace {

// One contender. Each complete run adds one entry to fps and one to cpu, so both have the same
// length.
struct Program {
    std::string name;
    std::vector<std::string> command;
    std::vector<double> fps;
    std::vector<double> cpu;
};

// The figures of one complete run. cpu_percent is a share of one core and passes 100 when the tree
// keeps several busy.
struct Run {
    double fps = 0;
    double cpu_percent = 0;
};

// What the page has reported in the current run.
struct Reports {
    // Guards the fields below: the server's handler fills them while play polls them.
    std::mutex mutex;
    bool started = false;
    bool ended = false;
    std::vector<double> fps;

    void clear()
    {
        const std::lock_guard lock(mutex);
        started = ended = false;
        fps.clear();
    }
};

// Takes a copy because it sorts. The values must not be empty, which the callers check first. 50,
// 60, 58 give 58; 58, 60 give the mean, 59.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Seconds of CPU the process tree has spent so far.
double tree_cpu_seconds(pid_t root)
{
    // User and system time in clock ticks, turned into seconds once at the end: at 100 ticks a
    // second, 250 ticks are 2.5 s.
    double ticks = 0;
    for (pid_t pid : bench::process_tree(root)) {
        const auto fields = bench::stat_fields(pid);
        if (fields.size() > 12)
            ticks += std::atof(fields[11].c_str()) + std::atof(fields[12].c_str());
    }
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Waits for the page's mark, up to the deadline.
bool wait_for(Reports& reports, bool Reports::*mark, Clock::time_point deadline)
{
    while (Clock::now() < deadline) {
        {
            // The lock ends with this block, before the sleep, so that the handler can set the
            // mark in between.
            const std::lock_guard lock(reports.mutex);
            if (reports.*mark)
                return true;
        }
        std::this_thread::sleep_for(10ms);
    }
    return false;
}

// Plays one run from launch to kill. Gives nothing when the page does not start within 60 s, does
// not end within 40 s after that, or reports no frame rate; the program is stopped in these cases
// too.
std::optional<Run> play(const std::vector<std::string>& command, Reports& reports)
{
    // Has to come before the launch, or the marks of the previous run would count as this one's.
    reports.clear();
    const pid_t pid = bench::spawn(command);
    const auto launched = Clock::now();
    if (!wait_for(reports, &Reports::started, launched + 60s)) {
        bench::stop(pid);
        return std::nullopt;
    }
    const auto start = Clock::now();
    // Read after the start mark, so the time spent on launching and loading is subtracted.
    const double cpu_at_start = tree_cpu_seconds(pid);
    const bool ended = wait_for(reports, &Reports::ended, start + 40s);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    // Has to come before stop, since a reaped process has no /proc entry left to read.
    const double cpu = tree_cpu_seconds(pid) - cpu_at_start;
    bench::stop(pid);
    const std::lock_guard lock(reports.mutex);
    if (!ended || reports.fps.empty())
        return std::nullopt;
    // 6 s of CPU over 12 s of play give 50.
    return Run{median(reports.fps), 100 * cpu / seconds};
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s CLIENT REFERENCE PAGE_DIR ENGINE_JS [RUNS]\n", argv[0]);
        return 2;
    }
    const int runs = argc > 5 ? std::atoi(argv[5]) : 3;
    const std::string page = bench::read_text(std::string(argv[3]) + "/index.html");
    const std::string engine = bench::read_text(argv[4]);
    // read_text gives an empty string for a file that cannot be opened, so this catches wrong
    // paths before anything is launched.
    if (page.empty() || engine.empty()) {
        std::fprintf(stderr, "the page or the engine could not be read\n");
        return 2;
    }

    // The client's primary content server: its probe, the game page and the engine.
    test_support::LoopbackServer server("127.0.0.1", 8471);
    server.serve("/softmain/net.asp", 200, "text/plain", "ok");
    server.serve("/softmain/wd/qlbzmain.asp", 200, "text/html; charset=utf-8", page);
    server.serve("/softmain/phaser.min.js", 200, "text/javascript", engine);
    Reports reports;
    // The page reports through the query alone: "fps=59.5" adds 59.5, read from behind the four
    // characters of "fps=". An unknown query changes nothing and still gets the ok.
    server.handle("/softmain/wd/fps.asp", [&reports](const test_support::LoopbackRequest& request,
                                                     test_support::LoopbackResponse& response) {
        const std::lock_guard lock(reports.mutex);
        if (request.query == "mark=start")
            reports.started = true;
        else if (request.query == "mark=end")
            reports.ended = true;
        else if (request.query.starts_with("fps="))
            reports.fps.push_back(std::atof(request.query.c_str() + 4));
        response.body = "ok";
    });

    const std::string url = server.base_url() + "softmain/wd/qlbzmain.asp?t=1";
    char profile_template[] = "/tmp/varnok-fps-XXXXXX";
    // A profile apart from the user's own, shared by the chromium runs. On a profile already in
    // use, chromium would hand the address to the running browser and the spawned process would
    // end.
    const std::string profile = mkdtemp(profile_template);
    std::vector<std::string> chromium{"/usr/bin/chromium", "--app=" + url, "--user-data-dir=" + profile,
                                      "--no-first-run", "--no-default-browser-check", "--password-store=basic",
                                      "--window-size=1199,797", "--log-level=3"};
    // Chromium refuses to start as root with its sandbox on.
    if (geteuid() == 0)
        chromium.push_back("--no-sandbox");
    // Chromium has to stay last: programs.back() is the reference below.
    std::vector<Program> programs{
        {"Varnok", {argv[1]}, {}, {}},
        {"Varnok, VARNOK_RENDERER=hardware", {"/usr/bin/env", "VARNOK_RENDERER=hardware", argv[1]}, {}, {}},
        {"bare WebKitGTK view", {argv[2], url}, {}, {}},
        {"chromium --app", chromium, {}, {}},
    };
    // Each round plays every program once, so a slow change in the machine, such as heat, falls on
    // all of them alike. A failed run adds no figures, and that program's median then rests on
    // fewer runs.
    for (int index = 0; index < runs; ++index)
        for (Program& program : programs)
            if (auto run = play(program.command, reports)) {
                program.fps.push_back(run->fps);
                program.cpu.push_back(run->cpu_percent);
            } else {
                std::fprintf(stderr, "%s: no complete run\n", program.name.c_str());
            }
    // The handler refers to reports, which is destroyed before server when main returns, so
    // serving has to end first.
    server.stop();

    const Program& reference = programs.back();
    // Without a reference there is no ratio to print, whatever the other programs gave.
    if (reference.fps.empty()) {
        std::fprintf(stderr, "chromium gave no complete run\n");
        return 1;
    }
    const double reference_fps = median(reference.fps);
    std::printf("%u cores; medians of %d runs each, 12 s of play after 3 s of warm-up\n",
                std::thread::hardware_concurrency(), runs);
    for (const Program& program : programs) {
        if (program.fps.empty())
            continue;
        // Medians of the runs' medians: 45 frames/s against a reference of 60 prints a ratio of
        // 0.75.
        std::printf("%-34s %6.1f frames/s  ratio to chromium %.2f  CPU of the tree %5.0f %% of a core\n",
                    program.name.c_str(), median(program.fps), median(program.fps) / reference_fps,
                    median(program.cpu));
    }
    return 0;
}

// Start-up benchmark: starts the built client against the demo server several times, and a bare
// reference (one window, one web view, the same page) as often, and reports medians of the time
// from start to the window being mapped and to the game page's load event (the client's figures
// less its mandated 2000 ms wait), and the memory (PSS of the whole process tree) 5 s after load.
#include "ProcessTree.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

namespace {

using bench::spawn;
using bench::stop;

struct Run {
    double mapped_ms = 0;
    double loaded_ms = 0;
    double pss_mib = 0;
};

std::size_t line_count(const std::string& path)
{
    std::ifstream file(path);
    return std::count(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>(), '\n');
}

// True when the log has a line for the page's load beacon after the first `skip` lines.
bool beacon_logged(const std::string& path, std::size_t skip)
{
    std::ifstream file(path);
    std::string line;
    for (std::size_t index = 0; std::getline(file, line); ++index)
        if (index >= skip && line.find("loaded.asp") != std::string::npos)
            return true;
    return false;
}

double pss_mib(pid_t root)
{
    double kib = 0;
    for (pid_t pid : bench::process_tree(root))
        kib += bench::pss_kib(pid);
    return kib / 1024;
}

bool wait_for_map(Display* display, Clock::time_point deadline)
{
    while (Clock::now() < deadline) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && !event.xmap.override_redirect)
                return true;
        }
        std::this_thread::sleep_for(1ms);
    }
    return false;
}

std::optional<Run> measure(Display* display, const std::vector<std::string>& command, const std::string& log)
{
    const std::size_t skip = line_count(log);
    XSync(display, True);
    const auto start = Clock::now();
    const pid_t pid = spawn(command);
    Run run;
    if (!wait_for_map(display, start + 30s)) {
        stop(pid);
        return std::nullopt;
    }
    run.mapped_ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    while (!beacon_logged(log, skip)) {
        if (Clock::now() > start + 30s) {
            stop(pid);
            return std::nullopt;
        }
        std::this_thread::sleep_for(2ms);
    }
    run.loaded_ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    std::this_thread::sleep_for(5s);
    run.pss_mib = pss_mib(pid);
    stop(pid);
    return run;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s CLIENT REFERENCE DEMO_SERVER [RUNS]\n", argv[0]);
        return 2;
    }
    const int runs = argc > 4 ? std::atoi(argv[4]) : 5;
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "startup_bench needs a display: run it under xvfb-run -a\n");
        return 2;
    }
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);

    char log_template[] = "/tmp/varnok-bench-XXXXXX";
    const std::string log = std::string(mkdtemp(log_template)) + "/server.log";
    const pid_t server = spawn({argv[3], "--log", log});
    std::this_thread::sleep_for(500ms);

    const std::string page = "http://127.0.0.1:8471/softmain/wd/qlbzmain.asp?t=1";
    std::vector<double> client_mapped, client_loaded, client_pss, reference_mapped, reference_loaded, reference_pss;
    for (int index = 0; index < runs; ++index) {
        if (auto run = measure(display, {argv[1]}, log)) {
            client_mapped.push_back(run->mapped_ms - 2000);
            client_loaded.push_back(run->loaded_ms - 2000);
            client_pss.push_back(run->pss_mib);
        }
        if (auto run = measure(display, {argv[2], page}, log)) {
            reference_mapped.push_back(run->mapped_ms);
            reference_loaded.push_back(run->loaded_ms);
            reference_pss.push_back(run->pss_mib);
        }
    }
    stop(server);
    if (client_loaded.empty() || reference_loaded.empty()) {
        std::fprintf(stderr, "no complete run\n");
        return 1;
    }
    const double mapped = median(client_mapped), reference_map = median(reference_mapped);
    const double loaded = median(client_loaded), reference_load = median(reference_loaded);
    const double memory = median(client_pss), reference_memory = median(reference_pss);
    std::printf("runs: %zu client, %zu reference\n", client_loaded.size(), reference_loaded.size());
    std::printf("start to window mapped (client less 2000 ms): %.0f ms, reference %.0f ms, ratio %.2f\n", mapped,
                reference_map, mapped / reference_map);
    std::printf("start to page load event (client less 2000 ms): %.0f ms, reference %.0f ms, ratio %.2f\n", loaded,
                reference_load, loaded / reference_load);
    std::printf("memory 5 s after load (PSS, process tree): %.1f MiB, reference %.1f MiB, ratio %.2f\n", memory,
                reference_memory, memory / reference_memory);
    return 0;
}

// Start-up benchmark: starts the built client against the demo server several times, and a bare
// reference (one window, one web view, the same page) as often, and reports medians of the time
// from start to the window being mapped and to the game page's load event (the client's figures
// less its mandated 2000 ms wait), the memory (PSS of the whole process tree, and of each of its
// processes) 5 s after load, and then the CPU the tree spends at rest on a quiet page with the
// pointer over the page: the client is sent there through its address strip, the reference opens
// it in a start of its own.
#include "ProcessTree.h"
#include "tests/support/SyntheticInput.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <sched.h>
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

// Long enough that the clock ticks the CPU time is counted in (10 ms) stay small against it.
constexpr auto IdleStretch = 30s;
const std::string LoadBeacon = "loaded.asp";
const std::string QuietPage = "/softmain/wd/quiet.asp";
const std::string QuietAddress = "127.0.0.1:8471" + QuietPage;
// Places in the client's window, in its pixels: the address strip's entry and its button that
// loads what the entry holds, and a place inside the page.
struct Point {
    int x, y;
};
constexpr Point AddressEntry{500, 40};
constexpr Point EnterButton{922, 39};
constexpr Point InsidePage{600, 500};

struct Memory {
    double pss_mib = 0;
    double anonymous_mib = 0;
};

struct Run {
    double mapped_ms = 0;
    double loaded_ms = 0;
    double pss_mib = 0;
    std::map<std::string, Memory> parts;
};

std::size_t line_count(const std::string& path)
{
    std::ifstream file(path);
    return std::count(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>(), '\n');
}

// True when the log has a line that holds the text after the first `skip` lines.
bool logged(const std::string& path, std::size_t skip, const std::string& text)
{
    std::ifstream file(path);
    std::string line;
    for (std::size_t index = 0; std::getline(file, line); ++index)
        if (index >= skip && line.find(text) != std::string::npos)
            return true;
    return false;
}

void weigh(pid_t root, Run& run)
{
    for (pid_t pid : bench::process_tree(root)) {
        Memory& part = run.parts[bench::part_of(pid, root)];
        const double pss = bench::pss_kib(pid) / 1024;
        part.pss_mib += pss;
        part.anonymous_mib += bench::own_memory(pid).anonymous_kib / 1024;
        run.pss_mib += pss;
    }
}

double tree_cpu_seconds(pid_t root)
{
    double seconds = 0;
    for (pid_t pid : bench::process_tree(root))
        seconds += bench::cpu_seconds(pid);
    return seconds;
}

// The tree's CPU over a stretch without input, as a share of one core.
double idle_cpu_percent(pid_t root)
{
    const double before = tree_cpu_seconds(root);
    const auto start = Clock::now();
    std::this_thread::sleep_for(IdleStretch);
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    return 100 * (tree_cpu_seconds(root) - before) / wall;
}

// The top-level window that was mapped, or None.
Window wait_for_map(Display* display, Clock::time_point deadline)
{
    while (Clock::now() < deadline) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && !event.xmap.override_redirect)
                return event.xmap.window;
        }
        std::this_thread::sleep_for(1ms);
    }
    return None;
}

bool wait_for_line(const std::string& log, std::size_t skip, const std::string& text, Clock::time_point deadline)
{
    while (!logged(log, skip, text)) {
        if (Clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

synthetic_input::Point on_screen(Display* display, Window window, int x, int y)
{
    int screen_x = 0, screen_y = 0;
    Window child = None;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), x, y, &screen_x, &screen_y, &child);
    return {screen_x, screen_y};
}

void click(Display* display, Window window, int x, int y)
{
    synthetic_input::click_at(on_screen(display, window, x, y));
    std::this_thread::sleep_for(100ms);
}

// The client's address strip takes the address (printable ASCII) and loads it.
void enter_address(Display* display, Window window, const std::string& address)
{
    click(display, window, AddressEntry.x, AddressEntry.y);
    synthetic_input::press_keys({XK_Control_L, XK_a});
    synthetic_input::type_text(address);
    click(display, window, EnterButton.x, EnterButton.y);
}

std::optional<Run> measure(Display* display, const std::vector<std::string>& command, const std::string& log)
{
    const std::size_t skip = line_count(log);
    XSync(display, True);
    const auto start = Clock::now();
    const pid_t pid = spawn(command);
    Run run;
    const auto since_start = [&] { return std::chrono::duration<double, std::milli>(Clock::now() - start).count(); };
    if (!wait_for_map(display, start + 30s)) {
        stop(pid);
        return std::nullopt;
    }
    run.mapped_ms = since_start();
    if (!wait_for_line(log, skip, LoadBeacon, start + 30s)) {
        stop(pid);
        return std::nullopt;
    }
    run.loaded_ms = since_start();
    std::this_thread::sleep_for(5s);
    weigh(pid, run);
    stop(pid);
    return run;
}

// The tree's CPU at rest on the quiet page, the pointer inside the page: `address_strip` says
// whether the program is sent there through the client's address strip or opens it itself.
std::optional<double> measure_rest(Display* display, const std::vector<std::string>& command, const std::string& log,
                                   bool address_strip)
{
    const std::size_t skip = line_count(log);
    XSync(display, True);
    const auto deadline = Clock::now() + 40s;
    const pid_t pid = spawn(command);
    const Window window = wait_for_map(display, deadline);
    bool ready = window != None && wait_for_line(log, skip, address_strip ? LoadBeacon : QuietPage, deadline);
    if (ready && address_strip) {
        const std::size_t before_entry = line_count(log);
        enter_address(display, window, QuietAddress);
        ready = wait_for_line(log, before_entry, QuietPage, deadline);
    }
    if (!ready) {
        stop(pid);
        return std::nullopt;
    }
    synthetic_input::move_pointer(on_screen(display, window, InsidePage.x, InsidePage.y));
    std::this_thread::sleep_for(5s);
    const double percent = idle_cpu_percent(pid);
    stop(pid);
    return percent;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

template <typename Figure>
double median_of(std::vector<Run>& runs, Figure figure)
{
    std::vector<double> values;
    for (Run& run : runs)
        values.push_back(figure(run));
    return median(values);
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
    std::vector<Run> client, reference;
    std::vector<double> client_rest, reference_rest;
    for (int index = 0; index < runs; ++index) {
        if (auto run = measure(display, {argv[1]}, log)) {
            run->mapped_ms -= 2000;
            run->loaded_ms -= 2000;
            client.push_back(*run);
        }
        if (auto run = measure(display, {argv[2], page}, log))
            reference.push_back(*run);
        if (auto percent = measure_rest(display, {argv[1]}, log, true))
            client_rest.push_back(*percent);
        if (auto percent = measure_rest(display, {argv[2], "http://" + QuietAddress}, log, false))
            reference_rest.push_back(*percent);
    }
    stop(server);
    if (client.empty() || reference.empty() || client_rest.empty() || reference_rest.empty()) {
        std::fprintf(stderr, "no complete run\n");
        return 1;
    }
    cpu_set_t usable;
    sched_getaffinity(0, sizeof usable, &usable);
    std::printf("runs: %zu client, %zu reference (medians; %ld cores, %d of them for the programs)\n", client.size(),
                reference.size(), sysconf(_SC_NPROCESSORS_ONLN), CPU_COUNT(&usable));
    const auto report = [&](const char* figure, const char* unit, auto value) {
        const double ours = median_of(client, value), theirs = median_of(reference, value);
        std::printf("%-58s %8.2f %-3s reference %8.2f %-3s ", figure, ours, unit, theirs, unit);
        if (theirs > 0)
            std::printf("ratio %.2f\n", ours / theirs);
        else
            std::printf("(none in the reference)\n");
    };
    report("start to window mapped (client less 2000 ms)", "ms", [](const Run& run) { return run.mapped_ms; });
    report("start to page load event (client less 2000 ms)", "ms", [](const Run& run) { return run.loaded_ms; });
    report("memory 5 s after load (PSS, process tree)", "MiB", [](const Run& run) { return run.pss_mib; });
    for (const std::string& part : bench::TreeParts) {
        report(("  PSS of the " + part).c_str(), "MiB", [&](Run& run) { return run.parts[part].pss_mib; });
        report("    of it anonymous (heaps, stacks)", "MiB",
               [&](Run& run) { return run.parts[part].anonymous_mib; });
    }
    const double rest = median(client_rest), reference_at_rest = median(reference_rest);
    std::printf("%-58s %8.2f %-3s reference %8.2f %-3s difference %+.2f points (%zu and %zu runs)\n",
                "CPU at rest on a quiet page, 30 s (% of one core)", rest, "%", reference_at_rest, "%",
                rest - reference_at_rest, client_rest.size(), reference_rest.size());
    return 0;
}

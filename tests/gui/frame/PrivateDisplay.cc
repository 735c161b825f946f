#include "tests/gui/frame/PrivateDisplay.h"

#include <X11/Xlib.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace frame_testing {

namespace {

constexpr const char* OwnedDisplayVariable = "VARNOK_FRAME_TEST_DISPLAY";
constexpr auto StartDeadline = std::chrono::seconds(20);

// The servers this program started, by their own process ids.
std::vector<pid_t>& started()
{
    static std::vector<pid_t> pids;
    return pids;
}

pid_t spawn(std::vector<std::string> arguments, int keep_fd = -1)
{
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    // A test program that dies takes its servers with it.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // The servers' own chatter (display numbers tried, and the like) is not the tests' output.
    if (const int null = open("/dev/null", O_WRONLY); null >= 0) {
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        close(null);
    }
    for (int fd = 3; fd < 256; ++fd)
        if (fd != keep_fd)
            close(fd);
    std::vector<char*> argv;
    for (auto& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
}

// The display this program holds the lock of, and the path of that lock.
std::string& held_lock()
{
    static std::string path;
    return path;
}

// Takes the lock file of the display, which X servers keep and honour: this program's process id
// in their format, linked into place so that it appears whole or not at all, and not when the
// file exists.
bool take_display_lock(int number)
{
    const std::string mine = "/tmp/.varnok-display-" + std::to_string(getpid());
    char text[16];
    std::snprintf(text, sizeof text, "%10d\n", static_cast<int>(getpid()));
    std::ofstream(mine) << text;
    const std::string lock = "/tmp/.X" + std::to_string(number) + "-lock";
    const bool taken = link(mine.c_str(), lock.c_str()) == 0;
    unlink(mine.c_str());
    if (taken)
        held_lock() = lock;
    return taken;
}

void release_display_lock()
{
    if (!held_lock().empty())
        unlink(held_lock().c_str());
    held_lock().clear();
}

// Starts Xvfb on the display and waits until it accepts clients: it then writes the number to
// the descriptor.
bool start_xvfb_on(int number)
{
    int fds[2];
    if (pipe(fds) != 0)
        return false;
    const std::string display = ":" + std::to_string(number);
    const pid_t pid = spawn({"Xvfb", display, "-displayfd", std::to_string(fds[1]), "-screen", "0", "1920x1080x24",
                             "-nolisten", "tcp", "-noreset"},
                            fds[1]);
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        return false;
    }
    std::string written;
    const auto end = std::chrono::steady_clock::now() + StartDeadline;
    char byte = 0;
    while (std::chrono::steady_clock::now() < end) {
        pollfd ready{fds[0], POLLIN, 0};
        if (poll(&ready, 1, 100) <= 0)
            continue;
        if (read(fds[0], &byte, 1) != 1 || byte == '\n')
            break;
        written += byte;
    }
    close(fds[0]);
    if (written != std::to_string(number) || byte != '\n') {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        return false;
    }
    started().push_back(pid);
    setenv("DISPLAY", display.c_str(), 1);
    return true;
}

// A random display number, reserved through its lock file. Letting Xvfb pick a free number races
// with servers that start at the same time, and inside a network namespace of its own every
// number looks free, since Xvfb then looks at its sockets only and the lock files are the
// machine's.
bool start_xvfb()
{
    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<int> numbers(1000, 30999);
    for (int attempt = 0; attempt < 20; ++attempt) {
        const int number = numbers(random);
        if (!take_display_lock(number))
            continue;
        if (start_xvfb_on(number))
            return true;
        release_display_lock();
    }
    return false;
}

bool window_manager_running()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    bool running = false;
    if (check != None) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, remaining = 0;
        unsigned char* data = nullptr;
        XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, AnyPropertyType, &type, &format,
                           &count, &remaining, &data);
        running = data && count == 1;
        if (data)
            XFree(data);
    }
    XCloseDisplay(display);
    return running;
}

// Starts a window manager and waits until it has taken the display.
bool start_window_manager(const std::vector<std::string>& command)
{
    const pid_t pid = spawn(command);
    if (pid < 0)
        return false;
    started().push_back(pid);
    const auto end = std::chrono::steady_clock::now() + StartDeadline;
    while (std::chrono::steady_clock::now() < end) {
        if (window_manager_running())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// Openbox with its border off for undecorated windows, so that a window's rectangle is exactly
// its own.
bool start_openbox()
{
    const std::string config = "/tmp/varnok-frame-openbox-" + std::to_string(getpid()) + ".xml";
    std::ofstream(config) << "<?xml version=\"1.0\"?>\n"
                             "<openbox_config xmlns=\"http://openbox.org/3.4/rc\">"
                             "<theme><keepBorder>no</keepBorder></theme>"
                             "<desktops><number>1</number></desktops>"
                             "</openbox_config>\n";
    return start_window_manager({"openbox", "--config-file", config});
}

// Mutter as on a GNOME desktop under X11, with a session bus of its own.
bool start_mutter()
{
    return start_window_manager({"dbus-run-session", "--", "mutter", "--x11", "--replace"});
}

}  // namespace

bool start_private_display(WindowManager window_manager)
{
    if (std::getenv(OwnedDisplayVariable))
        return true;
    if (!start_xvfb())
        return false;
    if (window_manager == WindowManager::Openbox && !start_openbox())
        return false;
    if (window_manager == WindowManager::Mutter && !start_mutter())
        return false;
    setenv(OwnedDisplayVariable, "1", 1);
    return true;
}

}  // namespace frame_testing

namespace frame_testing {

void end_private_display()
{
    for (auto it = started().rbegin(); it != started().rend(); ++it) {
        kill(*it, SIGTERM);
        waitpid(*it, nullptr, 0);
    }
    started().clear();
    release_display_lock();
}

}  // namespace frame_testing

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

// Xvfb writes the display number to the descriptor once it accepts clients; a server that cannot
// take the display ends without a word, and the next number is tried.
bool start_xvfb_on(const std::string& wanted)
{
    int fds[2];
    if (pipe(fds) != 0)
        return false;
    const pid_t pid = spawn({"Xvfb", ":" + wanted, "-displayfd", std::to_string(fds[1]), "-screen", "0",
                             "1920x1080x24", "-nolisten", "tcp", "-noreset"},
                            fds[1]);
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        return false;
    }
    started().push_back(pid);
    std::string number;
    const auto end = std::chrono::steady_clock::now() + StartDeadline;
    char byte = 0;
    while (std::chrono::steady_clock::now() < end) {
        pollfd ready{fds[0], POLLIN, 0};
        if (poll(&ready, 1, 100) <= 0)
            continue;
        if (read(fds[0], &byte, 1) != 1 || byte == '\n')
            break;
        number += byte;
    }
    close(fds[0]);
    if (number.empty() || byte != '\n')
        return false;
    setenv("DISPLAY", (":" + number).c_str(), 1);
    return true;
}

// The display is one that no X server of the machine holds: neither its lock file nor its socket
// file exists. Letting Xvfb pick the first number it can listen on is not safe where tests run
// in network namespaces of their own: each one finds display 0 free there, and its server takes
// over the socket file /tmp/.X11-unix/X0 of the others, through which the engine's sandboxed web
// processes reach the X server.
bool start_xvfb()
{
    std::mt19937 random(std::random_device{}());
    for (int attempt = 0; attempt < 20; ++attempt) {
        const std::string number = std::to_string(std::uniform_int_distribution(1000, 30999)(random));
        const bool taken = access(("/tmp/.X" + number + "-lock").c_str(), F_OK) == 0 ||
                           access(("/tmp/.X11-unix/X" + number).c_str(), F_OK) == 0;
        if (!taken && start_xvfb_on(number))
            return true;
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
    const pid_t pid = spawn({"openbox", "--config-file", config});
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

}  // namespace

bool start_private_display(WindowManager window_manager)
{
    if (std::getenv(OwnedDisplayVariable))
        return true;
    if (!start_xvfb())
        return false;
    if (window_manager == WindowManager::Openbox && !start_openbox())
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
}

}  // namespace frame_testing

// Soak benchmark: the built client against the demo server, played for a number of minutes with
// real pointer and key input (XTest): the pointer round the window's edges and corners, the title
// bar dragged, the window maximised and restored, the settings panel opened and closed, tasks
// moved with its 上移 and 下移 buttons, pages opened through the address strip, links and a
// page's window.open, the game itself clicked and keyed; an action every few seconds. Each round
// of actions ends with an idle stretch on the battle report, a page at rest: the CPU time of the
// whole process tree over 10 s without input, then its own memory (PSS less mapped files) by the
// process that holds it, open file descriptors and threads, and the client's X windows. The
// figures of the last round are compared with those of the first round that ends after the
// baseline time (5 minutes into a long run, a quarter of a short one); a long run's memory, which
// rises and falls with the engine's garbage collection, on the highest figures of a stretch of
// rounds at either end. Every action is checked from outside: the server's log, the window's
// geometry, the states of its X windows, pixels on the screen, the pointer's shape.
//
// Usage: soak_bench CLIENT DEMO_SERVER [MINUTES]; exits 1 when a goal is missed or the play went
// wrong, 2 when it cannot start. It needs a display of its own: the play moves the pointer.
#include "ProcessTree.h"
#include "tests/support/SyntheticInput.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>
#include <X11/keysym.h>

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

namespace {

using bench::own_memory;
using bench::part_of;
using bench::OwnMemory;
using bench::process_tree;
using bench::read_text;
using bench::spawn;
using bench::stat_fields;
using bench::stop;

constexpr auto PauseBetweenActions = 3s;
// An idle stretch begins once the page at rest has drawn itself; the counts come after a longer
// rest, when a worker thread that a pool no longer needs has ended (GLib ends one after 15 s).
constexpr auto RestBeforeStretch = 3s;
constexpr auto IdleStretch = 10s;
constexpr auto RestBeforeCounts = 7s;
// The goals, as ratios of the figure at the end to its reference. A long run's memory may grow
// by a tenth at most. In a short run the reference comes after the first round, while the engine
// is still filling its caches (by 7 to 25 % in the second round, measured here): the bound there
// only catches gross leaks, such as a page kept for every navigation. File descriptors and
// threads may differ by the few that a connection or a worker pool holds at a given moment.
constexpr double LongRunMemoryGoal = 1.10;
// In a long run the web process's memory rises and falls by a fifth of the tree's as the engine
// collects its garbage (its JavaScript heap, a cycle of some ten minutes here), so one round
// against one measures where in that cycle each of the two fell. A long run's memory goal is
// taken on the highest figures instead: those of the rounds within this stretch from the
// reference on, against those of the last rounds within a stretch as long (half the play after
// the reference, where that is shorter).
constexpr auto PeakStretch = 12min;
constexpr double ShortRunMemoryGoal = 1.35;
constexpr double HandlesGoal = 1.03;
constexpr double ThreadsGoal = 1.05;
constexpr double IdleCpuGoalPercent = 1.0;
constexpr int DemoPort = 8471;
const std::string GamePage = "/softmain/wd/qlbzmain.asp";
const std::string MapPage = "/softmain/wd/popup.asp";
const std::string ReportPage = "/softmain/wd/quiet.asp";

// ---- The process tree -----------------------------------------------------------------------

bool running(pid_t pid) { return waitpid(pid, nullptr, WNOHANG) == 0; }

// User and system time of each process of the tree, in clock ticks.
std::map<pid_t, long long> cpu_ticks(pid_t root)
{
    std::map<pid_t, long long> ticks;
    for (pid_t pid : process_tree(root)) {
        const auto fields = stat_fields(pid);
        if (fields.size() > 12)
            ticks[pid] = std::atoll(fields[11].c_str()) + std::atoll(fields[12].c_str());
    }
    return ticks;
}

int entry_count(const std::string& path)
{
    int count = 0;
    if (DIR* dir = opendir(path.c_str())) {
        while (dirent* entry = readdir(dir))
            count += entry->d_name[0] != '.';
        closedir(dir);
    }
    return count;
}

// The engine's web content processes of the tree.
std::set<pid_t> web_processes(pid_t client)
{
    std::set<pid_t> found;
    for (pid_t pid : process_tree(client))
        if (read_text("/proc/" + std::to_string(pid) + "/comm") == "WebKitWebProces\n")
            found.insert(pid);
    return found;
}

// Every web process of the client's tree that starts or ends during the play, looked for after
// each action, and the client's own word on each page whose web process ended, from its standard
// error ("the web process of NAME crashed", "... went past its memory limit", "... was ended by
// the program"). A process that ends without such a word was the engine's own change, such as
// a swap of processes on a navigation to another site.
class WebProcessWatch {
public:
    WebProcessWatch(pid_t client, std::string client_log)
        : m_client(client), m_log(std::move(client_log)), m_known(web_processes(client))
    {
    }

    void look(double seconds)
    {
        const std::set<pid_t> now = web_processes(m_client);
        for (pid_t pid : now)
            if (!m_known.contains(pid)) {
                ++m_started;
                std::printf("%6.0f s  web process %d started\n", seconds, pid);
            }
        for (pid_t pid : m_known)
            if (!now.contains(pid)) {
                ++m_ended;
                std::printf("%6.0f s  web process %d ended\n", seconds, pid);
            }
        m_known = now;
    }

    void report() const
    {
        std::map<std::string, int> words;
        std::istringstream text(read_text(m_log));
        for (std::string line; std::getline(text, line);) {
            const auto at = line.find("the web process of ");
            if (at == std::string::npos)
                continue;
            std::istringstream rest(line.substr(at + std::string("the web process of ").size()));
            std::string page, why;
            rest >> page;
            std::getline(rest >> std::ws, why);
            ++words[why];
        }
        std::printf("\nweb processes during the play: %d started, %d ended\n", m_started, m_ended);
        std::printf("pages whose web process ended, by the client's word:");
        if (words.empty())
            std::printf(" none");
        for (const auto& [why, count] : words)
            std::printf(" %s %d;", why.c_str(), count);
        std::printf("\n");
    }

private:
    pid_t m_client;
    std::string m_log;
    std::set<pid_t> m_known;
    int m_started = 0;
    int m_ended = 0;
};

// ---- The demo server's request log ------------------------------------------------------------

// The log has one line per request: time, client address, method, target, status, host:port.
class ServerLog {
public:
    explicit ServerLog(std::string path) : m_path(std::move(path)) {}

    // Requests logged from now on are the ones the next wait looks at.
    void mark() { m_skip = lines().size(); }

    // True when a request for the path at the host comes after the mark, within the deadline.
    bool wait_for(const std::string& path, const std::string& host, Clock::duration deadline = 10s) const
    {
        const auto end = Clock::now() + deadline;
        while (Clock::now() < end) {
            const auto all = lines();
            for (std::size_t index = m_skip; index < all.size(); ++index) {
                std::istringstream fields(all[index]);
                std::string time, client, method, target, status, server;
                fields >> time >> client >> method >> target >> status >> server;
                if ((target == path || target.starts_with(path + "?")) && server.starts_with(host + ":"))
                    return true;
            }
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }

private:
    std::vector<std::string> lines() const
    {
        std::vector<std::string> all;
        std::istringstream text(read_text(m_path));
        for (std::string line; std::getline(text, line);)
            all.push_back(line);
        return all;
    }

    std::string m_path;
    std::size_t m_skip = 0;
};

// A folder of its own for the server's log, removed with the log at the end.
struct LogFolder {
    LogFolder()
    {
        char name[] = "/tmp/varnok-soak-XXXXXX";
        path = mkdtemp(name);
    }
    ~LogFolder()
    {
        unlink((path + "/server.log").c_str());
        unlink((path + "/client.log").c_str());
        rmdir(path.c_str());
    }
    std::string path;
};

bool port_answers(const char* address, int port)
{
    const int sock = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, address, &target.sin_addr);
    const bool answered = connect(sock, reinterpret_cast<sockaddr*>(&target), sizeof target) == 0;
    close(sock);
    return answered;
}

// ---- The display: real input and what the screen shows ----------------------------------------

struct Point {
    int x;
    int y;
};

struct Rect {
    int x;
    int y;
    int width;
    int height;

    bool operator==(const Rect&) const = default;
};

struct Color {
    int r;
    int g;
    int b;

    bool operator==(const Color&) const = default;
};

class Desk {
public:
    explicit Desk(Display* display) : m_display(display) {}

    Display* display() const { return m_display; }

    void move(Point at)
    {
        synthetic_input::move_pointer({at.x, at.y});
        settle();
    }

    void button(bool pressed)
    {
        if (pressed)
            synthetic_input::press(synthetic_input::Button::Left);
        else
            synthetic_input::release(synthetic_input::Button::Left);
        settle();
    }

    void click(Point at)
    {
        move(at);
        button(true);
        button(false);
    }

    void key(KeySym symbol, KeySym modifier = NoSymbol)
    {
        if (modifier != NoSymbol)
            synthetic_input::press_keys({modifier, symbol});
        else
            synthetic_input::press_key(symbol);
        settle();
    }

    // Printable ASCII only.
    void type(const std::string& text)
    {
        synthetic_input::type_text(text);
        settle();
    }

    Color pixel(Point at) const
    {
        XImage* image = XGetImage(m_display, DefaultRootWindow(m_display), at.x, at.y, 1, 1, AllPlanes, ZPixmap);
        const unsigned long value = XGetPixel(image, 0, 0);
        XDestroyImage(image);
        return {int(value >> 16 & 0xff), int(value >> 8 & 0xff), int(value & 0xff)};
    }

    // The pixels of a short line across the point, to see a control's text change.
    std::vector<Color> line_across(Point middle) const
    {
        std::vector<Color> line;
        for (int dx = -30; dx <= 30; ++dx)
            line.push_back(pixel({middle.x + dx, middle.y}));
        return line;
    }

    // The name of the pointer's shape as the X server holds it; empty for an unnamed one.
    std::string pointer_shape() const
    {
        XFixesCursorImage* image = XFixesGetCursorImage(m_display);
        if (!image)
            return {};
        std::string name = image->name ? image->name : "";
        XFree(image);
        return name;
    }

private:
    // Every event reaches the server before the next one, a little apart as a hand gives them.
    // A player's pace: each action is seen through before the next.
    void settle() { std::this_thread::sleep_for(25ms); }

    Display* m_display;
};

// The client's top-level window and its X windows.
class ClientWindow {
public:
    ClientWindow(Display* display, pid_t pid) : m_display(display), m_pid(pid) {}

    // Waits for the client's visible top-level window named "Varnok".
    bool find(Clock::duration deadline)
    {
        const auto end = Clock::now() + deadline;
        while (Clock::now() < end) {
            for (Window candidate : children(DefaultRootWindow(m_display)))
                if (owner_pid(candidate) == m_pid && name(candidate) == "Varnok" && viewable(candidate)) {
                    m_window = candidate;
                    return true;
                }
            std::this_thread::sleep_for(100ms);
        }
        return false;
    }

    Window id() const { return m_window; }

    Rect frame() const
    {
        XWindowAttributes attributes;
        XGetWindowAttributes(m_display, m_window, &attributes);
        int x = 0, y = 0;
        Window child;
        XTranslateCoordinates(m_display, m_window, DefaultRootWindow(m_display), 0, 0, &x, &y, &child);
        return {x, y, attributes.width, attributes.height};
    }

    // A point given in the window's own pixels, on the screen.
    Point at(int x, int y) const
    {
        const Rect now = frame();
        return {now.x + x, now.y + y};
    }

    // True when one of the window's X windows has this place and size and is shown.
    bool shows_child(Rect place) const
    {
        const Rect top = frame();
        std::vector<Window> pending = children(m_window);
        while (!pending.empty()) {
            const Window window = pending.back();
            pending.pop_back();
            XWindowAttributes attributes;
            if (!XGetWindowAttributes(m_display, window, &attributes))
                continue;
            int x = 0, y = 0;
            Window child;
            XTranslateCoordinates(m_display, window, DefaultRootWindow(m_display), 0, 0, &x, &y, &child);
            if (x - top.x == place.x && y - top.y == place.y && attributes.width == place.width &&
                attributes.height == place.height && attributes.map_state == IsViewable)
                return true;
            for (Window below : children(window))
                pending.push_back(below);
        }
        return false;
    }

    // True when the move loop's outline, a top-level window of the client beside the main one,
    // is shown with this place and size.
    bool shows_outline(Rect place) const
    {
        for (Window top : children(DefaultRootWindow(m_display))) {
            if (top == m_window || owner_pid(top) != m_pid || !viewable(top))
                continue;
            XWindowAttributes attributes;
            XGetWindowAttributes(m_display, top, &attributes);
            if (Rect{attributes.x, attributes.y, attributes.width, attributes.height} == place)
                return true;
        }
        return false;
    }

    // The client's X windows: its top-level windows (shown or not, each carries the process
    // id) and every window inside them.
    int x_window_count() const
    {
        std::vector<Window> pending;
        for (Window top : children(DefaultRootWindow(m_display)))
            if (owner_pid(top) == m_pid)
                pending.push_back(top);
        int count = 0;
        while (!pending.empty()) {
            const Window window = pending.back();
            pending.pop_back();
            ++count;
            for (Window below : children(window))
                pending.push_back(below);
        }
        return count;
    }

private:
    std::vector<Window> children(Window parent) const
    {
        Window root, up, *list = nullptr;
        unsigned count = 0;
        std::vector<Window> result;
        if (XQueryTree(m_display, parent, &root, &up, &list, &count)) {
            result.assign(list, list + count);
            XFree(list);
        }
        return result;
    }

    pid_t owner_pid(Window window) const
    {
        const Atom property = XInternAtom(m_display, "_NET_WM_PID", False);
        Atom type;
        int format;
        unsigned long items, left;
        unsigned char* data = nullptr;
        pid_t pid = 0;
        if (XGetWindowProperty(m_display, window, property, 0, 1, False, XA_CARDINAL, &type, &format, &items, &left,
                               &data) == Success &&
            data) {
            if (items == 1)
                pid = static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data));
            XFree(data);
        }
        return pid;
    }

    std::string name(Window window) const
    {
        char* text = nullptr;
        std::string result;
        if (XFetchName(m_display, window, &text) && text) {
            result = text;
            XFree(text);
        }
        return result;
    }

    bool viewable(Window window) const
    {
        XWindowAttributes attributes;
        return XGetWindowAttributes(m_display, window, &attributes) && attributes.map_state == IsViewable;
    }

    Display* m_display;
    pid_t m_pid;
    Window m_window = 0;
};

// Windows come and go while the tree is walked: a request about one that has just gone fails
// with BadWindow, and the walk takes it as not there.
int on_x_error(Display*, XErrorEvent* error)
{
    if (error->error_code != BadWindow)
        std::fprintf(stderr, "X error %d on request %d\n", error->error_code, error->request_code);
    return 0;
}

// Waits until the condition holds, looking every 50 ms; false past the deadline.
bool wait_until(const std::function<bool()>& condition, Clock::duration deadline = 5s)
{
    const auto end = Clock::now() + deadline;
    while (!condition()) {
        if (Clock::now() >= end)
            return false;
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

double seconds_since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// ---- Where the controls are, in the window's own pixels ---------------------------------------
// The layout places them in twips (15 to a pixel); the settings panel opens at (233, 200).

constexpr int TitleBarMiddle = 13;
constexpr Point AddressEntry{500, 40};
constexpr Point EnterButton{922, 39};
constexpr Point ReloadButton{994, 39};
constexpr Point SettingsButton{1066, 39};
constexpr Point StartStopButton{1138, 39};
constexpr Rect Panel{233, 200, 780, 450};
constexpr Point PanelClose{Panel.x + 761, Panel.y + 14};
constexpr Point MoveUpButton{Panel.x + 122, Panel.y + 368};
constexpr Point MoveDownButton{Panel.x + 162, Panel.y + 368};
// The task rows: the first one's middle, their height, and a place on a row right of its texts.
constexpr int FirstTaskRow = 288;
constexpr int TaskRowHeight = 17;
constexpr int TaskRowCount = 10;
constexpr int TaskRowText = 300;
constexpr int TaskRowBlank = 402;
// The maximise and restore buttons stand this far left of the window's right edge.
constexpr int MaximizeFromRight = 62;

// On the game page and the battle report, laid out by the page in the window's 1199 x 797.
constexpr Point ThunderButton{924, 227};
constexpr Point MapButton{922, 564};
constexpr Point ReportLink{893, 622};
constexpr Point BackFromReport{411, 433};
constexpr Rect GameField{20, 180, 780, 460};
constexpr Point AtRest{600, 700};

bool is_selection_blue(Color color) { return color.b > 150 && color.b > color.r + 70; }

// ---- The play ---------------------------------------------------------------------------------

struct Action {
    const char* name;
    std::function<bool()> run;
    int done = 0;
    int confirmed = 0;
};

class Play {
public:
    Play(Desk& desk, ClientWindow& window, ServerLog& log) : m_desk(desk), m_window(window), m_log(log) {}

    std::vector<Action> actions()
    {
        return {
            {"pointer round the edges and corners", [this] { return edges(); }},
            {"title bar dragged away and back", [this] { return title_bar_drag(); }},
            {"settings panel opened (挂机设置)", [this] { return open_panel(); }},
            {"task moved up (上移)", [this] { return move_task(true); }},
            {"task moved down (下移)", [this] { return move_task(false); }},
            {"settings panel closed (× or 挂机设置)", [this] { return close_panel(); }},
            {"game field clicked, Space for the thunder", [this] { return play_game(); }},
            {"pop-up by window.open (world map)", [this] { return open_map(); }},
            {"address strip: game page on 127.0.0.2", [this] { return enter_address("127.0.0.2", GamePage); }},
            {"game reloaded (刷新游戏)", [this] { return reload(); }},
            {"start/stop caption (启动挂机)", [this] { return toggle_start(); }},
            {"maximised and restored", [this] { return maximize_and_restore(); }},
            {"link to the battle report and back", [this] { return report_and_back(); }},
            {"address strip: game page on 127.0.0.1", [this] { return enter_address("127.0.0.1", GamePage); }},
        };
    }

    // The state every idle stretch starts from: panel closed, the battle report loaded, the
    // pointer resting inside the page.
    bool come_to_rest()
    {
        const bool loaded = enter_address("127.0.0.1", ReportPage);
        m_desk.move(m_window.at(AtRest.x, AtRest.y));
        return loaded;
    }

    bool back_to_the_game()
    {
        m_log.mark();
        m_desk.click(at(BackFromReport));
        m_page = GamePage;
        return m_log.wait_for(GamePage, m_host);
    }

private:
    Point at(Point point) const { return m_window.at(point.x, point.y); }

    // Round the edges and corners, each with the resize shape the window's poll gives it; the top
    // edge keeps the shape the pointer had before.
    bool edges()
    {
        const int right = m_window.frame().width - 2, bottom = m_window.frame().height - 2, middle_x = right / 2,
                  middle_y = bottom / 2;
        struct Place {
            Point at;
            const char* shape;
        };
        const Place places[] = {
            {{1, middle_y}, "ew-resize"},    {{1, bottom}, "nesw-resize"},    {{middle_x, bottom}, "ns-resize"},
            {{right, bottom}, "nwse-resize"}, {{right, middle_y}, "ew-resize"}, {{right, 1}, "nesw-resize"},
            {{middle_x, 1}, nullptr},         {{1, 1}, "nwse-resize"},
        };
        bool shown = true;
        for (const Place& place : places) {
            m_desk.move(m_window.at(place.at.x, place.at.y));
            if (place.shape)
                shown &= wait_until([&] { return m_desk.pointer_shape() == place.shape; }, 2s);
            else
                std::this_thread::sleep_for(300ms);
        }
        m_desk.move(at(AtRest));
        return shown;
    }

    // The window's own move loop shows an outline from the press on; the window takes the
    // outline's place at the release.
    bool drag_title_bar(Point by)
    {
        const Rect before = m_window.frame();
        const Rect after{before.x + by.x, before.y + by.y, before.width, before.height};
        const Point grip = m_window.at(before.width / 2, TitleBarMiddle);
        m_desk.move(grip);
        m_desk.button(true);
        const bool held = wait_until([&] { return m_window.shows_outline(before); });
        constexpr int Steps = 8;
        for (int step = 1; step <= Steps; ++step)
            m_desk.move({grip.x + by.x * step / Steps, grip.y + by.y * step / Steps});
        const bool followed = held && wait_until([&] { return m_window.shows_outline(after); });
        m_desk.button(false);
        return followed && wait_until([&] { return m_window.frame() == after; });
    }

    bool title_bar_drag()
    {
        const Point grip = m_window.at(m_window.frame().width / 2, TitleBarMiddle);
        m_desk.move({grip.x - 200, grip.y});
        const bool away = drag_title_bar({40, 24});
        // A second press at once, where the first one ended, would make a double click.
        std::this_thread::sleep_for(1s);
        return drag_title_bar({-40, -24}) && away;
    }

    bool open_panel()
    {
        if (!m_window.shows_child(Panel))
            m_desk.click(at(SettingsButton));
        return wait_until([&] { return m_window.shows_child(Panel); });
    }

    Point task_row(int row, int x) const { return at({x, FirstTaskRow + (row - 1) * TaskRowHeight}); }

    bool row_selected(int row) const { return is_selection_blue(m_desk.pixel(task_row(row, TaskRowBlank))); }

    // Selects a task that can move that way, moves it, and sees the selection follow it.
    bool move_task(bool up)
    {
        if (!open_panel())
            return false;
        m_row = m_row % (TaskRowCount - 2) + 2;
        m_desk.click(task_row(m_row, TaskRowText));
        if (!wait_until([&] { return row_selected(m_row); }))
            return false;
        m_desk.click(at(up ? MoveUpButton : MoveDownButton));
        const int target = up ? m_row - 1 : m_row + 1;
        return wait_until([&] { return row_selected(target) && !row_selected(m_row); });
    }

    bool close_panel()
    {
        m_desk.click(at(++m_closes % 2 ? PanelClose : SettingsButton));
        return wait_until([&] { return !m_window.shows_child(Panel); });
    }

    // The shots show as sparks on the field; the thunder's cooldown shows on its button.
    bool play_game()
    {
        for (int shot = 0; shot < 4; ++shot)
            m_desk.click(at({GameField.x + GameField.width * (2 + shot) / 7, GameField.y + GameField.height / 2}));
        const std::vector<Color> before = m_desk.line_across(at(ThunderButton));
        XSetInputFocus(m_desk.display(), m_window.id(), RevertToParent, CurrentTime);
        m_desk.key(XK_space);
        return wait_until([&] { return m_desk.line_across(at(ThunderButton)) != before; });
    }

    bool open_map()
    {
        m_log.mark();
        m_desk.click(at(MapButton));
        m_page = MapPage;
        return m_log.wait_for(MapPage, m_host);
    }

    bool reload()
    {
        m_log.mark();
        m_desk.click(at(ReloadButton));
        return m_log.wait_for(m_page, m_host);
    }

    // The caption is drawn on the button: after each click it differs from the one before. Right
    // after a click the button has the focus and not the pointer, so only the caption can differ.
    bool toggle_start()
    {
        const Point middle = at(StartStopButton);
        if (m_start_caption.empty())
            m_start_caption = m_desk.line_across(middle);
        m_desk.click(middle);
        m_desk.move(at(AtRest));
        const std::vector<Color> before = m_start_caption;
        const bool changed = wait_until([&] { return m_desk.line_across(middle) != before; });
        m_start_caption = m_desk.line_across(middle);
        return changed;
    }

    bool maximize_and_restore()
    {
        const Rect normal = m_window.frame();
        m_desk.click(m_window.at(normal.width - MaximizeFromRight, TitleBarMiddle));
        const int screen_width = DisplayWidth(m_desk.display(), DefaultScreen(m_desk.display()));
        const bool maximized = wait_until([&] { return m_window.frame().width == screen_width; });
        const Rect large = m_window.frame();
        m_desk.click(m_window.at(large.width - MaximizeFromRight, TitleBarMiddle));
        const bool restored = wait_until([&] { return m_window.frame() == normal; });
        m_desk.move(at(AtRest));
        return maximized && restored;
    }

    bool report_and_back()
    {
        m_log.mark();
        m_desk.click(at(ReportLink));
        if (!m_log.wait_for(ReportPage, m_host))
            return false;
        std::this_thread::sleep_for(PauseBetweenActions);
        m_log.mark();
        m_desk.click(at(BackFromReport));
        m_page = GamePage;
        return m_log.wait_for(GamePage, m_host);
    }

    // Types the address into the strip, as a player does, and enters it.
    bool enter_address(const std::string& host, const std::string& path)
    {
        XSetInputFocus(m_desk.display(), m_window.id(), RevertToParent, CurrentTime);
        m_desk.click(at(AddressEntry));
        m_desk.key(XK_a, XK_Control_L);
        m_desk.type(host + ":" + std::to_string(DemoPort) + path);
        m_log.mark();
        m_desk.click(at(EnterButton));
        m_host = host;
        m_page = path;
        return m_log.wait_for(path, host);
    }

    Desk& m_desk;
    ClientWindow& m_window;
    ServerLog& m_log;
    // The page the game browser shows, and its host.
    std::string m_host = "127.0.0.1";
    std::string m_page = GamePage;
    int m_row = 0;
    int m_closes = 0;
    // The start/stop button as it looked after the last click.
    std::vector<Color> m_start_caption;
};

// ---- Figures ----------------------------------------------------------------------------------

struct Sample {
    double seconds = 0;
    double idle_cpu_percent = 0;
    double memory_mib = 0;
    int fds = 0;
    int threads = 0;
    int x_windows = 0;
    // The engine's web content processes of the tree at the time.
    std::set<pid_t> web_processes;
    // The memory of the tree by the part that holds it: where growth comes from.
    std::map<std::string, OwnMemory> memory_by_part;
};

// The tree's CPU share over an idle stretch, then its memory and handles.
Sample idle_stretch(pid_t client, const ClientWindow& window, Clock::time_point start)
{
    Sample sample;
    std::this_thread::sleep_for(RestBeforeStretch);
    const auto before = cpu_ticks(client);
    const auto from = Clock::now();
    std::this_thread::sleep_for(IdleStretch);
    const auto after = cpu_ticks(client);
    const double wall = std::chrono::duration<double>(Clock::now() - from).count();
    long long ticks = 0;
    for (const auto& [pid, total] : after)
        ticks += total - (before.contains(pid) ? before.at(pid) : 0);
    sample.idle_cpu_percent = 100.0 * ticks / sysconf(_SC_CLK_TCK) / wall;
    std::this_thread::sleep_for(RestBeforeCounts);
    double kib = 0;
    for (pid_t pid : process_tree(client)) {
        const OwnMemory memory = own_memory(pid);
        kib += memory.total_kib();
        sample.memory_by_part[part_of(pid, client)] += memory;
        sample.fds += entry_count("/proc/" + std::to_string(pid) + "/fd");
        sample.threads += entry_count("/proc/" + std::to_string(pid) + "/task");
    }
    sample.web_processes = web_processes(client);
    sample.memory_mib = kib / 1024;
    sample.x_windows = window.x_window_count();
    sample.seconds = seconds_since(start);
    return sample;
}

struct Goal {
    const char* figure;
    std::string reference;
    std::string end;
    double ratio;
    double bound;
};

std::string text(const char* format, double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

struct Peaks {
    double reference_mib = 0;
    double end_mib = 0;
    double minutes = 0;
};

// The highest memory of the rounds within the stretch from the reference on, and of the last
// rounds within a stretch as long.
Peaks memory_peaks(const Sample& reference, const std::vector<Sample>& samples, Clock::duration run_length)
{
    const double play_after = std::chrono::duration<double>(run_length).count() - reference.seconds;
    const double stretch = std::min(std::chrono::duration<double>(PeakStretch).count(), play_after / 2);
    const double end = samples.back().seconds;
    Peaks peaks{0, 0, stretch / 60};
    for (const Sample& sample : samples) {
        if (sample.seconds >= reference.seconds && sample.seconds < reference.seconds + stretch)
            peaks.reference_mib = std::max(peaks.reference_mib, sample.memory_mib);
        if (sample.seconds > end - stretch && sample.seconds >= reference.seconds)
            peaks.end_mib = std::max(peaks.end_mib, sample.memory_mib);
    }
    return peaks;
}

// Prints the table; true when every figure meets its goal. With peaks, the memory goal is taken on
// them.
bool report(const Sample& reference, const Sample& end, const std::vector<Sample>& samples, double memory_goal,
            const std::optional<Peaks>& peaks)
{
    double cpu_sum = 0, cpu_worst = 0;
    for (const Sample& sample : samples) {
        cpu_sum += sample.idle_cpu_percent;
        cpu_worst = std::max(cpu_worst, sample.idle_cpu_percent);
    }
    const double cpu_mean = cpu_sum / samples.size();
    const std::string at = text("at %.0f s", reference.seconds);
    const Goal memory =
        peaks ? Goal{"memory of the process tree (PSS less mapped files), highest of the rounds of the stretch",
                     text("%.1f MiB", peaks->reference_mib), text("%.1f MiB", peaks->end_mib),
                     peaks->end_mib / peaks->reference_mib, memory_goal}
              : Goal{"memory of the process tree (PSS less mapped files)", text("%.1f MiB", reference.memory_mib),
                     text("%.1f MiB", end.memory_mib), end.memory_mib / reference.memory_mib, memory_goal};
    const Goal goals[] = {
        memory,
        {"open file descriptors of the tree", text("%.0f", reference.fds), text("%.0f", end.fds),
         double(end.fds) / reference.fds, HandlesGoal},
        {"threads of the tree", text("%.0f", reference.threads), text("%.0f", end.threads),
         double(end.threads) / reference.threads, ThreadsGoal},
        {"X windows of the client", text("%.0f", reference.x_windows), text("%.0f", end.x_windows),
         double(end.x_windows) / reference.x_windows, 1.0},
        {"idle CPU, share of one core (mean)", text("goal %.0f %%", IdleCpuGoalPercent), text("%.2f %%", cpu_mean),
         cpu_mean / IdleCpuGoalPercent, 1.0},
    };
    bool met = true;
    std::printf("\n| figure | %s | at end (%.0f s) | ratio | goal |\n|---|---|---|---|---|\n", at.c_str(), end.seconds);
    for (const Goal& goal : goals) {
        const bool ok = goal.ratio <= goal.bound;
        met &= ok;
        std::printf("| %s | %s | %s | %.2f | <= %.2f%s |\n", goal.figure, goal.reference.c_str(), goal.end.c_str(),
                    goal.ratio, goal.bound, ok ? "" : " MISSED");
    }
    std::printf("idle CPU over %zu stretches of %lld s: worst %.2f %% of one core\n", samples.size(),
                static_cast<long long>(IdleStretch.count()), cpu_worst);
    if (peaks)
        std::printf("memory: highest of the rounds of the first and the last %.1f min after the reference; the "
                    "reference round alone against the last: %.1f -> %.1f MiB, %.2f\n",
                    peaks->minutes, reference.memory_mib, end.memory_mib, end.memory_mib / reference.memory_mib);
    return met;
}

// One line of MiB per part: anonymous + shared memory.
void print_parts(const Sample& sample)
{
    std::printf("         ");
    for (const auto& [part, memory] : sample.memory_by_part)
        std::printf("  %s %.1f + %.1f", part.c_str(), memory.anonymous_kib / 1024, memory.shared_kib / 1024);
    std::printf("\n");
}

void print_sample(const Sample& sample, const char* note)
{
    std::printf("%6.0f s  memory %7.1f MiB  fds %4d  threads %4d  X windows %3d  idle CPU %5.2f %%%s\n", sample.seconds,
                sample.memory_mib, sample.fds, sample.threads, sample.x_windows, sample.idle_cpu_percent, note);
    print_parts(sample);
    std::fflush(stdout);
}

// Where the memory grew between the reference and the end, part by part.
void report_parts(const Sample& reference, const Sample& end)
{
    std::printf("\n| part of the tree (MiB, anonymous + shared) | reference | at end | ratio |\n|---|---|---|---|\n");
    for (const auto& [part, memory] : end.memory_by_part) {
        const auto before = reference.memory_by_part.find(part);
        const OwnMemory then = before != reference.memory_by_part.end() ? before->second : OwnMemory{};
        std::printf("| %s | %.1f + %.1f | %.1f + %.1f | %.2f |\n", part.c_str(), then.anonymous_kib / 1024,
                    then.shared_kib / 1024, memory.anonymous_kib / 1024, memory.shared_kib / 1024,
                    then.total_kib() > 0 ? memory.total_kib() / then.total_kib() : 0.0);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s CLIENT DEMO_SERVER [MINUTES]\n", argv[0]);
        return 2;
    }
    const double minutes = argc > 3 ? std::atof(argv[3]) : 30;
    const auto run_length = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(minutes * 60));
    const bool long_run = minutes >= 10;
    const Clock::duration baseline = long_run ? Clock::duration(5min) : run_length / 4;

    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "soak_bench needs a display of its own\n");
        return 2;
    }
    XSetErrorHandler(on_x_error);
    if (port_answers("127.0.0.1", DemoPort)) {
        std::fprintf(stderr, "port %d on 127.0.0.1 is taken: the demo server cannot start\n", DemoPort);
        return 2;
    }
    const LogFolder folder;
    const std::string log_path = folder.path + "/server.log";
    const pid_t server = spawn({argv[2], "--log", log_path});
    if (!wait_until([] { return port_answers("127.0.0.1", DemoPort); }, 10s) || !running(server)) {
        std::fprintf(stderr, "the demo server did not start\n");
        stop(server);
        return 2;
    }
    ServerLog log(log_path);
    // The client's standard error goes to a file of its own, where the watch reads it.
    const std::string client_log = folder.path + "/client.log";
    const pid_t client = spawn({"/bin/sh", "-c", "exec \"$0\" 2>>\"$1\"", argv[1], client_log});
    ClientWindow window(display, client);
    if (!window.find(30s) || !log.wait_for("/softmain/wd/loaded.asp", "127.0.0.1", 30s)) {
        std::fprintf(stderr, "the client showed no game page within 30 s\n");
        stop(client);
        stop(server);
        return 2;
    }

    WebProcessWatch watch(client, client_log);
    Desk desk(display);
    Play play(desk, window, log);
    std::vector<Action> actions = play.actions();
    std::vector<Sample> samples;
    std::optional<Sample> reference;
    int rests = 0, rests_confirmed = 0, engine_restarts = 0;
    const auto start = Clock::now();
    std::printf("soak: %.1f min of play, the reference after %.0f s; %zu actions a round, then an idle stretch\n",
                minutes, std::chrono::duration<double>(baseline).count(), actions.size());
    auto round_start = start;
    while (running(client)) {
        for (Action& action : actions) {
            if (!running(client))
                break;
            ++action.done;
            const bool ok = action.run();
            action.confirmed += ok;
            if (!ok)
                std::printf("%6.0f s  did not take effect: %s\n", seconds_since(start), action.name);
            watch.look(seconds_since(start));
            std::this_thread::sleep_for(PauseBetweenActions);
        }
        ++rests;
        const bool rested = play.come_to_rest();
        samples.push_back(idle_stretch(client, window, start));
        rests_confirmed += rested && play.back_to_the_game();
        // A web process that ended by the engine's own fault and came back (the control reloads the
        // page) brings processes, handles and caches of its own: the figures start again from it.
        const bool engine_restarted = reference && samples.back().web_processes != reference->web_processes;
        engine_restarts += engine_restarted;
        const bool is_reference = engine_restarted || (!reference && Clock::now() - start >= baseline);
        if (is_reference)
            reference = samples.back();
        print_sample(samples.back(), engine_restarted ? "  (reference again: the web process was started anew)"
                                     : is_reference   ? "  (reference)"
                                                      : "");
        // The last round is the one that ends nearest to the run's length.
        const auto now = Clock::now();
        const auto round = now - round_start;
        round_start = now;
        if (now - start + round / 2 >= run_length)
            break;
    }
    const bool client_ran = running(client);
    stop(client);
    stop(server);
    if (!client_ran || !reference) {
        std::fprintf(stderr, "%s\n",
                     client_ran ? "the run was too short for a reference" : "the client ended during the play");
        return 1;
    }

    int done = 0, confirmed = 0;
    std::printf("\n| action | done | seen to take effect |\n|---|---|---|\n");
    for (const Action& action : actions) {
        std::printf("| %s | %d | %d |\n", action.name, action.done, action.confirmed);
        done += action.done;
        confirmed += action.confirmed;
    }
    std::printf("| idle stretch on the battle report, then back to the game | %d | %d |\n", rests, rests_confirmed);
    watch.report();
    std::printf("web process started anew after the reference: %d times\n", engine_restarts);
    const bool met = long_run ? report(*reference, samples.back(), samples, LongRunMemoryGoal,
                                       memory_peaks(*reference, samples, run_length))
                              : report(*reference, samples.back(), samples, ShortRunMemoryGoal, std::nullopt);
    report_parts(*reference, samples.back());
    const bool played = confirmed == done && rests_confirmed == rests;
    if (!played)
        std::printf("the play went wrong: not every action took effect\n");
    return met && played ? 0 : 1;
}

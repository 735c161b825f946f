#pragma once
#include "tests/gui/browser/BrowserTesting.h"

#include <chrono>
#include <string>

namespace hostile_testing {

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VARNOK_CHECKED_BUILD
#endif
#endif

// The longest the window may go without running its events while a hostile page runs: a window
// that stands still for a second has hung, to the player. The checked build records a whole
// stack for every allocation, which makes the toolkit's own work several times slower: the round
// through the controls (maximise, restore, the panel, typing) stalled it 2.3 s there.
#ifdef VARNOK_CHECKED_BUILD
inline constexpr std::chrono::milliseconds TolerableStall{5000};
#else
inline constexpr std::chrono::milliseconds TolerableStall{1000};
#endif

// The largest gap between the ticks of a short timer on the GUI thread while it lives: how long
// the main loop went without running its events.
class MainLoopWatch {
public:
    MainLoopWatch();
    MainLoopWatch(const MainLoopWatch&) = delete;
    MainLoopWatch& operator=(const MainLoopWatch&) = delete;
    ~MainLoopWatch();
    std::chrono::milliseconds longest_gap() const;

private:
    static int tick(void* self);
    unsigned m_source = 0;
    std::chrono::steady_clock::time_point m_last;
    std::chrono::steady_clock::duration m_longest{};
};

// The program's window against a hostile page: its own controls worked with real input (XTest).
class HostileTest : public browser_testing::GameBoxTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Maximises and restores the window by its buttons, and reads the sizes back from the X server.
    static void expect_window_buttons_work();
    // Opens the settings panel by its button and closes it by its own close button.
    static void expect_settings_panel_opens_and_closes();
    // Types the address into the strip key by key and presses "进入平台"; waits until the game
    // browser has completed the page it names (the strip puts "http://" in front).
    static void enter_address(const std::string& host_and_path);
    // All three, the address last: it takes the game browser off the hostile page.
    static void expect_controls_work_then_leave_for(const std::string& path);

    // Whether the program's window is still shown.
    static bool window_mapped();
};

}  // namespace hostile_testing

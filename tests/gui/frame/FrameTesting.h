#pragma once
#include "platform/forms/Form.h"
#include "tests/support/SyntheticInput.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <vector>

class GameBox;
namespace Gtk { class Widget; class Window; }

namespace frame_testing {

using synthetic_input::Button;
using synthetic_input::Point;

// Where the tests show the window: its own size, away from every edge of the private display.
inline const forms::ScreenRect Start{300, 200, 1199, 797};
// The whole of the private display's screen.
inline const forms::ScreenRect Desktop{0, 0, 1920, 1080};

// What the window manager sends when the user closes a window from its frame, the keyboard or
// the taskbar.
void send_close_command(Gtk::Window& window);
// True while the program holds the pointer with a grab of its own (a move or size loop).
bool pointer_grabbed();

// Clicks a small window of the test's own, so that the toolkit does not take the test's next
// press for the second of a double click.
void forget_clicks();

// Runs the events that have arrived until none is left (bounded).
void settle();

// Steps that run from the event loop, so also inside a modal loop that the test's own input
// started: each step's action runs once its condition holds, in order. Past the deadline it
// gives up and lets the pointer's buttons go, so that no loop stays open.
class InputScript {
public:
    explicit InputScript(std::chrono::milliseconds deadline = std::chrono::milliseconds(8000));
    InputScript(const InputScript&) = delete;
    InputScript& operator=(const InputScript&) = delete;
    ~InputScript();

    InputScript& step(std::function<bool()> ready, std::function<void()> action);
    void start();
    bool finished() const { return m_next == m_steps.size(); }
    bool timed_out() const { return m_timed_out; }

private:
    static int tick(void* self);
    struct Step {
        std::function<bool()> ready;
        std::function<void()> action;
    };
    std::vector<Step> m_steps;
    std::size_t m_next = 0;
    std::chrono::steady_clock::time_point m_end;
    std::chrono::milliseconds m_deadline;
    unsigned m_source = 0;
    bool m_timed_out = false;
};

// Presses the button at from and, once the program's move or size loop holds the pointer,
// moves it to to, waits for while_held (when given) and releases. True when all of it happened
// and the loop let the pointer go.
bool drag(Button button, Point from, Point to, const std::function<bool()>& while_held = {});

// Presses at from, moves to to and releases, for presses that must start no loop. True when no
// loop took the pointer meanwhile.
bool press_without_loop(Button button, Point from, Point to);

// The outline of a move or size loop while one is shown.
bool outline_at(const forms::ScreenRect& rect);
bool outline_shown();

// The program's window, loaded and shown once for the whole test program, in the normal state
// at the given place with its layout done, the poll connected and full-window dragging off.
GameBox& shown_box(const forms::ScreenRect& rect);
// Shows the window at Start, moves it by its title bar, maximises it by its button and restores
// it: it fills the desktop, laid out for it, and comes back where it was moved, in the normal
// state and laid out again. Run it inside ASSERT_NO_FATAL_FAILURE.
void expect_move_maximise_and_restore();
// Waits for the poll's next tick, which sees the pointer where it is now.
bool wait_for_poll();
// While off, the timer ticks without running the poll.
void set_poll_running(bool running);

}  // namespace frame_testing

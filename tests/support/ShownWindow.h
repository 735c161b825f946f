#pragma once
#include "platform/forms/Form.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

class GameBox;

namespace test_support {

// How a test program wants the program's window shown. The window loads once for the whole test
// program; each suite asks for what it differs in.
struct WindowShowing {
    // Runs once, right before the window loads: servers to start, handlers to wrap.
    std::function<void(GameBox&)> before_load = {};
    // What must hold, besides the window being shown, before the load counts as done: its pages
    // completed, say.
    std::function<bool(GameBox&)> loaded = {};
    // Where the window then stands, in the normal state; none leaves it where it is.
    std::optional<forms::ScreenRect> place = {};
};

// The program's window, loaded and shown on the first call (as the program loads it, Form_Load
// with its wait), and on every call brought to the place asked for and laid out for its width.
testing::AssertionResult show_window(const WindowShowing& showing = {});

// Waits until the window is at rect on the screen.
testing::AssertionResult window_at(GameBox& box, const forms::ScreenRect& rect);

}  // namespace test_support

#pragma once
#include "platform/forms/Color.h"

namespace Gtk { class Window; }

namespace screen_input {

// Real pointer and keyboard input through the XTest extension, as a player's devices give it,
// at screen coordinates.
void click_at(int x, int y);
void press_key(unsigned long keysym);
// Gives the window the input focus, which no window manager does under Xvfb, and waits until
// the toolkit has it; false when it did not come.
bool focus_window(Gtk::Window& window);
// The colour of a pixel on the screen, read back from the X server.
forms::Color screen_pixel(int x, int y);

}  // namespace screen_input

#pragma once
#include <initializer_list>
#include <string>

namespace Gtk { class Widget; class Window; }

// Real pointer and keyboard input through the X server's XTest extension, as a player's devices
// give it, at screen coordinates. Every call returns once the X server has carried it out. The
// input goes through the toolkit's X connection where the program has opened one, else through a
// connection of its own to $DISPLAY.
namespace synthetic_input {

// X button numbers; the wheel turns as buttons 4 (up) and 5 (down).
enum class Button { Left = 1, Middle = 2, Right = 3, WheelUp = 4, WheelDown = 5 };

struct Point {
    int x, y;
};

void move_pointer(Point point);
void press(Button button);
void release(Button button);
// Moves the pointer to the point, then presses and releases the button there.
void click_at(Point point, Button button = Button::Left);

// Keys by their X key symbols (XK_Tab and the like, from <X11/keysym.h>).
void key_down(unsigned long keysym);
void key_up(unsigned long keysym);
// Presses the keys together: each goes down in the order given and they come up in reverse, so
// the first ones are held while the last goes down and up (Control and V, say).
void press_keys(std::initializer_list<unsigned long> keysyms);
void press_key(unsigned long keysym);
// Types printable ASCII text key by key, with Shift where the keyboard's first level does not
// carry the character.
void type_text(const std::string& text);

// The screen point at (dx, dy) from the widget's top-left corner.
Point screen_point(Gtk::Widget& widget, int dx, int dy);
// Gives the window the keyboard focus, which nothing else does without a window manager.
void focus(Gtk::Window& window);

}  // namespace synthetic_input

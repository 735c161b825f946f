#pragma once
#include <functional>

namespace forms {

// Mouse pointer values, of the program-wide pointer and of a picture box's own.
enum class MousePointerValue {
    Default = 0,
    SizeNESW = 6,
    SizeNS = 7,
    SizeNWSE = 8,
    SizeWE = 9,
    // The custom pointer: the skin's button cursor.
    Button = 99,
};

// The primary screen.
namespace Screen {
double Width();   // twips
double Height();  // twips
double TwipsPerPixelX();
double TwipsPerPixelY();
MousePointerValue MousePointer();
// While not Default, this pointer shows over every window of the program.
void MousePointer(MousePointerValue value);
// True when the pointer has stayed over the program's windows and no event at all has reached
// the program since the last call: over its own windows every move of the pointer, and every
// move of a window, comes to the program as an event, so neither can have moved.
bool PointerAtRest();
// Calls the action once, at the next event that reaches the program: until one comes,
// PointerAtRest stays true. A later call takes the place of an action still waiting.
void AtNextEvent(std::function<void()> action);
}  // namespace Screen

}  // namespace forms

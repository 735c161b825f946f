#pragma once

namespace forms {

// Program-wide mouse pointer values.
enum class MousePointerValue {
    Default = 0,
    SizeNESW = 6,
    SizeNS = 7,
    SizeNWSE = 8,
    SizeWE = 9,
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
}  // namespace Screen

}  // namespace forms

#pragma once
#include "platform/win32/Types.h"

namespace win32 {

struct POINT {
    LONG x = 0;
    LONG y = 0;
};

// left and top are the first pixels inside, right and bottom the first pixels outside.
struct RECT {
    LONG left = 0;
    LONG top = 0;
    LONG right = 0;
    LONG bottom = 0;
};

// The window's rectangle in screen pixels: a window of the program, the taskbar that FindWindowA
// found, or the desktop (the primary monitor). FALSE, with the rectangle left as it was, for a
// handle that names none of them.
BOOL GetWindowRect(HWND window, RECT* rect);
// The pointer's position in screen pixels.
BOOL GetCursorPos(POINT* point);
// Ends the program's hold on the pointer, so that a move or size loop can take it.
BOOL ReleaseCapture();
// Only the taskbar is known: the class "Shell_TrayWnd" finds the desktop's panels taken together,
// whose rectangle is the band of the monitor they reserve, so that the monitor's height less the
// taskbar's is the work area's (0 when they reserve nothing); window_name is not looked at. Any
// other class finds 0.
HWND FindWindowA(const char* class_name, const char* window_name);
// The desktop, whose rectangle is the primary monitor's.
HWND GetDesktopWindow();

}  // namespace win32

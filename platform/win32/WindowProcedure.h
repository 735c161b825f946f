#pragma once
#include "platform/win32/Types.h"
#include "platform/win32/Window.h"

#include <cstdint>

namespace win32 {

using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using WNDPROC = LRESULT (*)(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

inline constexpr int GWL_WNDPROC = -4;

inline constexpr UINT WM_GETMINMAXINFO = 0x24;
inline constexpr UINT WM_NCLBUTTONDOWN = 0xA1;

// Hit-test codes: the part of a window frame that WM_NCLBUTTONDOWN presses.
inline constexpr WPARAM HTCAPTION = 2;
inline constexpr WPARAM HTLEFT = 10;
inline constexpr WPARAM HTRIGHT = 11;
inline constexpr WPARAM HTTOP = 12;
inline constexpr WPARAM HTTOPLEFT = 13;
inline constexpr WPARAM HTTOPRIGHT = 14;
inline constexpr WPARAM HTBOTTOM = 15;
inline constexpr WPARAM HTBOTTOMLEFT = 16;
inline constexpr WPARAM HTBOTTOMRIGHT = 17;

// The answer to WM_GETMINMAXINFO, in screen pixels. The maximised position is counted from the
// origin of the monitor's work area.
struct MINMAXINFO {
    POINT ptReserved;
    POINT ptMaxSize;
    POINT ptMaxPosition;
    POINT ptMinTrackSize;
    POINT ptMaxTrackSize;
};

// Hands WM_NCLBUTTONDOWN with a frame hit-test code, or WM_GETMINMAXINFO, to the window's current
// procedure; returns 0. Nothing happens for another message or a handle that is not a window of
// the program. The procedure every window starts with runs the move loop for HTCAPTION and the
// size loop for a sizing code, each returning when the mouse button is released, and leaves the
// record of WM_GETMINMAXINFO as it comes.
LRESULT SendMessageA(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
// Only GWL_WNDPROC: makes procedure the window's procedure and returns the one it replaces
// (null, with nothing changed, for another index, a null procedure or an unknown window).
WNDPROC SetWindowLongA(HWND window, int index, WNDPROC procedure);
// Calls the procedure with the message; 0 for a null procedure.
LRESULT CallWindowProcA(WNDPROC procedure, HWND window, UINT message, WPARAM wparam, LPARAM lparam);

}  // namespace win32

#pragma once
#include "platform/win32/Types.h"
#include "platform/win32/WindowProcedure.h"

#include <cstdint>

// The maximise limit: the smallest size the user may drag the window to, and the size of the
// maximised window, which is also the largest the user may drag it to; screen pixels.
extern std::int32_t MinTrackWidth;
extern std::int32_t MinTrackHeight;
extern std::int32_t MaxTrackWidth;
extern std::int32_t MaxTrackHeight;
// The window procedure that MinMaxWndProc replaced.
extern win32::WNDPROC OldWndProc;

// Keeps the limits (a maximum of 0 stands for the screen's size) and puts MinMaxWndProc in
// front of the window's procedure.
void HookMinMax(win32::HWND window, std::int32_t minTrackWidth, std::int32_t minTrackHeight, std::int32_t maxWidth,
                std::int32_t maxHeight);

// Answers the minimum/maximum-size query with the limits; passes every other message on.
win32::LRESULT MinMaxWndProc(win32::HWND window, win32::UINT message, win32::WPARAM wParam, win32::LPARAM lParam);

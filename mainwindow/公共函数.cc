/*
 * Holds one set of size limits and answers a window's size query from it. HookMinMax fills the
 * limits and then swaps in MinMaxWndProc, which reads them each time the query arrives. Limits and
 * replaced procedure are single globals, so they serve one hooked window at a time.
 */
#include "mainwindow/公共函数.h"

#include "platform/forms/Screen.h"

#include <cmath>

std::int32_t MinTrackWidth = 0;
std::int32_t MinTrackHeight = 0;
std::int32_t MaxTrackWidth = 0;
std::int32_t MaxTrackHeight = 0;
win32::WNDPROC OldWndProc = nullptr;

namespace {

// The screen's extent in whole pixels: its twips and the twips per pixel each rounded to a whole
// number (halves to even), then divided without remainder.
std::int32_t screen_pixels(double twips, double twips_per_pixel)
{
    // For example, 28800 twips at 15 twips per pixel give 1920.
    return static_cast<std::int32_t>(std::lrint(twips) / std::lrint(twips_per_pixel));
}

}  // namespace

void HookMinMax(win32::HWND window, std::int32_t minTrackWidth, std::int32_t minTrackHeight, std::int32_t maxWidth,
                std::int32_t maxHeight)
{
    MinTrackWidth = minTrackWidth;
    MinTrackHeight = minTrackHeight;
    MaxTrackWidth = maxWidth != 0 ? maxWidth : screen_pixels(forms::Screen::Width(), forms::Screen::TwipsPerPixelX());
    MaxTrackHeight =
        maxHeight != 0 ? maxHeight : screen_pixels(forms::Screen::Height(), forms::Screen::TwipsPerPixelY());
    // Hooked last, so that the first query already finds the limits filled in.
    OldWndProc = win32::SetWindowLongA(window, win32::GWL_WNDPROC, &MinMaxWndProc);
}

win32::LRESULT MinMaxWndProc(win32::HWND window, win32::UINT message, win32::WPARAM wParam, win32::LPARAM lParam)
{
    if (message != win32::WM_GETMINMAXINFO)
        return win32::CallWindowProcA(OldWndProc, window, message, wParam, lParam);
    auto* info = reinterpret_cast<win32::MINMAXINFO*>(lParam);
    info->ptMaxSize = win32::POINT{MaxTrackWidth, MaxTrackHeight};
    info->ptMaxPosition = win32::POINT{0, 0};
    info->ptMinTrackSize = win32::POINT{MinTrackWidth, MinTrackHeight};
    info->ptMaxTrackSize = win32::POINT{MaxTrackWidth, MaxTrackHeight};
    // The query ends here: the replaced procedure doesn't see it and cannot overwrite the limits.
    return 0;
}

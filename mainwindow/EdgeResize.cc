#include "mainwindow/GameBox.h"

#include "platform/forms/Screen.h"
#include "platform/win32/Window.h"
#include "platform/win32/WindowProcedure.h"

#include <string_view>

using forms::MousePointerValue;
namespace Screen = forms::Screen;

namespace {

struct EdgeCode {
    std::string_view edge;
    win32::WPARAM hit_test;
};

constexpr EdgeCode EdgeCodes[] = {
    {"Left", win32::HTLEFT},         {"Right", win32::HTRIGHT},         {"Up", win32::HTTOP},
    {"LeftUp", win32::HTTOPLEFT},    {"RightUp", win32::HTTOPRIGHT},    {"Down", win32::HTBOTTOM},
    {"LeftDown", win32::HTBOTTOMLEFT}, {"RightDown", win32::HTBOTTOMRIGHT},
};

win32::WPARAM hit_test_of(std::string_view edge)
{
    for (const auto& entry : EdgeCodes)
        if (entry.edge == edge)
            return entry.hit_test;
    return 0;
}

}  // namespace

// Every 100 ms: the bands are 5 pixels inside the left and top edges and 4 inside the right and
// bottom ones, and reach without bound beyond each edge; the first case that holds wins.
void GameBox::Timer1_Timer()
{
    // At rest nothing the poll looks at can have changed, and it costs the X server no round trip.
    // Nothing can change before the next event reaches the program either, so the poll sleeps
    // until one comes instead of waking the program ten times a second to find the same.
    if (Screen::PointerAtRest()) {
        Timer1.Enabled(false);
        Screen::AtNextEvent([this] { Timer1.Enabled(true); });
        return;
    }
    win32::RECT rect;
    win32::GetWindowRect(hWnd(), &rect);
    win32::POINT cursor;
    win32::GetCursorPos(&cursor);
    const bool L = cursor.x < rect.left + 5;
    const bool R = cursor.x > rect.right - 5;
    const bool T = cursor.y < rect.top + 5;
    const bool B = cursor.y > rect.bottom - 5;
    if (T && L) {
        Screen::MousePointer(MousePointerValue::SizeNWSE);
        ResizeEdge = "LeftUp";
    } else if (B && R) {
        Screen::MousePointer(MousePointerValue::SizeNWSE);
        ResizeEdge = "RightDown";
    } else if (R && T) {
        Screen::MousePointer(MousePointerValue::SizeNESW);
        ResizeEdge = "RightUp";
    } else if (B && L) {
        Screen::MousePointer(MousePointerValue::SizeNESW);
        ResizeEdge = "LeftDown";
    } else if (L) {
        Screen::MousePointer(MousePointerValue::SizeWE);
        ResizeEdge = "Left";
    } else if (R) {
        Screen::MousePointer(MousePointerValue::SizeWE);
        ResizeEdge = "Right";
    } else if (T) {
        ResizeEdge = "Up";
    } else if (B) {
        Screen::MousePointer(MousePointerValue::SizeNS);
        ResizeEdge = "Down";
    } else {
        Screen::MousePointer(MousePointerValue::Default);
    }
}

// A left press on the window's own surface sizes the window from the last edge the poll found,
// and the window is laid out again for its new size; that includes a resize from the top edge,
// which would otherwise leave the layout of the old size.
void GameBox::Form_MouseDown(int Button, int, double, double)
{
    if (Button != 1)
        return;
    win32::ReleaseCapture();
    if (ResizeEdge.empty())
        return;
    win32::SendMessageA(hWnd(), win32::WM_NCLBUTTONDOWN, hit_test_of(ResizeEdge), 0);
    调整大小();
}

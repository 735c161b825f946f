// The cursor poll: which edge it records and which pointer it shows for cursor positions around
// and inside the window, with the real pointer moved through XTest and the real timer ticking.
#include "mainwindow/GameBox.h"
#include "platform/forms/Screen.h"
#include "platform/win32/Window.h"
#include "tests/gui/GuiTesting.h"
#include "tests/gui/frame/FrameTesting.h"
#include "tests/support/ShownWindow.h"

#include <gtest/gtest.h>

using forms::MousePointerValue;
using forms::ScreenRect;
using synthetic_input::Point;

namespace {

struct PollCase {
    const char* name;
    Point cursor;
    const char* edge;
    MousePointerValue pointer;
};

void expect_poll(const ScreenRect& window, const std::vector<PollCase>& cases)
{
    GameBox& box = frame_testing::shown_box(window);
    win32::RECT rect;
    ASSERT_TRUE(win32::GetWindowRect(box.hWnd(), &rect));
    ASSERT_EQ(rect.left, window.x);
    ASSERT_EQ(rect.right, window.x + window.width);
    // Each case follows the one before: an edge or pointer left unchanged is the one it left.
    for (const auto& row : cases) {
        synthetic_input::move_pointer(row.cursor);
        win32::POINT cursor;
        ASSERT_TRUE(win32::GetCursorPos(&cursor));
        ASSERT_EQ(cursor.x, row.cursor.x) << row.name;
        ASSERT_EQ(cursor.y, row.cursor.y) << row.name;
        ASSERT_TRUE(frame_testing::wait_for_poll()) << row.name;
        EXPECT_EQ(box.ResizeEdge, row.edge) << row.name;
        EXPECT_EQ(forms::Screen::MousePointer(), row.pointer) << row.name;
    }
}

}  // namespace

// Window from (400, 300) to (1000, 700): bands are 5 pixels inside left and top, 4 inside right
// and bottom, and unbounded outside.
TEST(CursorPoll, BandsCornersAndBeyond)
{
    expect_poll(ScreenRect{400, 300, 600, 400},
                {
                    {"left band, last pixel", {404, 500}, "Left", MousePointerValue::SizeWE},
                    {"inside, first pixel past the left band", {405, 500}, "Left", MousePointerValue::Default},
                    {"right band, first pixel", {996, 500}, "Right", MousePointerValue::SizeWE},
                    {"inside, right - 5", {995, 500}, "Right", MousePointerValue::Default},
                    {"bottom band, first pixel", {700, 696}, "Down", MousePointerValue::SizeNS},
                    {"inside, bottom - 5", {700, 695}, "Down", MousePointerValue::Default},
                    {"top band from inside keeps the arrow", {700, 304}, "Up", MousePointerValue::Default},
                    {"inside, first pixel below the top band", {700, 305}, "Up", MousePointerValue::Default},
                    {"top-left corner", {404, 304}, "LeftUp", MousePointerValue::SizeNWSE},
                    {"top band from the corner keeps the diagonal", {700, 302}, "Up", MousePointerValue::SizeNWSE},
                    {"bottom-right corner", {996, 696}, "RightDown", MousePointerValue::SizeNWSE},
                    {"top-right corner", {996, 304}, "RightUp", MousePointerValue::SizeNESW},
                    {"bottom-left corner", {404, 696}, "LeftDown", MousePointerValue::SizeNESW},
                    {"first pixel right of the window", {1000, 500}, "Right", MousePointerValue::SizeWE},
                    {"far left", {10, 500}, "Left", MousePointerValue::SizeWE},
                    {"far above keeps the pointer", {700, 5}, "Up", MousePointerValue::SizeWE},
                    {"far below", {700, 1075}, "Down", MousePointerValue::SizeNS},
                    {"far right", {1915, 500}, "Right", MousePointerValue::SizeWE},
                    {"screen's top-left corner", {0, 0}, "LeftUp", MousePointerValue::SizeNWSE},
                    {"screen's bottom-right corner", {1919, 1079}, "RightDown", MousePointerValue::SizeNWSE},
                    {"above and right: top-right", {1500, 100}, "RightUp", MousePointerValue::SizeNESW},
                    {"middle keeps the edge", {700, 500}, "RightUp", MousePointerValue::Default},
                });
}

// Where both sides' bands overlap, the case that comes first in the poll's order wins.
TEST(CursorPoll, WindowsOfEightPixels)
{
    expect_poll(ScreenRect{500, 500, 8, 8},
                {
                    {"all four bands: top-left first", {504, 504}, "LeftUp", MousePointerValue::SizeNWSE},
                    {"right and bottom", {505, 505}, "RightDown", MousePointerValue::SizeNWSE},
                    {"right and top", {505, 503}, "RightUp", MousePointerValue::SizeNESW},
                    {"left and bottom", {503, 505}, "LeftDown", MousePointerValue::SizeNESW},
                });
    expect_poll(ScreenRect{500, 300, 8, 400},
                {
                    {"left and right: left first", {504, 500}, "Left", MousePointerValue::SizeWE},
                });
    expect_poll(ScreenRect{400, 500, 600, 8},
                {
                    {"bottom-right corner first", {999, 504}, "RightDown", MousePointerValue::SizeNWSE},
                    {"top and bottom: top first, pointer kept", {700, 504}, "Up", MousePointerValue::SizeNWSE},
                });
}

// With the pointer at rest over the window, a move of the window alone brings an edge under it,
// and the poll sees it.
TEST(CursorPoll, WindowMovedUnderAPointerAtRest)
{
    struct Step {
        const char* name;
        ScreenRect window;
        const char* edge;
        MousePointerValue pointer;
    };
    const Step steps[] = {
        {"pointer inside", {400, 300, 600, 400}, "Right", MousePointerValue::Default},
        {"left edge moved under it", {697, 300, 600, 400}, "Left", MousePointerValue::SizeWE},
        {"bottom-right corner moved under it", {100, 100, 604, 404}, "RightDown", MousePointerValue::SizeNWSE},
        {"moved away again", {400, 300, 600, 400}, "RightDown", MousePointerValue::Default},
    };
    GameBox& box = frame_testing::shown_box(steps[0].window);
    box.ResizeEdge = "Right";
    synthetic_input::move_pointer({700, 500});
    for (const Step& step : steps) {
        frame_testing::shown_box(step.window);
        ASSERT_TRUE(test_support::window_at(box, step.window)) << step.name;
        // The poll at rest does nothing, so two ticks pass: one may have come before the move.
        ASSERT_TRUE(frame_testing::wait_for_poll()) << step.name;
        ASSERT_TRUE(frame_testing::wait_for_poll()) << step.name;
        EXPECT_EQ(box.ResizeEdge, step.edge) << step.name;
        EXPECT_EQ(forms::Screen::MousePointer(), step.pointer) << step.name;
    }
}

// With the pointer at rest over the window the poll sleeps instead of ticking to find nothing
// new, and the next move of the pointer wakes it.
TEST(CursorPoll, SleepsAtRestAndWakesAtTheNextMove)
{
    GameBox& box = frame_testing::shown_box(ScreenRect{400, 300, 600, 400});
    synthetic_input::move_pointer({700, 500});
    ASSERT_TRUE(gui_testing::run_until([&] { return !box.Timer1.Enabled(); }));
    synthetic_input::move_pointer({404, 500});
    ASSERT_TRUE(gui_testing::run_until([&] { return box.Timer1.Enabled(); }));
    ASSERT_TRUE(frame_testing::wait_for_poll());
    EXPECT_EQ(box.ResizeEdge, "Left");
    EXPECT_EQ(forms::Screen::MousePointer(), MousePointerValue::SizeWE);
}

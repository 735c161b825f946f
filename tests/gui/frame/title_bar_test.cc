// The title bar and the window buttons: dragging, the maximise toggle and the state buttons,
// under real pointer input without a window manager.
#include "mainwindow/GameBox.h"
#include "tests/gui/GuiTesting.h"
#include "tests/gui/frame/FrameTesting.h"
#include "tests/support/ShownWindow.h"

#include <gtest/gtest.h>

using forms::ScreenRect;
using forms::WindowStateValue;
using frame_testing::Desktop;
using frame_testing::Start;
using gui_testing::allocation_of;
using synthetic_input::Button;
using synthetic_input::Point;

namespace {

// A spot of the title bar that no control covers.
constexpr int BarX = 400, BarY = 12;

// The title bar and its buttons for the window's width; a hidden button is placed all the same
// but not shown, so only its place is read.
bool laid_out_for_width(GameBox& box, int width)
{
    return gui_testing::run_until([&] {
        forms::PictureBox& shown = box.最大化按钮.Visible() ? box.最大化按钮 : box.恢复按钮;
        return allocation_of(box.标题栏框.widget()).width == width &&
               allocation_of(box.关闭按钮1.widget()).x == width - 38 - 5 &&
               allocation_of(shown.widget()).x == width - 43 - 37 && box.最大化按钮.Left() == width - 43 - 37 &&
               box.恢复按钮.Left() == width - 43 - 37 && allocation_of(box.最小化按钮.widget()).x == width - 43 - 74;
    });
}

void double_click(Point point)
{
    frame_testing::forget_clicks();
    synthetic_input::move_pointer(point);
    frame_testing::settle();
    for (int click = 0; click < 2; ++click) {
        synthetic_input::press(Button::Left);
        synthetic_input::release(Button::Left);
    }
}

void click(Point point)
{
    frame_testing::forget_clicks();
    synthetic_input::move_pointer(point);
    frame_testing::settle();
    synthetic_input::press(Button::Left);
    synthetic_input::release(Button::Left);
}

bool shows_maximised(GameBox& box)
{
    return box.WindowState() == WindowStateValue::Maximized && box.恢复按钮.Visible() && !box.最大化按钮.Visible();
}

bool shows_normal(GameBox& box)
{
    return box.WindowState() == WindowStateValue::Normal && !box.恢复按钮.Visible() && box.最大化按钮.Visible();
}

}  // namespace

// Any mouse button drags the window by the pointer's travel; an outline shows it until the
// release.
TEST(TitleBar, DragMovesTheWindowByThePointersTravel)
{
    for (Button button : {Button::Left, Button::Right, Button::Middle}) {
        GameBox& box = frame_testing::shown_box(Start);
        const Point from{Start.x + BarX, Start.y + BarY};
        const ScreenRect moved{Start.x + 123, Start.y + 45, Start.width, Start.height};
        bool outline_while_held = false;
        ASSERT_TRUE(frame_testing::drag(button, from, Point{from.x + 123, from.y + 45}, [&] {
            outline_while_held = frame_testing::outline_at(moved) && box.screen_rect() == Start;
            return outline_while_held;
        })) << static_cast<int>(button);
        EXPECT_TRUE(outline_while_held);
        EXPECT_TRUE(test_support::window_at(box, moved)) << static_cast<int>(button);
        EXPECT_EQ(box.Width(), Start.width * 15);
    }
}

TEST(TitleBar, MaximisedWindowDoesNotMove)
{
    GameBox& box = frame_testing::shown_box(Start);
    box.最大化按钮_Click();
    ASSERT_TRUE(test_support::window_at(box, Desktop));
    EXPECT_TRUE(frame_testing::press_without_loop(Button::Left, Point{BarX, BarY}, Point{BarX + 200, BarY + 200}));
    EXPECT_EQ(box.screen_rect(), Desktop);
}

// The title text and the icon take their own presses: no drag, no maximise.
TEST(TitleBar, PressesOnTheTitleTextAndTheIconStayThere)
{
    GameBox& box = frame_testing::shown_box(Start);
    for (forms::Control* control : std::initializer_list<forms::Control*>{&box.标题, &box.官网图标}) {
        frame_testing::shown_box(Start);
        const Point on_control = synthetic_input::screen_point(control->widget(), 3, 3);
        const Point away{on_control.x + 100, on_control.y + 100};
        EXPECT_TRUE(frame_testing::press_without_loop(Button::Left, on_control, away)) << control->Name();
        EXPECT_EQ(box.screen_rect(), Start) << control->Name();
        double_click(on_control);
        frame_testing::settle();
        EXPECT_EQ(box.WindowState(), WindowStateValue::Normal) << control->Name();
        EXPECT_EQ(box.screen_rect(), Start) << control->Name();
    }
}

// A double-click maximises to the desktop and back to where the window was, with the buttons and
// the layout following each change.
TEST(TitleBar, DoubleClickTogglesMaximise)
{
    GameBox& box = frame_testing::shown_box(Start);
    double_click(Point{Start.x + BarX, Start.y + BarY});
    ASSERT_TRUE(gui_testing::run_until([&] { return shows_maximised(box); }));
    EXPECT_TRUE(test_support::window_at(box, Desktop));
    EXPECT_EQ(box.标题栏框.Width(), Desktop.width * 15);
    EXPECT_TRUE(laid_out_for_width(box, Desktop.width));

    double_click(Point{BarX, BarY});
    ASSERT_TRUE(gui_testing::run_until([&] { return shows_normal(box); }));
    EXPECT_TRUE(test_support::window_at(box, Start));
    EXPECT_TRUE(laid_out_for_width(box, Start.width));
}

TEST(TitleBar, StateButtons)
{
    GameBox& box = frame_testing::shown_box(Start);
    click(synthetic_input::screen_point(box.最大化按钮.widget(), 10, 10));
    ASSERT_TRUE(gui_testing::run_until([&] { return shows_maximised(box); }));
    EXPECT_TRUE(test_support::window_at(box, Desktop));
    EXPECT_TRUE(laid_out_for_width(box, Desktop.width));

    // Maximising the maximised window sets the same state, buttons and layout again.
    box.UrlBox.Left(7);
    box.最大化按钮_Click();
    EXPECT_TRUE(shows_maximised(box));
    EXPECT_EQ(box.UrlBox.Left(), 30);
    EXPECT_TRUE(test_support::window_at(box, Desktop));

    click(synthetic_input::screen_point(box.恢复按钮.widget(), 10, 10));
    ASSERT_TRUE(gui_testing::run_until([&] { return shows_normal(box); }));
    EXPECT_TRUE(test_support::window_at(box, Start));
    EXPECT_TRUE(laid_out_for_width(box, Start.width));
}

// Under mutter, whose restore puts a window back where it was only when it did the maximise.
#include "mainwindow/GameBox.h"
#include "tests/gui/GuiTesting.h"
#include "tests/gui/frame/FrameTesting.h"
#include "tests/support/ShownWindow.h"

#include <gtest/gtest.h>

using forms::ScreenRect;
using forms::WindowStateValue;
using synthetic_input::Button;
using synthetic_input::Point;

namespace {

const ScreenRect Start{300, 200, 1199, 797};
const ScreenRect Desktop{0, 0, 1920, 1080};

}  // namespace

TEST(Mutter, RestoreReturnsToTheEarlierPlace)
{
    GameBox& box = frame_testing::shown_box(Start);
    const Point from{Start.x + 400, Start.y + 12};
    ASSERT_TRUE(frame_testing::drag(Button::Left, from, Point{from.x + 100, from.y + 50}));
    const ScreenRect moved{Start.x + 100, Start.y + 50, Start.width, Start.height};
    ASSERT_TRUE(test_support::window_at(box, moved));

    box.最大化按钮_Click();
    EXPECT_TRUE(test_support::window_at(box, Desktop));
    EXPECT_TRUE(gui_testing::run_until([&] {
        return gui_testing::allocation_of(box.标题栏框.widget()).width == Desktop.width;
    }));
    box.恢复按钮_Click();
    EXPECT_TRUE(test_support::window_at(box, moved));
    EXPECT_EQ(box.WindowState(), WindowStateValue::Normal);
    EXPECT_TRUE(gui_testing::run_until([&] {
        return gui_testing::allocation_of(box.标题栏框.widget()).width == moved.width;
    }));
}

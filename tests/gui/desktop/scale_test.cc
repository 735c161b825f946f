// The window on a desktop scaled by 2 (the program runs with GDK_SCALE=2): its layout and every
// screen position the program reads stay in logical pixels, while the X window has twice as many
// device pixels each way.
#include "mainwindow/GameBox.h"
#include "platform/win32/Window.h"
#include "tests/gui/GuiTesting.h"
#include "tests/support/ShownWindow.h"
#include "tests/support/SyntheticInput.h"

#include <gdkmm/window.h>
#include <gtkmm/window.h>

#include <gtest/gtest.h>

#include <cmath>

// Xlib's macros clash with names in the toolkit's and the test framework's headers: it comes last.
#include <X11/Xlib.h>
#include <gdk/gdkx.h>

namespace {

constexpr int Scale = 2;
constexpr int LogicalWidth = 1199;   // 17985 twips
constexpr int LogicalHeight = 797;   // 11955 twips

Display* x_display() { return GDK_DISPLAY_XDISPLAY(gdk_display_get_default()); }

// The rectangle the container's own rounding gives a control, in logical pixels.
gui_testing::Box logical_rect_of(const forms::Control& control)
{
    const forms::Container& parent = control.Parent();
    const double left = parent.to_pixels(control.Left());
    const double top = parent.to_pixels(control.Top());
    const int x = static_cast<int>(std::lround(left));
    const int y = static_cast<int>(std::lround(top));
    const int right = static_cast<int>(std::lround(left + parent.to_pixels(control.Width())));
    const int bottom = static_cast<int>(std::lround(top + parent.to_pixels(control.Height())));
    return {x, y, std::max(0, right - x), std::max(0, bottom - y)};
}

class ScaledDesktop : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(test_support::show_window());
        GameBox& box = game_box();
        ASSERT_EQ(box.window().get_scale_factor(), Scale) << "run with GDK_SCALE=2";
        ASSERT_TRUE(gui_testing::run_until([&] {
            return gui_testing::allocation_of(box.标题栏框.widget()).width == LogicalWidth;
        }));
    }
};

TEST_F(ScaledDesktop, XWindowHasTwiceTheLogicalSize)
{
    GameBox& box = game_box();
    Window root = 0;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    ASSERT_TRUE(XGetGeometry(x_display(), GDK_WINDOW_XID(box.window().get_window()->gobj()), &root, &x, &y, &width,
                             &height, &border, &depth));
    EXPECT_EQ(width, 2398u);
    EXPECT_EQ(height, 1594u);

    const forms::ScreenRect rect = box.screen_rect();
    EXPECT_EQ(rect.width, LogicalWidth);
    EXPECT_EQ(rect.height, LogicalHeight);
    win32::RECT window_rect{};
    ASSERT_TRUE(win32::GetWindowRect(box.hWnd(), &window_rect));
    EXPECT_EQ(window_rect.right - window_rect.left, LogicalWidth);
    EXPECT_EQ(window_rect.bottom - window_rect.top, LogicalHeight);
    EXPECT_EQ(window_rect.left * Scale, x);
    EXPECT_EQ(window_rect.top * Scale, y);
}

TEST_F(ScaledDesktop, ControlsKeepTheirLogicalLayout)
{
    GameBox& box = game_box();
    std::vector<const forms::Container*> pending{&box};
    int checked = 0;
    while (!pending.empty()) {
        const forms::Container* container = pending.back();
        pending.pop_back();
        for (const forms::Control* child : container->children()) {
            if (!child->Visible())
                continue;
            EXPECT_EQ(gui_testing::allocation_of(child->widget()), logical_rect_of(*child)) << child->Name();
            ++checked;
            if (auto* inner = dynamic_cast<const forms::Container*>(child))
                pending.push_back(inner);
        }
    }
    EXPECT_GT(checked, 10);
    EXPECT_EQ(gui_testing::allocation_of(box.标题栏框.widget()), (gui_testing::Box{0, 0, LogicalWidth, 26}));
}

// The pointer the program reads is in the same logical pixels as the window's rectangle.
TEST_F(ScaledDesktop, PointerPositionIsInLogicalPixels)
{
    win32::RECT window_rect{};
    ASSERT_TRUE(win32::GetWindowRect(game_box().hWnd(), &window_rect));
    const int logical_x = window_rect.left + 300;
    const int logical_y = window_rect.top + 200;
    synthetic_input::move_pointer({logical_x * Scale, logical_y * Scale});
    win32::POINT point{};
    EXPECT_TRUE(gui_testing::run_until([&] {
        win32::GetCursorPos(&point);
        return point.x == logical_x && point.y == logical_y;
    })) << "the pointer reads as " << point.x << "," << point.y;
}

}  // namespace

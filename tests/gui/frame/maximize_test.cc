// The maximise limit: the desktop's panel found as a dock window, the limits the window's
// procedure answers, the place of the maximised window, and the largest size a drag reaches.
#include "mainwindow/GameBox.h"
#include "mainwindow/Module1.h"
#include "mainwindow/公共函数.h"
#include "platform/win32/Window.h"
#include "platform/win32/WindowProcedure.h"
#include "tests/gui/GuiTesting.h"
#include "tests/gui/frame/DockWindow.h"
#include "tests/gui/frame/FrameTesting.h"
#include "tests/support/ShownWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

using forms::ScreenRect;
using frame_testing::DockEdge;
using frame_testing::DockWindow;
using frame_testing::Start;
using synthetic_input::Button;
using synthetic_input::Point;

namespace {

// The limit as the program computes it at start, for the desktop as it is now: the hook
// installed at load is taken off first, as a second hook would call itself.
void limit_for_this_desktop(GameBox& box)
{
    ASSERT_EQ(win32::SetWindowLongA(box.hWnd(), win32::GWL_WNDPROC, OldWndProc), &MinMaxWndProc);
    LimitMaximize();
}

class MaximiseLimit : public testing::Test {
protected:
    void TearDown() override
    {
        m_dock.reset();
        frame_testing::settle();
        limit_for_this_desktop(frame_testing::shown_box(Start));
    }
    std::unique_ptr<DockWindow> m_dock;
};

}  // namespace

TEST_F(MaximiseLimit, PanelsOnEachEdge)
{
    struct Case {
        const char* name;
        std::optional<DockEdge> edge;
        ScreenRect panel;
        std::int32_t max_width, max_height;
        ScreenRect maximised;
    };
    const Case cases[] = {
        {"no panel", std::nullopt, {}, 1920, 1080, {0, 0, 1920, 1080}},
        {"bottom panel", DockEdge::Bottom, {0, 1040, 1920, 40}, 1920, 1040, {0, 0, 1920, 1040}},
        {"top panel", DockEdge::Top, {0, 0, 1920, 30}, 1920, 1050, {0, 30, 1920, 1050}},
        // As tall as the screen: the computed height is 0, and the screen's height stands in.
        {"left panel", DockEdge::Left, {0, 0, 60, 1080}, 1920, 1080, {60, 0, 1860, 1080}},
    };
    for (const auto& row : cases) {
        GameBox& box = frame_testing::shown_box(Start);
        m_dock.reset();
        if (row.edge)
            m_dock = std::make_unique<DockWindow>(*row.edge, row.panel);
        limit_for_this_desktop(box);

        const win32::HWND panel = win32::FindWindowA("Shell_TrayWnd", nullptr);
        EXPECT_EQ(panel != 0, row.edge.has_value()) << row.name;
        if (panel) {
            win32::RECT rect;
            ASSERT_TRUE(win32::GetWindowRect(panel, &rect)) << row.name;
            EXPECT_EQ(rect.left, row.panel.x) << row.name;
            EXPECT_EQ(rect.bottom - rect.top, row.panel.height) << row.name;
        }
        EXPECT_EQ(MinTrackWidth, 0) << row.name;
        EXPECT_EQ(MinTrackHeight, 0) << row.name;
        EXPECT_EQ(MaxTrackWidth, row.max_width) << row.name;
        EXPECT_EQ(MaxTrackHeight, row.max_height) << row.name;

        box.最大化按钮_Click();
        EXPECT_TRUE(test_support::window_at(box, row.maximised)) << row.name;
        EXPECT_EQ(box.标题栏框.Width(), row.maximised.width * 15) << row.name;
        EXPECT_EQ(box.内容框.Height(), row.maximised.height * 15 - 810) << row.name;
        EXPECT_TRUE(gui_testing::run_until([&] {
            return gui_testing::allocation_of(box.内容框.widget()).height == row.maximised.height - 54;
        })) << row.name;

        box.恢复按钮_Click();
        EXPECT_TRUE(test_support::window_at(box, Start)) << row.name;
    }
}

// The window's procedure answers the size query from the limits, leaves the reserved point as
// it is, and takes the screen's size for a maximum of 0.
TEST_F(MaximiseLimit, HookAnswersTheSizeQuery)
{
    GameBox& box = frame_testing::shown_box(Start);
    ASSERT_EQ(win32::SetWindowLongA(box.hWnd(), win32::GWL_WNDPROC, OldWndProc), &MinMaxWndProc);
    HookMinMax(box.hWnd(), 5, 6, 0, 700);
    win32::MINMAXINFO info;
    info.ptReserved = win32::POINT{11, 12};
    EXPECT_EQ(win32::SendMessageA(box.hWnd(), win32::WM_GETMINMAXINFO, 0, reinterpret_cast<win32::LPARAM>(&info)), 0);
    EXPECT_EQ(info.ptReserved.x, 11);
    EXPECT_EQ(info.ptReserved.y, 12);
    EXPECT_EQ(info.ptMaxSize.x, 1920);
    EXPECT_EQ(info.ptMaxSize.y, 700);
    EXPECT_EQ(info.ptMaxPosition.x, 0);
    EXPECT_EQ(info.ptMaxPosition.y, 0);
    EXPECT_EQ(info.ptMinTrackSize.x, 5);
    EXPECT_EQ(info.ptMinTrackSize.y, 6);
    EXPECT_EQ(info.ptMaxTrackSize.x, 1920);
    EXPECT_EQ(info.ptMaxTrackSize.y, 700);
    box.最大化按钮_Click();
    EXPECT_TRUE(test_support::window_at(box, ScreenRect{0, 0, 1920, 700}));
}

// Dragging an edge outwards stops at the maximised size.
TEST_F(MaximiseLimit, DragOutwardsStopsAtTheMaximisedSize)
{
    const ScreenRect start{300, 50, 1199, 600};
    GameBox& box = frame_testing::shown_box(start);
    m_dock = std::make_unique<DockWindow>(DockEdge::Bottom, ScreenRect{0, 880, 1920, 200});
    limit_for_this_desktop(box);
    ASSERT_EQ(MaxTrackHeight, 880);
    const Point bottom_margin{start.x + 600, start.y + start.height - 1};
    synthetic_input::move_pointer(bottom_margin);
    ASSERT_TRUE(frame_testing::wait_for_poll());
    ASSERT_EQ(box.ResizeEdge, "Down");
    ASSERT_TRUE(frame_testing::drag(Button::Left, bottom_margin, Point{bottom_margin.x, 1075}));
    EXPECT_TRUE(test_support::window_at(box, ScreenRect{start.x, start.y, start.width, 880}));
}

// Panels shorter than the screen, and several at once: the maximised window takes the whole
// work area, never a panel's length as a height, and a drag outwards grows the window by the drag.
TEST_F(MaximiseLimit, ShortAndSeveralPanelsLeaveTheWholeFreeArea)
{
    struct Case {
        const char* name;
        std::vector<std::pair<DockEdge, ScreenRect>> panels;
        ScreenRect maximised;
    };
    const Case cases[] = {
        {"left panel along the middle 60%", {{DockEdge::Left, {0, 216, 60, 648}}}, {60, 0, 1860, 1080}},
        {"left and bottom panels",
         {{DockEdge::Left, {0, 0, 60, 1000}}, {DockEdge::Bottom, {100, 1040, 1820, 40}}},
         {60, 0, 1860, 1040}},
        // Clear of the top right corner, where the tests click to end a double click.
        {"top and right panels",
         {{DockEdge::Top, {0, 0, 1800, 30}}, {DockEdge::Right, {1870, 300, 50, 400}}},
         {0, 30, 1870, 1050}},
    };
    for (const auto& row : cases) {
        const ScreenRect start{300, 200, 1199, 797};
        GameBox& box = frame_testing::shown_box(start);
        std::vector<std::unique_ptr<DockWindow>> docks;
        for (const auto& [edge, geometry] : row.panels)
            docks.push_back(std::make_unique<DockWindow>(edge, geometry));
        limit_for_this_desktop(box);

        box.最大化按钮_Click();
        EXPECT_TRUE(test_support::window_at(box, row.maximised)) << row.name;
        EXPECT_TRUE(gui_testing::run_until([&] {
            return gui_testing::allocation_of(box.内容框.widget()).height == row.maximised.height - 54;
        })) << row.name;
        box.恢复按钮_Click();
        ASSERT_TRUE(test_support::window_at(box, start)) << row.name;

        const Point corner{start.x + start.width - 1, start.y + start.height - 1};
        synthetic_input::move_pointer(corner);
        ASSERT_TRUE(frame_testing::wait_for_poll()) << row.name;
        ASSERT_EQ(box.ResizeEdge, "RightDown") << row.name;
        ASSERT_TRUE(frame_testing::drag(Button::Left, corner, Point{corner.x + 20, corner.y + 20})) << row.name;
        EXPECT_TRUE(test_support::window_at(box, ScreenRect{start.x, start.y, start.width + 20, start.height + 20}))
            << row.name;
    }
}

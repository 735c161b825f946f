// Sizing the window from its edges: a left press on the window's own surface sizes it from the
// edge the poll last found, with an outline until the release, and the window is laid out again.
#include "mainwindow/GameBox.h"
#include "platform/win32/SystemParameters.h"
#include "tests/gui/GuiTesting.h"
#include "tests/gui/frame/FrameTesting.h"
#include "tests/support/ShownWindow.h"

#include <gdkmm/window.h>
#include <gtkmm/window.h>
// Xlib's macros clash with names in the C++ toolkit headers, so it comes after them.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <gdk/gdkx.h>

#include <gtest/gtest.h>

using forms::ScreenRect;
using frame_testing::Start;
using gui_testing::allocation_of;
using synthetic_input::Button;
using synthetic_input::Point;

namespace {

// The layout for the window's size as it is now, read back from the widgets. The toolkit gives a
// widget at least one pixel each way, so a region the layout makes empty or negative shows as one.
testing::AssertionResult laid_out_for(GameBox& box, int width, int height)
{
    const auto laid_out = [&] {
        const auto bar = allocation_of(box.标题栏框.widget());
        const auto content = allocation_of(box.内容框.widget());
        return bar.width == width && content.width == std::max(1, width - 4) &&
               content.height == std::max(1, height - 54) &&
               allocation_of(box.关闭按钮1.widget()).x == width - 38 - 5;
    };
    if (gui_testing::run_until(laid_out))
        return testing::AssertionSuccess();
    const auto bar = allocation_of(box.标题栏框.widget());
    const auto content = allocation_of(box.内容框.widget());
    return testing::AssertionFailure() << "title bar " << bar.width << " wide, content box " << content.width << "x"
                                       << content.height << ", close button at " << allocation_of(box.关闭按钮1.widget()).x;
}

// Waits until the poll has found the pointer at point in the named edge.
void point_at_edge(Point point, const char* edge)
{
    synthetic_input::move_pointer(point);
    ASSERT_TRUE(frame_testing::wait_for_poll());
    ASSERT_EQ(game_box().ResizeEdge, edge);
}

}  // namespace

TEST(EdgeResize, LeftPressOnTheLeftMarginSizesTheLeftEdge)
{
    GameBox& box = frame_testing::shown_box(Start);
    const Point margin{Start.x + 1, Start.y + 100};
    point_at_edge(margin, "Left");
    const ScreenRect sized{Start.x - 50, Start.y, Start.width + 50, Start.height};
    bool outline_while_held = false;
    ASSERT_TRUE(frame_testing::drag(Button::Left, margin, Point{margin.x - 50, margin.y}, [&] {
        // Until the release only the outline has the new size.
        outline_while_held = frame_testing::outline_at(sized) && box.screen_rect() == Start;
        return outline_while_held;
    }));
    EXPECT_TRUE(outline_while_held);
    EXPECT_FALSE(frame_testing::outline_shown());
    EXPECT_TRUE(test_support::window_at(box, sized));
    EXPECT_EQ(box.Width(), sized.width * 15);
    EXPECT_EQ(box.内容框.Width(), sized.width * 15 - 60);
    EXPECT_TRUE(laid_out_for(box, sized.width, sized.height));
}

// With full-window dragging on, the window itself follows the pointer while it is held.
TEST(EdgeResize, FullWindowDraggingSizesTheWindowWhileHeld)
{
    GameBox& box = frame_testing::shown_box(Start);
    win32::SystemParametersInfoA(win32::SPI_SETDRAGFULLWINDOWS, 1, nullptr, 0);
    const Point corner{Start.x + Start.width - 1, Start.y + Start.height - 1};
    point_at_edge(corner, "RightDown");
    const ScreenRect sized{Start.x, Start.y, Start.width + 40, Start.height + 30};
    bool followed = false;
    ASSERT_TRUE(frame_testing::drag(Button::Left, corner, Point{corner.x + 40, corner.y + 30}, [&] {
        followed = box.screen_rect() == sized && !frame_testing::outline_shown();
        return followed;
    }));
    EXPECT_TRUE(followed);
    EXPECT_TRUE(laid_out_for(box, sized.width, sized.height));
}

// Presses that must start no resize and no layout: the layout's sentinel stays, the window too.
TEST(EdgeResize, PressesThatSizeNothing)
{
    struct Case {
        const char* name;
        Button button;
        int inside;  // pixels inside the left edge
    };
    const Case cases[] = {
        {"right button on the margin", Button::Right, 1},
        {"middle button on the margin", Button::Middle, 1},
        {"left button 3 pixels inside, on the content box", Button::Left, 3},
    };
    for (const auto& row : cases) {
        GameBox& box = frame_testing::shown_box(Start);
        const Point point{Start.x + row.inside, Start.y + 100};
        point_at_edge(point, "Left");
        box.UrlBox.Left(7);
        EXPECT_TRUE(frame_testing::press_without_loop(row.button, point, Point{point.x - 50, point.y})) << row.name;
        EXPECT_EQ(box.screen_rect(), Start) << row.name;
        EXPECT_EQ(box.UrlBox.Left(), 7) << row.name;
    }
}

TEST(EdgeResize, PressBeforeAnyBandWasSeenDoesNothing)
{
    GameBox& box = frame_testing::shown_box(Start);
    frame_testing::set_poll_running(false);
    box.ResizeEdge.clear();
    box.UrlBox.Left(7);
    const Point margin{Start.x + 1, Start.y + 100};
    EXPECT_TRUE(frame_testing::press_without_loop(Button::Left, margin, Point{margin.x - 50, margin.y}));
    frame_testing::set_poll_running(true);
    EXPECT_EQ(box.screen_rect(), Start);
    EXPECT_EQ(box.UrlBox.Left(), 7);
    EXPECT_EQ(box.ResizeEdge, "");
}

// The pointer left the top band for the margin before the poll saw it there: the press sizes
// the top edge, and the window is laid out for its new height all the same.
TEST(EdgeResize, ResizeFromTheTopIsLaidOutToo)
{
    GameBox& box = frame_testing::shown_box(Start);
    point_at_edge(Point{Start.x + 600, Start.y + 2}, "Up");
    frame_testing::set_poll_running(false);
    const Point margin{Start.x + 1, Start.y + 100};
    const ScreenRect sized{Start.x, Start.y - 60, Start.width, Start.height + 60};
    const bool dragged = frame_testing::drag(Button::Left, margin, Point{margin.x + 30, margin.y - 60});
    frame_testing::set_poll_running(true);
    ASSERT_TRUE(dragged);
    EXPECT_TRUE(test_support::window_at(box, sized));
    EXPECT_TRUE(laid_out_for(box, sized.width, sized.height));
}

TEST(EdgeResize, MaximisedWindowIsNotSized)
{
    GameBox& box = frame_testing::shown_box(Start);
    box.最大化按钮_Click();
    const ScreenRect maximised{0, 0, 1920, 1080};
    ASSERT_TRUE(test_support::window_at(box, maximised));
    const Point margin{1, 500};
    point_at_edge(margin, "Left");
    EXPECT_TRUE(frame_testing::press_without_loop(Button::Left, margin, Point{margin.x + 200, margin.y}));
    EXPECT_EQ(box.screen_rect(), maximised);
    EXPECT_EQ(box.WindowState(), forms::WindowStateValue::Maximized);
}

// Below the layout's fixed parts no control gets a negative size on screen, and nothing fails.
TEST(EdgeResize, LayoutBelowItsFixedParts)
{
    struct Case {
        int width, height;  // pixels
    };
    GameBox& box = frame_testing::shown_box(Start);
    for (const Case& row : {Case{1, 1}, Case{3, 20}, Case{40, 30}, Case{300, 53}}) {
        box.place_on_screen(ScreenRect{Start.x, Start.y, row.width, row.height});
        box.调整大小();
        EXPECT_LT(box.内容框.Height(), 0) << row.width << "x" << row.height;
        EXPECT_TRUE(laid_out_for(box, row.width, row.height)) << row.width << "x" << row.height;
        for (forms::Control* control : std::initializer_list<forms::Control*>{
                 &box.标题栏框, &box.UrlBox, &box.内容框, &box.网页内框, &box.WebBrowser1}) {
            const auto allocation = allocation_of(control->widget());
            EXPECT_GE(allocation.width, 0) << control->Name();
            EXPECT_GE(allocation.height, 0) << control->Name();
        }
    }
}

// Dragged far inwards, the window keeps enough of its own surface at the edges to be grown back.
TEST(EdgeResize, ShrunkWindowGrowsBackFromItsEdges)
{
    GameBox& box = frame_testing::shown_box(Start);
    const Point bottom_margin{Start.x + 600, Start.y + Start.height - 1};
    point_at_edge(bottom_margin, "Down");
    ASSERT_TRUE(frame_testing::drag(Button::Left, bottom_margin, Point{bottom_margin.x, 20}));
    const ScreenRect shrunk{Start.x, Start.y, Start.width, 32};
    ASSERT_TRUE(test_support::window_at(box, shrunk));
    EXPECT_TRUE(laid_out_for(box, shrunk.width, shrunk.height));

    const Point corner_margin{Start.x + 1, Start.y + 28};
    point_at_edge(corner_margin, "LeftDown");
    ASSERT_TRUE(frame_testing::drag(Button::Left, corner_margin, Point{corner_margin.x, corner_margin.y + 500}));
    const ScreenRect grown{Start.x, Start.y, Start.width, 532};
    EXPECT_TRUE(test_support::window_at(box, grown));
    EXPECT_TRUE(laid_out_for(box, grown.width, grown.height));
}

// What a resize newly exposes shows the window's colour at once, before the program has drawn
// there: never black or white over the dark skin.
TEST(EdgeResize, NewlyExposedAreaShowsTheWindowsColourAtOnce)
{
    GameBox& box = frame_testing::shown_box(Start);
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    const Window window = gdk_x11_window_get_xid(box.window().get_window()->gobj());
    XResizeWindow(display, window, Start.width + 100, Start.height + 100);
    XSync(display, False);
    XImage* image = XGetImage(display, window, Start.width + 50, Start.height + 50, 1, 1, AllPlanes, ZPixmap);
    ASSERT_NE(image, nullptr);
    const unsigned long pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    XCloseDisplay(display);
    EXPECT_EQ(pixel, 0x424449u);
    EXPECT_TRUE(test_support::window_at(box, ScreenRect{Start.x, Start.y, Start.width + 100, Start.height + 100}));
    EXPECT_TRUE(laid_out_for(box, Start.width + 100, Start.height + 100));
}

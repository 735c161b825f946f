// Escape during a move or size loop ends it with the window back where and how big it was, with
// and without full-window dragging; no key of the loop reaches the control that has the focus.
#include "mainwindow/GameBox.h"
#include "platform/win32/SystemParameters.h"
#include "tests/gui/GuiTesting.h"
#include "tests/gui/frame/FrameTesting.h"
#include "tests/support/ShownWindow.h"

#include <gtkmm/window.h>

#include <gtest/gtest.h>

#include <X11/keysym.h>

using forms::ScreenRect;
using frame_testing::InputScript;
using frame_testing::Start;
using synthetic_input::Button;
using synthetic_input::Point;

// Breaks off four drags with Escape while the button is still down: a move and a size, each with
// an outline and live. Each row first proves that the text box takes keys, then a script waits for
// the pointer grab, moves the pointer, checks the held rectangle, and presses A and Escape. The
// button is released only after the grab has gone, so it is Escape that ends the loop.
TEST(MoveSizeLoop, EscapePutsTheWindowBackAndNoKeyReachesAControl)
{
    struct Case {
        const char* name;
        bool live;
        Point from;
        const char* edge;  // the edge the poll must have found first, or null for the title bar
        ScreenRect while_held;
    };
    const Point title{Start.x + 400, Start.y + 12};
    // The last pixel inside the window; x + width would already be the first column outside it.
    const Point corner{Start.x + Start.width - 1, Start.y + Start.height - 1};
    // The pointer travels 80 right and 60 down. A move adds that to x and y, while sizing from the
    // bottom right corner adds it to width and height.
    const Case cases[] = {
        {"move with outline", false, title, nullptr, {Start.x + 80, Start.y + 60, Start.width, Start.height}},
        {"move live", true, title, nullptr, {Start.x + 80, Start.y + 60, Start.width, Start.height}},
        {"size with outline", false, corner, "RightDown", {Start.x, Start.y, Start.width + 80, Start.height + 60}},
        {"size live", true, corner, "RightDown", {Start.x, Start.y, Start.width + 80, Start.height + 60}},
    };
    for (const auto& row : cases) {
        GameBox& box = frame_testing::shown_box(Start);
        win32::SystemParametersInfoA(win32::SPI_SETDRAGFULLWINDOWS, row.live ? 1 : 0, nullptr, 0);
        box.U_TxTURL.Text("");
        synthetic_input::focus(box.window());
        box.U_TxTURL.widget().grab_focus();
        // Outside a loop a key reaches the text box.
        synthetic_input::press_key(XK_b);
        ASSERT_TRUE(gui_testing::run_until([&] { return box.U_TxTURL.Text() == "b"; })) << row.name;
        // Clears the "b", so that text found after the loop can only come from the loop's own
        // keys.
        box.U_TxTURL.Text("");
        frame_testing::forget_clicks();
        synthetic_input::move_pointer(row.from);
        if (row.edge) {
            ASSERT_TRUE(frame_testing::wait_for_poll()) << row.name;
            ASSERT_EQ(box.ResizeEdge, row.edge) << row.name;
        }
        frame_testing::settle();
        bool reached = false;
        InputScript script;
        script.step(frame_testing::pointer_grabbed,
                    [&] { synthetic_input::move_pointer(Point{row.from.x + 80, row.from.y + 60}); })
            .step([&] { return row.live ? box.screen_rect() == row.while_held : frame_testing::outline_at(row.while_held); },
                  [&] {
                      reached = true;
                      // Sent before Escape, while the loop still runs; a key that leaked through
                      // would show up as text in the box.
                      synthetic_input::press_key(XK_a);
                      synthetic_input::press_key(XK_Escape);
                  })
            .step([] { return !frame_testing::pointer_grabbed(); }, [] { synthetic_input::release(Button::Left); });
        script.start();
        synthetic_input::press(Button::Left);
        // A timed-out script ends the wait as well, and the checks below then report which row
        // failed.
        ASSERT_TRUE(gui_testing::run_until([&] { return script.finished() || script.timed_out(); })) << row.name;
        EXPECT_TRUE(reached) << row.name;
        EXPECT_TRUE(script.finished()) << row.name;
        EXPECT_FALSE(frame_testing::outline_shown()) << row.name;
        EXPECT_TRUE(test_support::window_at(box, Start)) << row.name;
        frame_testing::settle();
        EXPECT_EQ(box.U_TxTURL.Text(), "") << row.name;
        // Control widths count 15 units to a pixel, so 100 pixels read as 1500. This checks that
        // the layout went back along with the window.
        EXPECT_EQ(box.标题栏框.Width(), Start.width * 15) << row.name;
    }
    win32::SystemParametersInfoA(win32::SPI_SETDRAGFULLWINDOWS, 0, nullptr, 0);
}

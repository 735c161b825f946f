/*
 * Brings the one shared window to a known state by waiting for conditions, and reports one that is
 * not met as a failed assertion with a message. Loading is skipped once the window has loaded,
 * while placing, where asked for, and the title bar check run on each call.
 */
#include "tests/support/ShownWindow.h"

#include "mainwindow/GameBox.h"
#include "tests/gui/GuiTesting.h"

#include <gtkmm/window.h>

namespace test_support {

testing::AssertionResult show_window(const WindowShowing& showing)
{
    GameBox& box = game_box();
    if (!box.Loaded()) {
        if (showing.before_load)
            showing.before_load(box);
        box.Show();
        if (!gui_testing::run_until(
                [&] { return box.window().get_mapped() && (!showing.loaded || showing.loaded(box)); }))
            return testing::AssertionFailure() << "the window did not load and show";
    }
    if (showing.place) {
        // The window goes back to the normal state before it is moved, since the place asked for
        // is meant for that state.
        if (box.WindowState() != forms::WindowStateValue::Normal)
            box.恢复按钮_Click();
        box.place_on_screen(*showing.place);
        box.调整大小();
        if (testing::AssertionResult placed = window_at(box, *showing.place); !placed)
            return placed;
    }
    // The bar's width is compared with the window's until they agree, so the caller does not
    // measure a layout made for an earlier size.
    if (!gui_testing::run_until(
            [&] { return gui_testing::allocation_of(box.标题栏框.widget()).width == box.screen_rect().width; }))
        return testing::AssertionFailure() << "the title bar does not span the window";
    return testing::AssertionSuccess();
}

testing::AssertionResult window_at(GameBox& box, const forms::ScreenRect& rect)
{
    if (gui_testing::run_until([&] { return box.screen_rect() == rect; }))
        return testing::AssertionSuccess();
    const auto now = box.screen_rect();
    return testing::AssertionFailure() << "the window is at " << now.x << "," << now.y << " " << now.width << "x"
                                       << now.height;
}

}  // namespace test_support

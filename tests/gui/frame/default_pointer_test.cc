// Where the program means the default pointer, the X server shows the theme's default pointer,
// not the cross of the screen behind the window (there is no window manager here to set one).
#include "mainwindow/GameBox.h"
#include "tests/gui/GuiTesting.h"
#include "tests/gui/frame/FrameTesting.h"

// Xlib's macros clash with names in the C++ toolkit headers, so it comes after them.
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

#include <gtest/gtest.h>

#include <string>

TEST(DefaultPointer, IsTheThemesOverTheWindowsOwnSurface)
{
    GameBox& box = frame_testing::shown_box(forms::ScreenRect{300, 200, 1199, 797});
    // The title bar sets no pointer of its own.
    synthetic_input::move_pointer(synthetic_input::screen_point(box.标题栏框.widget(), 400, 12));
    frame_testing::settle();
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    int event_base = 0, error_base = 0;
    ASSERT_TRUE(XFixesQueryExtension(display, &event_base, &error_base));
    std::string name;
    EXPECT_TRUE(gui_testing::run_until([&] {
        XFixesCursorImage* image = XFixesGetCursorImage(display);
        name = image && image->name ? image->name : "";
        if (image)
            XFree(image);
        return name == "default" || name == "left_ptr";
    })) << "the pointer is \"" << name << "\"";
    XCloseDisplay(display);
}

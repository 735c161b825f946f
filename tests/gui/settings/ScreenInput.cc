/*
 * Sends pointer and key events to the X server behind the toolkit's default display, and reads
 * pixels back from the root window. Clicks and keys are flushed but not waited for, so a caller
 * has to run the main loop until their effect shows.
 */
#include "tests/gui/settings/ScreenInput.h"

#include "tests/gui/GuiTesting.h"

#include <gdkmm/pixbuf.h>
#include <gtkmm/window.h>

// X11 after the toolkit's C++ headers, whose names its macros would break.
#include <gdk/gdkx.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace screen_input {

namespace {

Display* x_display() { return GDK_DISPLAY_XDISPLAY(gdk_display_get_default()); }

}  // namespace

void click_at(int x, int y)
{
    Display* display = x_display();
    // Screen -1 means the screen the pointer is on.
    XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XFlush(display);
}

void press_key(unsigned long keysym)
{
    Display* display = x_display();
    // A keycode names a key without modifiers, so a keysym that needs Shift arrives as the plain
    // key.
    const KeyCode code = XKeysymToKeycode(display, keysym);
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    XFlush(display);
}

bool focus_window(Gtk::Window& window)
{
    XSetInputFocus(x_display(), GDK_WINDOW_XID(window.get_window()->gobj()), RevertToParent, CurrentTime);
    XFlush(x_display());
    return gui_testing::run_until([&] { return window.has_toplevel_focus(); });
}

forms::Color screen_pixel(int x, int y)
{
    const auto root = Gdk::Display::get_default()->get_default_screen()->get_root_window();
    const auto pixbuf = Gdk::Pixbuf::create(root, x, y, 1, 1);
    const guint8* pixel = pixbuf->get_pixels();
    return forms::RGB(pixel[0], pixel[1], pixel[2]);
}

}  // namespace screen_input

/*
 * Copies a one-by-one area of the root window into a pixbuf, so the colour is what the screen
 * shows, whichever window drew it.
 */
#include "tests/support/ScreenPixel.h"

#include <gdkmm/display.h>
#include <gdkmm/pixbuf.h>
#include <gdkmm/screen.h>
#include <gdkmm/window.h>

namespace test_support {

forms::Color screen_pixel(int x, int y)
{
    const auto root = Gdk::Display::get_default()->get_default_screen()->get_root_window();
    const auto pixbuf = Gdk::Pixbuf::create(root, x, y, 1, 1);
    const guint8* pixel = pixbuf->get_pixels();
    return forms::RGB(pixel[0], pixel[1], pixel[2]);
}

}  // namespace test_support

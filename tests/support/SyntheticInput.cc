/*
 * Turns calls into XTest requests and waits until the server has processed them. click_at,
 * press_keys and type_text are built from the single presses and releases, and screen_point gives
 * the coordinates that the pointer calls take. The toolkit still has to run its event loop before
 * its widgets react to the input.
 */
#include "tests/support/SyntheticInput.h"

#include <gdkmm/window.h>
#include <gtkmm/widget.h>
#include <gtkmm/window.h>

// Xlib's macros clash with names in the toolkit's C++ headers, so it comes after them.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <gdk/gdkx.h>

namespace synthetic_input {

namespace {

Display* x_display()
{
    GdkDisplay* toolkit = gdk_display_get_default();
    if (toolkit && GDK_IS_X11_DISPLAY(toolkit))
        return GDK_DISPLAY_XDISPLAY(toolkit);
    // Opened at first need and then kept for the life of the process; null if the display cannot
    // be opened.
    static Display* own = XOpenDisplay(nullptr);
    return own;
}

// XSync flushes the queued requests and waits for the server to handle them. False leaves events
// that have arrived in the queue, so the toolkit does not lose them.
void carried_out() { XSync(x_display(), False); }

void send_key(unsigned long keysym, bool down)
{
    XTestFakeKeyEvent(x_display(), XKeysymToKeycode(x_display(), keysym), down, CurrentTime);
}

}  // namespace

void move_pointer(Point point)
{
    // Screen -1 stands for the screen the pointer is on now.
    XTestFakeMotionEvent(x_display(), -1, point.x, point.y, CurrentTime);
    carried_out();
}

void press(Button button)
{
    XTestFakeButtonEvent(x_display(), static_cast<unsigned>(button), True, CurrentTime);
    carried_out();
}

void release(Button button)
{
    XTestFakeButtonEvent(x_display(), static_cast<unsigned>(button), False, CurrentTime);
    carried_out();
}

void click_at(Point point, Button button)
{
    move_pointer(point);
    press(button);
    release(button);
}

void key_down(unsigned long keysym)
{
    send_key(keysym, true);
    carried_out();
}

void key_up(unsigned long keysym)
{
    send_key(keysym, false);
    carried_out();
}

void press_keys(std::initializer_list<unsigned long> keysyms)
{
    for (unsigned long keysym : keysyms)
        send_key(keysym, true);
    for (auto keysym = std::rbegin(keysyms); keysym != std::rend(keysyms); ++keysym)
        send_key(*keysym, false);
    carried_out();
}

void press_key(unsigned long keysym) { press_keys({keysym}); }

void type_text(const std::string& text)
{
    for (const char character : text) {
        // Printable ASCII characters are their own key symbols.
        const KeySym keysym = static_cast<unsigned char>(character);
        const KeyCode code = XKeysymToKeycode(x_display(), keysym);
        // Level 0 is what the key gives without Shift. On a US layout 'A' and 'a' share a key
        // whose level 0 is 'a', so 'A' is sent with Shift held and 'a' alone.
        if (XkbKeycodeToKeysym(x_display(), code, 0, 0) != keysym)
            press_keys({XK_Shift_L, keysym});
        else
            press_key(keysym);
    }
}

Point screen_point(Gtk::Widget& widget, int dx, int dy)
{
    Gtk::Widget* toplevel = widget.get_toplevel();
    int x = 0, y = 0;
    // The offset inside the toplevel is added to the toplevel's origin: the point (5, 5) of a
    // widget at (20, 40) in a window at (100, 100) gives (125, 145). The toplevel must be
    // realized, or it has no GDK window to ask.
    widget.translate_coordinates(*toplevel, dx, dy, x, y);
    int origin_x = 0, origin_y = 0;
    toplevel->get_window()->get_origin(origin_x, origin_y);
    return Point{origin_x + x, origin_y + y};
}

void focus(Gtk::Window& window)
{
    XSetInputFocus(x_display(), gdk_x11_window_get_xid(window.get_window()->gobj()), RevertToParent, CurrentTime);
    carried_out();
}

}  // namespace synthetic_input

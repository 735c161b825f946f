/*
 * Turns pointer values into cursors and keeps each one made, so a value gives the same pointer at
 * every call. Callers borrow it and can compare cursors by address, as the program-wide pointer
 * does.
 */
#include "platform/forms/detail/Cursors.h"

#include <gdkmm/display.h>
#include <gdkmm/pixbuf.h>

#include <map>
#include <string>

namespace forms::detail {

namespace {

int hot_spot(const Glib::RefPtr<Gdk::Pixbuf>& image, const char* key)
{
    // The hot spot comes as text in the image's options; without one the coordinate is 0, the left
    // or top edge.
    const Glib::ustring value = image->get_option(key);
    return value.empty() ? 0 : std::stoi(value.raw());
}

}  // namespace

Glib::RefPtr<Gdk::Cursor> button_cursor()
{
    static Glib::RefPtr<Gdk::Cursor> cursor = [] {
        auto image = Gdk::Pixbuf::create_from_resource("/varnok/cursors/button.cur");
        return Gdk::Cursor::create(Gdk::Display::get_default(), image, hot_spot(image, "x_hot"),
                                   hot_spot(image, "y_hot"));
    }();
    return cursor;
}

// The cursor of each value, made once; a theme without the named cursor falls back to the X
// server's own cursor of that shape.
GdkCursor* cursor_for(MousePointerValue value)
{
    struct Shape {
        const char* name;
        GdkCursorType fallback;
    };
    static std::map<MousePointerValue, GdkCursor*> cursors;
    if (auto found = cursors.find(value); found != cursors.end())
        return found->second;
    Shape shape{};
    switch (value) {
    case MousePointerValue::SizeNESW: shape = {"nesw-resize", GDK_BOTTOM_LEFT_CORNER}; break;
    case MousePointerValue::SizeNS: shape = {"ns-resize", GDK_SB_V_DOUBLE_ARROW}; break;
    case MousePointerValue::SizeNWSE: shape = {"nwse-resize", GDK_BOTTOM_RIGHT_CORNER}; break;
    case MousePointerValue::SizeWE: shape = {"ew-resize", GDK_SB_H_DOUBLE_ARROW}; break;
    // The static reference in button_cursor() owns this cursor, so it needs no entry in the map.
    case MousePointerValue::Button: return button_cursor()->gobj();
    // For the program-wide pointer, null means that the windows get their own cursors back.
    case MousePointerValue::Default: return nullptr;
    }
    GdkDisplay* display = gdk_display_get_default();
    GdkCursor* cursor = gdk_cursor_new_from_name(display, shape.name);
    if (!cursor)
        cursor = gdk_cursor_new_for_display(display, shape.fallback);
    // The map keeps the reference that creation gave and does not release it.
    cursors[value] = cursor;
    return cursor;
}

}  // namespace forms::detail

#include "platform/forms/detail/Cursors.h"

#include <gdkmm/display.h>
#include <gdkmm/pixbuf.h>

#include <string>

namespace forms::detail {

namespace {

int hot_spot(const Glib::RefPtr<Gdk::Pixbuf>& image, const char* key)
{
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

}  // namespace forms::detail

#pragma once
#include <gdkmm/cursor.h>

namespace forms::detail {

// The button cursor of the skin, loaded once from the resources with its hot spot.
Glib::RefPtr<Gdk::Cursor> button_cursor();

}  // namespace forms::detail

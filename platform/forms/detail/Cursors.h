#pragma once
#include "platform/forms/Screen.h"

#include <gdkmm/cursor.h>

namespace forms::detail {

// The button cursor of the skin, loaded once from the resources with its hot spot.
Glib::RefPtr<Gdk::Cursor> button_cursor();
// The cursor of a pointer value; none for the default pointer.
GdkCursor* cursor_for(MousePointerValue value);

}  // namespace forms::detail

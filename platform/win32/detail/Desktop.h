#pragma once
#include "platform/forms/Form.h"

#include <optional>

namespace win32::detail {

// The desktop as the X server and the window manager describe it, in screen pixels.

forms::ScreenRect primary_monitor();
// The primary monitor less the space that the window manager and the dock windows (panels)
// reserve on it.
forms::ScreenRect work_area();
// The first dock window that is shown (bottom of the stacking order first), or 0.
unsigned long first_dock_window();
// The window's place and size on the screen, while it exists.
std::optional<forms::ScreenRect> x_window_rect(unsigned long xid);

}  // namespace win32::detail

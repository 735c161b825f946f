#pragma once
#include "platform/forms/Form.h"

#include <optional>

namespace forms::detail {

// The desktop as the X server and the window manager describe it, in screen pixels.

forms::ScreenRect primary_monitor();
// True while a window manager runs (it names its check window on the root window).
bool window_manager_running();
// The primary monitor's work area: the window manager's own (_NET_WORKAREA), or without a
// window manager the monitor less what every shown dock window reserves along its edges.
forms::ScreenRect work_area();
// The desktop's panels taken together as one taskbar: a band across the monitor as tall as the
// height they take off the work area, at its bottom (or top); when they take only width, a band
// along that side as tall as the monitor. None when they reserve nothing.
std::optional<forms::ScreenRect> panel_band();

}  // namespace forms::detail

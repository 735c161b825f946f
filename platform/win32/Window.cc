#include "platform/win32/Window.h"

#include "platform/forms/Form.h"
#include "platform/win32/detail/Desktop.h"
#include "platform/win32/detail/Handles.h"

#include <gdk/gdk.h>

#include <optional>
#include <string_view>

namespace win32 {

namespace detail {

forms::Form* form_of(HWND window) { return is_foreign(window) ? nullptr : forms::Form::from_handle(window); }

}  // namespace detail

namespace {

GdkDevice* pointer_device() { return gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default())); }

}  // namespace

BOOL GetWindowRect(HWND window, RECT* rect)
{
    std::optional<forms::ScreenRect> found;
    if (window == detail::DesktopHandle)
        found = detail::primary_monitor();
    else if (detail::is_foreign(window))
        found = detail::x_window_rect(detail::foreign_xid(window));
    else if (forms::Form* form = detail::form_of(window))
        found = form->screen_rect();
    if (!found || !rect)
        return 0;
    *rect = RECT{found->x, found->y, found->x + found->width, found->y + found->height};
    return 1;
}

BOOL GetCursorPos(POINT* point)
{
    if (!point)
        return 0;
    int x = 0, y = 0;
    gdk_device_get_position(pointer_device(), nullptr, &x, &y);
    *point = POINT{x, y};
    return 1;
}

// The hold that a press gives the control under the pointer is the toolkit's pointer grab.
BOOL ReleaseCapture()
{
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    gdk_device_ungrab(pointer_device(), GDK_CURRENT_TIME);
    G_GNUC_END_IGNORE_DEPRECATIONS
    return 1;
}

HWND FindWindowA(const char* class_name, const char*)
{
    if (!class_name || std::string_view(class_name) != "Shell_TrayWnd")
        return 0;
    const unsigned long dock = detail::first_dock_window();
    return dock ? detail::foreign_handle(dock) : 0;
}

HWND GetDesktopWindow() { return detail::DesktopHandle; }

}  // namespace win32

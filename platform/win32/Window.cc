#include "platform/win32/Window.h"

#include "platform/forms/Form.h"
#include "platform/forms/detail/Desktop.h"

#include <gdk/gdk.h>

#include <optional>
#include <string_view>

namespace win32 {

namespace {

// Odd values, which no window's handle (an object's address) can be: the desktop, and the
// desktop's panels taken together as its taskbar.
constexpr HWND DesktopHandle = 1;
constexpr HWND TaskbarHandle = 3;

GdkDevice* pointer_device() { return gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default())); }

}  // namespace

BOOL GetWindowRect(HWND window, RECT* rect)
{
    std::optional<forms::ScreenRect> found;
    if (window == DesktopHandle)
        found = forms::detail::primary_monitor();
    else if (window == TaskbarHandle)
        found = forms::detail::panel_band();
    else if (forms::Form* form = forms::Form::from_handle(window))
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
    return forms::detail::panel_band() ? TaskbarHandle : 0;
}

HWND GetDesktopWindow() { return DesktopHandle; }

}  // namespace win32

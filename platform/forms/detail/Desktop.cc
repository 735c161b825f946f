/*
 * Finds the primary monitor, the part of it that docks leave free and the band they take, all in
 * toolkit pixels. work_area() asks the toolkit when a live window manager is found; otherwise it
 * collects the shown docks and cuts their reserved edges from the monitor in device pixels, then
 * scales back. panel_band() works from the difference between monitor and work area. The default
 * display must already be open and be an X11 one. Windows of other programs are read inside X
 * error traps, since they can vanish between two calls.
 */
#include "platform/forms/detail/Desktop.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <gdk/gdkx.h>

#include <algorithm>
#include <vector>

namespace forms::detail {

namespace {

// Enough for the property values read here; a longer value is cut, never read past its end.
constexpr long MaxPropertyItems = 4096;

GdkDisplay* display() { return gdk_display_get_default(); }
Display* xdisplay() { return GDK_DISPLAY_XDISPLAY(display()); }
Atom atom(const char* name) { return gdk_x11_get_xatom_by_name_for_display(display(), name); }

// A display need not name a primary monitor; the first one stands in then.
GdkMonitor* primary_gdk_monitor()
{
    GdkMonitor* monitor = gdk_display_get_primary_monitor(display());
    return monitor ? monitor : gdk_display_get_monitor(display(), 0);
}

// X reports device pixels; the program works in the toolkit's screen pixels.
int scale() { return std::max(1, gdk_monitor_get_scale_factor(primary_gdk_monitor())); }

// A property of 32-bit items, empty when the window has none of that type.
std::vector<unsigned long> property_items(Window window, const char* property, Atom type)
{
    Atom actual_type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> items;
    // Xlib hands 32-bit items over as an array of longs, even where a long has 64 bits, so the
    // data is read as unsigned long and not as a 32-bit type. With a wrong type or format the list
    // stays empty, but the data that came back must still be freed.
    if (XGetWindowProperty(xdisplay(), window, atom(property), 0, MaxPropertyItems, False, type, &actual_type,
                           &format, &count, &remaining, &data) == Success &&
        data && format == 32 && actual_type == type) {
        const auto* values = reinterpret_cast<const unsigned long*>(data);
        items.assign(values, values + count);
    }
    if (data)
        XFree(data);
    return items;
}

bool is_shown_dock(Window window)
{
    const auto types = property_items(window, "_NET_WM_WINDOW_TYPE", XA_ATOM);
    if (std::find(types.begin(), types.end(), atom("_NET_WM_WINDOW_TYPE_DOCK")) == types.end())
        return false;
    XWindowAttributes attributes;
    // The attributes are filled in only when the call succeeds, so the map state is tested after
    // it. IsViewable also requires every ancestor to be mapped, which leaves out a dock inside a
    // hidden frame.
    return XGetWindowAttributes(xdisplay(), window, &attributes) && attributes.map_state == IsViewable;
}

std::vector<Window> children_of(Window window)
{
    Window root = None, parent = None;
    Window* children = nullptr;
    unsigned int count = 0;
    std::vector<Window> list;
    if (XQueryTree(xdisplay(), window, &root, &parent, &children, &count) && children)
        list.assign(children, children + count);
    if (children)
        XFree(children);
    return list;
}

// The shown dock windows, bottom of the stacking order first. A window manager that frames its
// clients puts them one level below the root's children.
std::vector<Window> shown_docks()
{
    std::vector<Window> docks;
    // A window listed by one call may be gone at the next, and without the trap the X error would
    // end the program. Such a window just yields no properties or children.
    gdk_x11_display_error_trap_push(display());
    for (Window top : children_of(DefaultRootWindow(xdisplay()))) {
        if (is_shown_dock(top)) {
            docks.push_back(top);
            // A dock found at the top level is not searched for framed ones.
            continue;
        }
        for (Window framed : children_of(top))
            if (is_shown_dock(framed))
                docks.push_back(framed);
    }
    gdk_x11_display_error_trap_pop_ignored(display());
    return docks;
}

struct Bounds {
    long left, top, right, bottom;
};

// The space a dock reserves along each edge of the screen (_NET_WM_STRUT_PARTIAL: left, right,
// top, bottom, then the start and end of each along its edge), cut from the area where it
// meets it.
void cut_strut(Window dock, long root_width, long root_height, Bounds& area)
{
    auto strut = property_items(dock, "_NET_WM_STRUT_PARTIAL", XA_CARDINAL);
    if (strut.size() < 12) {
        strut = property_items(dock, "_NET_WM_STRUT", XA_CARDINAL);
        if (strut.size() < 4)
            return;
        // The older property has four widths and no spans, so each edge gets its full length. On a
        // 1920 by 1080 root, indexes 4 to 11 become 0, 1079, 0, 1079, 0, 1919, 0, 1919.
        strut.resize(4);
        const long full_height = root_height - 1, full_width = root_width - 1;
        for (long end : {full_height, full_height, full_width, full_width}) {
            strut.push_back(0);
            strut.push_back(static_cast<unsigned long>(end));
        }
    }
    const auto value = [&](int index) { return static_cast<long>(strut[index]); };
    // A strut's end is inclusive while the area's high side is exclusive. A top strut spanning
    // 1920 to 3839 thus misses an area from 0 to 1920.
    const auto spans = [](long start, long end, long low, long high) { return start < high && end >= low; };
    // Struts are measured from the root's edges, not the monitor's, and an edge only ever moves
    // inward, so of several docks on one side the deepest counts. With a root width of 1920, a
    // right strut of 40 moves the right edge to 1880. A left strut of 40 leaves a monitor that
    // starts at 1920 alone.
    if (value(0) > 0 && value(0) > area.left && spans(value(4), value(5), area.top, area.bottom))
        area.left = value(0);
    if (value(1) > 0 && root_width - value(1) < area.right && spans(value(6), value(7), area.top, area.bottom))
        area.right = root_width - value(1);
    if (value(2) > 0 && value(2) > area.top && spans(value(8), value(9), area.left, area.right))
        area.top = value(2);
    if (value(3) > 0 && root_height - value(3) < area.bottom && spans(value(10), value(11), area.left, area.right))
        area.bottom = root_height - value(3);
}

forms::ScreenRect to_rect(const GdkRectangle& rectangle)
{
    return forms::ScreenRect{rectangle.x, rectangle.y, rectangle.width, rectangle.height};
}

}  // namespace

forms::ScreenRect primary_monitor()
{
    GdkRectangle geometry;
    gdk_monitor_get_geometry(primary_gdk_monitor(), &geometry);
    return to_rect(geometry);
}

bool window_manager_running()
{
    gdk_x11_display_error_trap_push(display());
    const auto check = property_items(DefaultRootWindow(xdisplay()), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
    // The check window names itself while its window manager lives; a stale one is gone or names
    // none.
    const bool running =
        !check.empty() && property_items(check.front(), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW) == check;
    gdk_x11_display_error_trap_pop_ignored(display());
    return running;
}

forms::ScreenRect work_area()
{
    // The toolkit's work area is already in its own pixels, so it is returned unscaled.
    if (window_manager_running()) {
        GdkRectangle workarea;
        gdk_monitor_get_workarea(primary_gdk_monitor(), &workarea);
        return to_rect(workarea);
    }
    const forms::ScreenRect monitor = primary_monitor();
    const long factor = scale();
    // Struts and root size are in device pixels, so the monitor is brought to them first: at a
    // factor of 2, a width of 960 becomes 1920.
    Bounds area{monitor.x * factor, monitor.y * factor, (monitor.x + monitor.width) * factor,
               (monitor.y + monitor.height) * factor};
    const long root_width = DisplayWidth(xdisplay(), DefaultScreen(xdisplay()));
    const long root_height = DisplayHeight(xdisplay(), DefaultScreen(xdisplay()));
    // shown_docks() has a trap of its own, but it ends before the struts are read, so this one
    // covers those reads too.
    gdk_x11_display_error_trap_push(display());
    for (Window dock : shown_docks())
        cut_strut(dock, root_width, root_height, area);
    gdk_x11_display_error_trap_pop_ignored(display());
    // Struts from opposite sides may cross; the size then stops at zero instead of going negative.
    const long width = std::max(0L, area.right - area.left), height = std::max(0L, area.bottom - area.top);
    return forms::ScreenRect{static_cast<int>(area.left / factor), static_cast<int>(area.top / factor),
                             static_cast<int>(width / factor), static_cast<int>(height / factor)};
}

std::optional<forms::ScreenRect> panel_band()
{
    const forms::ScreenRect monitor = primary_monitor(), area = work_area();
    const int above = area.y - monitor.y, below = monitor.y + monitor.height - (area.y + area.height);
    const int before = area.x - monitor.x, after = monitor.x + monitor.width - (area.x + area.width);
    // Space taken above and below is joined into one band, at the bottom if anything is taken
    // there. On a 1080 high monitor with 30 taken above and 40 below, the band is 70 high and
    // starts at 1010. Side space counts only when there is none above or below, and goes to the
    // right in the same way.
    if (above + below > 0) {
        const int height = above + below;
        return forms::ScreenRect{monitor.x, below > 0 ? monitor.y + monitor.height - height : monitor.y, monitor.width,
                                 height};
    }
    if (before + after > 0) {
        const int width = before + after;
        return forms::ScreenRect{after > 0 ? monitor.x + monitor.width - width : monitor.x, monitor.y, width,
                                 monitor.height};
    }
    return std::nullopt;
}

}  // namespace forms::detail

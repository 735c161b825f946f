#include "platform/forms/detail/MoveSizeLoop.h"

#include "platform/forms/detail/Desktop.h"
#include "platform/forms/detail/Outline.h"

#include <gdk/gdk.h>
#include <gtk/gtk.h>
#include <gtkmm/window.h>

#include <algorithm>
#include <optional>

namespace forms::detail {

namespace {

// The loop never makes a window smaller than this, whatever smaller minimum the window answers,
// so that some of its own surface stays within reach of the pointer to grow it back.
constexpr int SmallestSide = 32;

constexpr GdkModifierType AnyButton = static_cast<GdkModifierType>(
    GDK_BUTTON1_MASK | GDK_BUTTON2_MASK | GDK_BUTTON3_MASK | GDK_BUTTON4_MASK | GDK_BUTTON5_MASK);

bool g_drag_full_windows = true;

bool is_move(const Edges& edges) { return edges == Edges{}; }

const char* cursor_name(const Edges& edges)
{
    const bool horizontal = edges.left || edges.right, vertical = edges.top || edges.bottom;
    if (horizontal && vertical)
        return (edges.left == edges.top) ? "nwse-resize" : "nesw-resize";
    if (horizontal)
        return "ew-resize";
    if (vertical)
        return "ns-resize";
    return nullptr;
}

// The toolkit's own handling of every event, given back when the loop ends.
void pass_to_toolkit(GdkEvent* event, gpointer) { gtk_main_do_event(event); }

// One run of the loop: the window's rectangle at the start, the pointer's start, and the
// rectangle the pointer has made of it so far.
class Loop {
public:
    // A drag reaches at most the work area's size, within the limits the window answers.
    Loop(Form& form, const Edges& edges)
        : m_form(form), m_edges(edges), m_start(form.screen_rect()), m_current(m_start), m_placed(m_start),
          m_live(g_drag_full_windows)
    {
        const SizeLimits limits = form.size_limits();
        const ScreenRect area = work_area();
        m_min_width = std::max(SmallestSide, limits.min_track_width);
        m_min_height = std::max(SmallestSide, limits.min_track_height);
        m_max_width = std::max(m_min_width, std::min(limits.max_track_width, area.width));
        m_max_height = std::max(m_min_height, std::min(limits.max_track_height, area.height));
    }

    void run();

private:
    bool read_pointer(GdkSeat* seat);
    static void on_event(GdkEvent* event, gpointer self);
    void handle(GdkEvent* event);
    void follow(double x_root, double y_root);
    void finish();

    Form& m_form;
    Edges m_edges;
    // Where the window started, where the pointer has taken it, and the place it was last given.
    ScreenRect m_start, m_current, m_placed;
    bool m_live;
    bool m_running = false;
    int m_min_width, m_min_height, m_max_width, m_max_height;
    int m_pointer_x = 0, m_pointer_y = 0;
    std::optional<Outline> m_outline;
    GdkWindow* m_grab_window = nullptr;
    GMainLoop* m_main_loop = nullptr;
    GdkEvent* m_double_press = nullptr;
};

void Loop::run()
{
    GdkWindow* window = gtk_widget_get_window(GTK_WIDGET(m_form.window().gobj()));
    if (!window || !gdk_window_is_viewable(window))
        return;
    m_grab_window = window;
    GdkDisplay* display = gdk_window_get_display(window);
    GdkSeat* seat = gdk_display_get_default_seat(display);
    // With no button held there is nothing to follow; a grab then would also send the clicks that
    // have come in meanwhile to the grab instead of the controls they were meant for.
    if (!read_pointer(seat))
        return;
    GdkCursor* cursor = nullptr;
    if (const char* name = cursor_name(m_edges))
        cursor = gdk_cursor_new_from_name(display, name);
    // The keyboard too, so that Escape reaches the loop and no key a control.
    const GdkGrabStatus status =
        gdk_seat_grab(seat, window, GDK_SEAT_CAPABILITY_ALL, FALSE, cursor, nullptr, nullptr, nullptr);
    if (cursor)
        g_object_unref(cursor);
    if (status != GDK_GRAB_SUCCESS)
        return;
    // The button may have gone up just before the grab.
    if (read_pointer(seat)) {
        if (!m_live) {
            m_outline.emplace();
            m_outline->show(m_current);
        }
        m_main_loop = g_main_loop_new(nullptr, FALSE);
        m_running = true;
        gdk_event_handler_set(&Loop::on_event, this, nullptr);
        g_main_loop_run(m_main_loop);
        gdk_event_handler_set(&pass_to_toolkit, nullptr, nullptr);
        g_main_loop_unref(m_main_loop);
        m_outline.reset();
    }
    gdk_seat_ungrab(seat);
    // A second press that makes a double click ends the loop where it started, and goes on to
    // the window as it would have without the loop.
    if (m_double_press) {
        gdk_event_put(m_double_press);
        gdk_event_free(m_double_press);
    }
}

// The pointer's position, where the loop starts from; true while a button is held.
bool Loop::read_pointer(GdkSeat* seat)
{
    GdkModifierType buttons{};
    gdk_window_get_device_position(gdk_get_default_root_window(), gdk_seat_get_pointer(seat), &m_pointer_x,
                                   &m_pointer_y, &buttons);
    return (buttons & AnyButton) != 0;
}

void Loop::on_event(GdkEvent* event, gpointer self) { static_cast<Loop*>(self)->handle(event); }

// Pointer events belong to the loop while it runs; every other event goes on as usual.
void Loop::handle(GdkEvent* event)
{
    switch (event->type) {
    case GDK_MOTION_NOTIFY:
        follow(event->motion.x_root, event->motion.y_root);
        // A release that never came: no button is held any more.
        if (!(event->motion.state & AnyButton))
            finish();
        return;
    case GDK_BUTTON_RELEASE:
        follow(event->button.x_root, event->button.y_root);
        finish();
        return;
    case GDK_2BUTTON_PRESS:
    case GDK_3BUTTON_PRESS:
        m_current = m_start;
        m_double_press = gdk_event_copy(event);
        finish();
        return;
    case GDK_GRAB_BROKEN:
        // The press's own hold on the control under the pointer ends as the loop takes over.
        if (event->any.window != m_grab_window)
            return;
        m_current = m_start;
        finish();
        return;
    case GDK_KEY_PRESS:
        if (event->key.keyval == GDK_KEY_Escape) {
            m_current = m_start;
            finish();
        }
        return;
    case GDK_KEY_RELEASE:
    case GDK_BUTTON_PRESS:
    case GDK_SCROLL:
    case GDK_ENTER_NOTIFY:
    case GDK_LEAVE_NOTIFY:
        return;
    default:
        gtk_main_do_event(event);
        return;
    }
}

// Each edge that follows the pointer moves by the pointer's travel, within the tracking limits;
// the opposite edge stays where it is.
void Loop::follow(double x_root, double y_root)
{
    if (!m_running)
        return;
    const int dx = static_cast<int>(x_root) - m_pointer_x;
    const int dy = static_cast<int>(y_root) - m_pointer_y;
    ScreenRect next = m_start;
    if (is_move(m_edges)) {
        next.x += dx;
        next.y += dy;
    } else {
        const int right = m_start.x + m_start.width, bottom = m_start.y + m_start.height;
        if (m_edges.left)
            next.width = std::clamp(m_start.width - dx, m_min_width, m_max_width);
        if (m_edges.right)
            next.width = std::clamp(m_start.width + dx, m_min_width, m_max_width);
        if (m_edges.top)
            next.height = std::clamp(m_start.height - dy, m_min_height, m_max_height);
        if (m_edges.bottom)
            next.height = std::clamp(m_start.height + dy, m_min_height, m_max_height);
        if (m_edges.left)
            next.x = right - next.width;
        if (m_edges.top)
            next.y = bottom - next.height;
    }
    if (next == m_current)
        return;
    m_current = next;
    if (m_live) {
        m_form.place_on_screen(m_current);
        m_placed = m_current;
    } else {
        m_outline->show(m_current);
    }
}

void Loop::finish()
{
    if (!m_running)
        return;
    m_running = false;
    g_main_loop_quit(m_main_loop);
    if (m_current != m_placed)
        m_form.place_on_screen(m_current);
}

bool g_loop_running = false;

}  // namespace

void run_move_size_loop(Form& form, const Edges& edges)
{
    if (g_loop_running || form.WindowState() != WindowStateValue::Normal)
        return;
    g_loop_running = true;
    Loop loop(form, edges);
    loop.run();
    g_loop_running = false;
}

void set_drag_full_windows(bool live) { g_drag_full_windows = live; }

}  // namespace forms::detail

#include "platform/forms/Screen.h"

#include "platform/forms/Units.h"
#include "platform/forms/detail/Cursors.h"

#include <gdkmm/display.h>
#include <gdkmm/monitor.h>
#include <gdkmm/window.h>
#include <gtk/gtk.h>
#include <gtkmm/window.h>
// X11 after gtkmm, whose headers its macros would break.
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <gdk/gdkx.h>

#include <map>
#include <utility>

namespace forms::Screen {

namespace {

// What the program's X events tell of the pointer: whether it is over one of the program's
// windows, and how many events have come since the start.
struct PointerWatch {
    bool over_own_window = false;
    unsigned long events = 0;
};

PointerWatch g_watch;
// What runs at the next event, once.
std::function<void()> g_at_next_event;

// A crossing into a window of the program puts the pointer over it; a crossing out of one, other
// than into a window inside it, takes it away.
void note_crossing(bool entered, int detail)
{
    if (entered)
        g_watch.over_own_window = true;
    else if (detail != NotifyInferior)
        g_watch.over_own_window = false;
}

GdkFilterReturn watch_event(GdkXEvent* native, GdkEvent*, gpointer)
{
    auto* event = static_cast<XEvent*>(native);
    ++g_watch.events;
    if (event->type == EnterNotify || event->type == LeaveNotify)
        note_crossing(event->type == EnterNotify, event->xcrossing.detail);
    if (event->type == GenericEvent && event->xcookie.data &&
        (event->xcookie.evtype == XI_Enter || event->xcookie.evtype == XI_Leave))
        note_crossing(event->xcookie.evtype == XI_Enter, static_cast<XIEnterEvent*>(event->xcookie.data)->detail);
    if (g_at_next_event)
        std::exchange(g_at_next_event, nullptr)();
    return GDK_FILTER_CONTINUE;
}

MousePointerValue g_pointer = MousePointerValue::Default;

Gdk::Rectangle primary_geometry()
{
    auto display = Gdk::Display::get_default();
    auto monitor = display->get_primary_monitor();
    if (!monitor)
        monitor = display->get_monitor(0);
    Gdk::Rectangle geometry;
    monitor->get_geometry(geometry);
    return geometry;
}

// While a program-wide pointer is set, every window of the program shows it. Each window's own
// pointer is kept aside and given back when the pointer returns to the default; a window that
// sets a pointer of its own meanwhile (the web view does on every move, a button when it is
// realized) has it kept aside in the same way and gets the program-wide one back at once.
GdkCursor* g_program_cursor = nullptr;

struct OwnCursor {
    GdkCursor* cursor;
    gulong changed_handler;
};

std::map<GdkWindow*, OwnCursor>& own_cursors()
{
    static std::map<GdkWindow*, OwnCursor> cursors;
    return cursors;
}

void keep_own(OwnCursor& own, GdkCursor* cursor)
{
    if (own.cursor)
        g_object_unref(own.cursor);
    own.cursor = cursor ? GDK_CURSOR(g_object_ref(cursor)) : nullptr;
}

void on_window_gone(gpointer, GObject* gone)
{
    auto& saved = own_cursors();
    if (auto found = saved.find(reinterpret_cast<GdkWindow*>(gone)); found != saved.end()) {
        keep_own(found->second, nullptr);
        saved.erase(found);
    }
}

void on_cursor_changed(GdkWindow* window, GParamSpec*, gpointer)
{
    GdkCursor* cursor = gdk_window_get_cursor(window);
    if (!g_program_cursor || cursor == g_program_cursor)
        return;
    auto found = own_cursors().find(window);
    if (found == own_cursors().end())
        return;
    keep_own(found->second, cursor);
    gdk_window_set_cursor(window, g_program_cursor);
}

void take_over(GdkWindow* window)
{
    auto& saved = own_cursors();
    if (!saved.contains(window)) {
        OwnCursor own{nullptr, 0};
        keep_own(own, gdk_window_get_cursor(window));
        own.changed_handler = g_signal_connect(window, "notify::cursor", G_CALLBACK(on_cursor_changed), nullptr);
        saved.emplace(window, own);
        g_object_weak_ref(G_OBJECT(window), on_window_gone, nullptr);
    }
    if (gdk_window_get_cursor(window) != g_program_cursor)
        gdk_window_set_cursor(window, g_program_cursor);
    for (GList* child = gdk_window_peek_children(window); child; child = child->next)
        take_over(GDK_WINDOW(child->data));
}

void restore_all()
{
    auto saved = std::move(own_cursors());
    own_cursors().clear();
    for (auto& [window, own] : saved) {
        g_signal_handler_disconnect(window, own.changed_handler);
        g_object_weak_unref(G_OBJECT(window), on_window_gone, nullptr);
        gdk_window_set_cursor(window, own.cursor);
        keep_own(own, nullptr);
    }
}

// Windows that come into being while a program-wide pointer is set show it too.
gboolean on_widget_realized(GSignalInvocationHint*, guint, const GValue* parameters, gpointer)
{
    if (g_program_cursor)
        if (GdkWindow* window = gtk_widget_get_window(GTK_WIDGET(g_value_get_object(&parameters[0]))))
            take_over(window);
    return TRUE;
}

void watch_new_windows()
{
    static const gulong hook = g_signal_add_emission_hook(g_signal_lookup("realize", GTK_TYPE_WIDGET), 0,
                                                          on_widget_realized, nullptr, nullptr);
    static_cast<void>(hook);
}

}  // namespace

double Width() { return primary_geometry().get_width() * TwipsPerPixel; }
double Height() { return primary_geometry().get_height() * TwipsPerPixel; }
double TwipsPerPixelX() { return TwipsPerPixel; }
double TwipsPerPixelY() { return TwipsPerPixel; }

MousePointerValue MousePointer() { return g_pointer; }

bool PointerAtRest()
{
    static const bool watching = [] {
        gdk_window_add_filter(nullptr, watch_event, nullptr);
        return GDK_IS_X11_DISPLAY(gdk_display_get_default());
    }();
    static unsigned long seen = 0;
    const bool at_rest = watching && g_watch.over_own_window && g_watch.events == seen;
    seen = g_watch.events;
    return at_rest;
}

void AtNextEvent(std::function<void()> action) { g_at_next_event = std::move(action); }

// Setting the value it already has changes nothing: the poll sets it ten times a second.
void MousePointer(MousePointerValue value)
{
    if (value == g_pointer)
        return;
    g_pointer = value;
    g_program_cursor = detail::cursor_for(value);
    if (!g_program_cursor) {
        restore_all();
        return;
    }
    watch_new_windows();
    for (Gtk::Window* toplevel : Gtk::Window::list_toplevels())
        if (auto window = toplevel->get_window())
            take_over(window->gobj());
}

}  // namespace forms::Screen

#include "platform/forms/detail/Canvas.h"

#include "platform/forms/detail/CanvasAccessible.h"

#include <gdkmm/window.h>

namespace forms::detail {

Canvas::Canvas(bool own_window)
{
    // Every canvas is of one toolkit class, which gets its accessible type before the first
    // accessible of a canvas is made.
    static const bool accessible_type_set = [this] {
        gtk_widget_class_set_accessible_type(GTK_WIDGET_GET_CLASS(gobj()), canvas_accessible_type());
        return true;
    }();
    (void)accessible_type_set;
    set_has_window(own_window);
    if (!own_window)
        return;
    add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK | Gdk::POINTER_MOTION_MASK |
               Gdk::ENTER_NOTIFY_MASK | Gdk::LEAVE_NOTIFY_MASK);
    // A window of the X server's own, so that the server clips what lies behind it: the web
    // views paint their new frames straight into their windows, past the toolkit's stacking.
    signal_realize().connect([this] { get_window()->ensure_native(); }, true);
}

void Canvas::put_child(Gtk::Widget& child)
{
    m_rects.emplace(&child, Gdk::Rectangle(0, 0, 0, 0));
    put(child, 0, 0);
}

void Canvas::on_remove(Gtk::Widget* child)
{
    m_rects.erase(child);
    Gtk::Fixed::on_remove(child);
}

void Canvas::place_child(Gtk::Widget& child, const Gdk::Rectangle& rect)
{
    m_rects[&child] = rect;
    child.set_size_request(rect.get_width(), rect.get_height());
    queue_resize();
}

// The old child leaves through the C call: gtkmm's remove would hand a managed widget back with a
// reference of its own, and it would never be freed.
void Canvas::replace_child(Gtk::Widget& old_child, Gtk::Widget& new_child)
{
    const Gdk::Rectangle rect = m_rects.at(&old_child);
    gtk_container_remove(GTK_CONTAINER(gobj()), old_child.gobj());
    put_child(new_child);
    place_child(new_child, rect);
}

// The child is taken out and put back, which makes it the last child drawn and, once realized
// again, the top window for input; its rectangle is kept.
void Canvas::move_to_top(Gtk::Widget& child)
{
    const Gdk::Rectangle rect = m_rects.at(&child);
    const bool visible = child.get_visible();
    child.reference();
    remove(child);
    put(child, 0, 0);
    child.unreference();
    child.set_visible(visible);
    place_child(child, rect);
}

void Canvas::on_size_allocate(Gtk::Allocation& allocation)
{
    set_allocation(allocation);
    int origin_x = allocation.get_x();
    int origin_y = allocation.get_y();
    if (get_has_window()) {
        if (get_realized())
            get_window()->move_resize(allocation.get_x(), allocation.get_y(), allocation.get_width(),
                                      allocation.get_height());
        origin_x = 0;
        origin_y = 0;
    }
    for (auto& [child, rect] : m_rects) {
        if (!child->get_visible())
            continue;
        Gtk::Requisition minimum, natural;
        child->get_preferred_size(minimum, natural);  // the toolkit wants it asked before allocation
        Gtk::Allocation child_allocation(origin_x + rect.get_x(), origin_y + rect.get_y(), rect.get_width(),
                                         rect.get_height());
        child->size_allocate(child_allocation);
    }
}

void Canvas::get_preferred_width_vfunc(int& minimum, int& natural) const { minimum = natural = 0; }
void Canvas::get_preferred_height_vfunc(int& minimum, int& natural) const { minimum = natural = 0; }

}  // namespace forms::detail

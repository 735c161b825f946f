#pragma once
#include <gtkmm/fixed.h>

#include <functional>
#include <map>

namespace forms::detail {

// The child area of every container: it gives each child exactly the rectangle the control asked
// for, whatever the child's own minimum size, clips children to its area when it has its own
// window, and asks for no size of its own (its parent decides it).
class Canvas : public Gtk::Fixed {
public:
    explicit Canvas(bool own_window);

    void put_child(Gtk::Widget& child);
    void place_child(Gtk::Widget& child, const Gdk::Rectangle& rect);
    // The new child gets the old one's rectangle; the old one leaves.
    void replace_child(Gtk::Widget& old_child, Gtk::Widget& new_child);
    // Puts the child in front of its siblings, for drawing and for input.
    void move_to_top(Gtk::Widget& child);

    // What the "click" action of the canvas's accessible does; without it the accessible offers
    // no action.
    std::function<void()> accessible_click;

protected:
    void on_size_allocate(Gtk::Allocation& allocation) override;
    // A child that leaves, by whatever way, leaves no rectangle behind.
    void on_remove(Gtk::Widget* child) override;
    void get_preferred_width_vfunc(int& minimum, int& natural) const override;
    void get_preferred_height_vfunc(int& minimum, int& natural) const override;

private:
    std::map<Gtk::Widget*, Gdk::Rectangle> m_rects;
};

}  // namespace forms::detail

/*
 * Keeps the list of children, front to back, in step with the toolkit's stacking on the canvas.
 */
#include "platform/forms/Container.h"

#include "platform/forms/Control.h"
#include "platform/forms/detail/Canvas.h"

#include <algorithm>

namespace forms {

namespace {

detail::Canvas& canvas_of(Container& container)
{
    // The cast is unchecked: each container's child_area() must return a Canvas.
    return static_cast<detail::Canvas&>(container.child_area());
}

}  // namespace

void Container::add_child(Control& child)
{
    // The list puts a new child at the back; a restack() after the last addition brings the screen
    // into line.
    m_children.push_back(&child);
    canvas_of(*this).put_child(child.widget());
}

void Container::replace_child(Control& child, Gtk::Widget& old_widget)
{
    // By now child.widget() is the new widget, so the old one is passed separately.
    canvas_of(*this).replace_child(old_widget, child.widget());
    restack();
}

void Container::place_child(Control& child, int x, int y, int width, int height)
{
    canvas_of(*this).place_child(child.widget(), Gdk::Rectangle(x, y, width, height));
}

// The toolkit stacks the child put last in front, so the children go in back to front.
void Container::restack()
{
    auto& canvas = canvas_of(*this);
    // Children A, B, C are raised as C, B, A, which leaves A in front.
    for (auto it = m_children.rbegin(); it != m_children.rend(); ++it) {
        Gtk::Widget& widget = (*it)->widget();
        canvas.move_to_top(widget);
    }
}

void Container::bring_to_front(Control& child)
{
    // Removed first so that the child is listed once; its new first place survives a later
    // restack().
    std::erase(m_children, &child);
    m_children.insert(m_children.begin(), &child);
    canvas_of(*this).move_to_top(child.widget());
}

}  // namespace forms

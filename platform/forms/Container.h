#pragma once
#include "platform/forms/Units.h"

#include <vector>

namespace Gtk { class Fixed; class Widget; }

namespace forms {

class Control;

// Something that holds controls: the window, a picture box or a frame. Its children are placed in
// its own unit and clipped to its area; the ones added first are stacked in front.
class Container {
public:
    virtual ~Container() = default;
    virtual ScaleUnit ScaleMode() const = 0;

    // For the platform layer: where children go, and how the layer places them.
    virtual Gtk::Fixed& child_area() = 0;
    void add_child(Control& child);
    void place_child(Control& child, int x, int y, int width, int height);
    void bring_to_front(Control& child);
    // The child's widget took old_widget's place: it gets its rectangle, and the children are
    // stacked and ordered for the keyboard again.
    void replace_child(Control& child, Gtk::Widget& old_widget);
    // Stacks the children in the order they were added, the first one in front.
    void restack();
    const std::vector<Control*>& children() const { return m_children; }

    // Converts a value of this container's unit to device pixels.
    double to_pixels(double value) const
    {
        return ScaleMode() == ScaleUnit::Twips ? value / TwipsPerPixel : value;
    }

private:
    std::vector<Control*> m_children;
};

}  // namespace forms

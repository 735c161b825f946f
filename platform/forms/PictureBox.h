#pragma once
#include "platform/forms/Container.h"
#include "platform/forms/Control.h"
#include "platform/forms/Screen.h"

#include <functional>
#include <memory>
#include <string>

struct _GdkEventButton;

namespace forms {

// What a picture box is to assistive technologies: one of the skin's buttons, or an icon.
enum class AccessibleRole { PushButton, Icon };

// A borderless box with a colour or a picture as its background and its own unit for its
// children. With a picture it takes the picture's size and shows it at its top-left corner.
class PictureBox : public Control, public Container {
public:
    PictureBox(Container& parent, std::string name, const DesignRect& design, int tab_index, ScaleUnit unit);
    ~PictureBox() override;

    ScaleUnit ScaleMode() const override { return m_unit; }
    Gtk::Fixed& child_area() override;

    // A picture from the program's resources, by resource path.
    void Picture(const std::string& resource_path);
    void MousePointer(MousePointerValue pointer);
    // Shows the box to assistive technologies in this role with this name. A push button offers
    // its Click as its action.
    void Accessible(AccessibleRole role, const std::string& name);

    std::function<void()> Click;
    std::function<void()> DblClick;
    // button (1 left, 2 right, 4 middle), shift state, x and y in the container's unit.
    std::function<void(int button, int shift, double x, double y)> MouseDown;

private:
    struct Impl;
    PictureBox(Container& parent, std::string name, const DesignRect& design, int tab_index, ScaleUnit unit,
               std::unique_ptr<Impl> impl);
    void apply_pointer();
    bool on_press(_GdkEventButton* event);
    bool on_release(_GdkEventButton* event);

    std::unique_ptr<Impl> m_impl;
    ScaleUnit m_unit;
};

}  // namespace forms

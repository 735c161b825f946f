/*
 * Draws a coloured surface with an optional picture on a canvas that can also hold child controls,
 * and turns GTK button events into MouseDown, Click and DblClick. The handlers share the pressed
 * flag: on_press sets it for the left button, and on_release needs it to raise Click. The mouse
 * pointer is stored first and applied once the canvas has a window. Assistive tools reach Click
 * through a separate callback on the canvas.
 */
#include "platform/forms/PictureBox.h"

#include "platform/forms/detail/Canvas.h"
#include "platform/forms/detail/Cursors.h"
#include "platform/forms/detail/Events.h"
#include "platform/forms/detail/Paint.h"

#include <gdkmm/general.h>
#include <gdkmm/pixbuf.h>
#include <gdkmm/window.h>
#include <gtk/gtk.h>

namespace forms {

struct PictureBox::Impl {
    detail::Canvas canvas{true};
    Glib::RefPtr<Gdk::Pixbuf> picture;
    MousePointerValue pointer = MousePointerValue::Default;
    bool pressed = false;
};

PictureBox::PictureBox(Container& parent, std::string name, const DesignRect& design, int tab_index, ScaleUnit unit)
    : PictureBox(parent, std::move(name), design, tab_index, unit, std::make_unique<Impl>())
{
}

// The canvas must exist before Control is initialised, so the Impl is made by the public
// constructor and handed in here.
PictureBox::PictureBox(Container& parent, std::string name, const DesignRect& design, int tab_index, ScaleUnit unit,
                       std::unique_ptr<Impl> impl)
    : Control(parent, std::move(name), design, tab_index, impl->canvas), m_impl(std::move(impl)), m_unit(unit)
{
    auto& canvas = m_impl->canvas;
    // Connected ahead of GTK's own draw handler, so colour and picture lie beneath the children;
    // returning false lets GTK go on to draw them.
    canvas.signal_draw().connect([this](const Cairo::RefPtr<Cairo::Context>& cr) {
        const auto allocation = m_impl->canvas.get_allocation();
        detail::paint_color(cr, BackColor(), allocation.get_width(), allocation.get_height());
        if (m_impl->picture) {
            Gdk::Cairo::set_source_pixbuf(cr, m_impl->picture, 0, 0);
            cr->rectangle(0, 0, m_impl->picture->get_width(), m_impl->picture->get_height());
            cr->fill();
        }
        return false;
    }, false);
    // A pointer chosen before the canvas is realized has no window to go to, so it is applied
    // here.
    canvas.signal_realize().connect([this] { apply_pointer(); });
    canvas.signal_button_press_event().connect([this](GdkEventButton* event) { return on_press(event); });
    canvas.signal_button_release_event().connect([this](GdkEventButton* event) { return on_release(event); });
}

PictureBox::~PictureBox() = default;

Gtk::Fixed& PictureBox::child_area() { return m_impl->canvas; }

// A picture box that shows a picture is exactly the picture's size.
void PictureBox::Picture(const std::string& resource_path)
{
    // A missing or unreadable resource throws here, before the old picture or the size has
    // changed.
    m_impl->picture = Gdk::Pixbuf::create_from_resource(resource_path);
    const double width = m_impl->picture->get_width();
    const double height = m_impl->picture->get_height();
    const bool twips = Parent().ScaleMode() == ScaleUnit::Twips;
    Width(twips ? width * TwipsPerPixel : width);
    Height(twips ? height * TwipsPerPixel : height);
    m_impl->canvas.queue_draw();
}

void PictureBox::MousePointer(MousePointerValue pointer)
{
    m_impl->pointer = pointer;
    apply_pointer();
}

void PictureBox::Accessible(AccessibleRole role, const std::string& name)
{
    AtkObject* accessible = gtk_widget_get_accessible(GTK_WIDGET(m_impl->canvas.gobj()));
    atk_object_set_role(accessible, role == AccessibleRole::PushButton ? ATK_ROLE_PUSH_BUTTON : ATK_ROLE_ICON);
    atk_object_set_name(accessible, name.c_str());
    // Click is looked up when the action runs, so a handler may be set or replaced after this
    // call.
    if (role == AccessibleRole::PushButton)
        m_impl->canvas.accessible_click = [this] {
            if (Click)
                Click();
        };
    else
        m_impl->canvas.accessible_click = nullptr;
}

void PictureBox::apply_pointer()
{
    auto window = m_impl->canvas.get_window();
    if (!window)
        return;
    gdk_window_set_cursor(window->gobj(), detail::cursor_for(m_impl->pointer));
}

// A press raises MouseDown; a double press raises DblClick in its place; a release over the box
// after a press on it raises Click.
bool PictureBox::on_press(GdkEventButton* event)
{
    if (event->type == GDK_2BUTTON_PRESS) {
        // GDK reports the second press as a plain press before this event, which has set the flag
        // again. Clearing it keeps the release that follows from raising Click after DblClick.
        m_impl->pressed = false;
        if (DblClick)
            DblClick();
        return true;
    }
    // Triple presses are swallowed without raising an event.
    if (event->type != GDK_BUTTON_PRESS)
        return true;
    // Pressing another button while the left one is held cancels the pending Click.
    m_impl->pressed = event->button == 1;
    if (MouseDown) {
        const double scale = Parent().ScaleMode() == ScaleUnit::Twips ? TwipsPerPixel : 1.0;
        MouseDown(detail::button_number(event->button), detail::shift_state(event->state), event->x * scale,
                  event->y * scale);
    }
    return true;
}

bool PictureBox::on_release(GdkEventButton* event)
{
    if (event->button != 1 || !m_impl->pressed)
        return true;
    // Cleared before Click runs, so the handler starts with no press pending.
    m_impl->pressed = false;
    const auto& allocation = m_impl->canvas.get_allocation();
    // The release also arrives here when the pointer was dragged off the box. With a width of 100,
    // an x of 99.5 counts as inside and 100 does not.
    const bool inside = event->x >= 0 && event->y >= 0 && event->x < allocation.get_width() &&
                        event->y < allocation.get_height();
    if (inside && Click)
        Click();
    return true;
}

}  // namespace forms

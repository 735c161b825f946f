/*
 * Shows fixed text by putting a GTK label inside an event box, which is the widget that Control
 * places. With AutoSize on, Width and Height ignore the design size and measure the text anew on
 * each call, so a changed caption or style only needs another place(). With it off, both sizes
 * come from Control.
 */
#include "platform/forms/Label.h"

#include "platform/forms/Container.h"

#include <gtkmm/eventbox.h>
#include <gtkmm/label.h>

namespace forms {

// The label sits in an input-only box, so presses on it go to the label and not to its
// container.
struct Label::Impl {
    Gtk::EventBox box;
    Gtk::Label text;
};

Label::Label(Container& parent, std::string name, const DesignRect& design, int tab_index, const std::string& caption,
             AutoSize auto_size)
    : Label(parent, std::move(name), design, tab_index, caption, auto_size, std::make_unique<Impl>())
{
}

// Control is initialised before m_impl, so impl->box is read while impl still owns it. The move
// passes on only the pointer, so the box keeps its address.
Label::Label(Container& parent, std::string name, const DesignRect& design, int tab_index, const std::string& caption,
             AutoSize auto_size, std::unique_ptr<Impl> impl)
    : Control(parent, std::move(name), design, tab_index, impl->box), m_impl(std::move(impl)), m_auto_size(auto_size)
{
    m_impl->box.set_visible_window(false);
    m_impl->box.add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK);
    m_impl->box.signal_button_press_event().connect([](GdkEventButton*) { return true; });
    m_impl->box.add(m_impl->text);
    m_impl->text.set_xalign(0);
    m_impl->text.set_yalign(0);
    m_impl->text.show();
    Caption(caption);
}

Label::~Label() = default;

std::string Label::Caption() const { return m_impl->text.get_text(); }

void Label::Caption(const std::string& text)
{
    m_impl->text.set_text(text);
    if (m_auto_size == AutoSize::On)
        place();
}

double Label::natural_size(bool width) const
{
    int minimum = 0, natural = 0;
    if (width)
        m_impl->text.get_preferred_width(minimum, natural);
    else
        m_impl->text.get_preferred_height(minimum, natural);
    const double pixels = natural;
    // GTK measures in pixels, while Width and Height must answer in the unit of the container.
    return Parent().ScaleMode() == ScaleUnit::Twips ? pixels * TwipsPerPixel : pixels;
}

double Label::Width() const { return m_auto_size == AutoSize::On ? natural_size(true) : Control::Width(); }
double Label::Height() const { return m_auto_size == AutoSize::On ? natural_size(false) : Control::Height(); }

void Label::style_changed() { if (m_auto_size == AutoSize::On) place(); }

}  // namespace forms

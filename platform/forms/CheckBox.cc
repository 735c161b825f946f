#include "platform/forms/CheckBox.h"

#include <gtkmm/checkbutton.h>
#include <gtkmm/cssprovider.h>
#include <gdkmm/window.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/label.h>
#include <gtkmm/stylecontext.h>

namespace forms {

namespace {

// A caption that may get less width than its text: a classic check box clips its caption at its
// right edge rather than asking for more room than its container gives it.
class ClippedCaption : public Gtk::Label {
protected:
    void get_preferred_width_vfunc(int& minimum, int& natural) const override
    {
        Gtk::Label::get_preferred_width_vfunc(minimum, natural);
        minimum = 0;
    }
};

}  // namespace

// The check box sits in a box with a window of the X server's own, as the frames and picture
// boxes have: a check box stacked over a frame's edge then stays in front of it.
struct CheckBox::Impl {
    Gtk::EventBox box;
    Gtk::CheckButton button;
    ClippedCaption caption;
};

CheckBox::CheckBox(Container& parent, std::string name, const DesignRect& design, int tab_index,
                   const std::string& caption)
    : CheckBox(parent, std::move(name), design, tab_index, caption, std::make_unique<Impl>())
{
}

CheckBox::CheckBox(Container& parent, std::string name, const DesignRect& design, int tab_index,
                   const std::string& caption, std::unique_ptr<Impl> impl)
    : Control(parent, std::move(name), design, tab_index, impl->box), m_impl(std::move(impl))
{
    m_impl->caption.set_text(caption);
    m_impl->caption.show();
    m_impl->button.add(m_impl->caption);
    m_impl->button.show();
    m_impl->box.add(m_impl->button);
    m_impl->box.signal_realize().connect([this] { m_impl->box.get_window()->ensure_native(); }, true);
    // A check box is opaque in the window's background colour, as classic check boxes are: one
    // placed over a frame's edge hides the line behind its caption. A BackColor of its own (a
    // higher priority) wins. Its tick box has the classic 13 pixels, so that boxes stacked at
    // the design's 16-pixel step leave a gap between them.
    auto background = Gtk::CssProvider::create();
    background->load_from_data("checkbutton { background-color: @theme_bg_color; }"
                               "checkbutton check { min-width: 13px; min-height: 13px; }");
    m_impl->button.get_style_context()->add_provider(background, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}

CheckBox::~CheckBox() = default;

std::string CheckBox::Caption() const { return m_impl->caption.get_text(); }

CheckValue CheckBox::Value() const
{
    return m_impl->button.get_active() ? CheckValue::Checked : CheckValue::Unchecked;
}

void CheckBox::Value(CheckValue value) { m_impl->button.set_active(value == CheckValue::Checked); }

}  // namespace forms

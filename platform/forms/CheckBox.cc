#include "platform/forms/CheckBox.h"

#include <gtkmm/checkbutton.h>
#include <gtkmm/cssprovider.h>
#include <gtkmm/stylecontext.h>

namespace forms {

struct CheckBox::Impl {
    Gtk::CheckButton button;
};

CheckBox::CheckBox(Container& parent, std::string name, const DesignRect& design, int tab_index,
                   const std::string& caption)
    : CheckBox(parent, std::move(name), design, tab_index, caption, std::make_unique<Impl>())
{
}

CheckBox::CheckBox(Container& parent, std::string name, const DesignRect& design, int tab_index,
                   const std::string& caption, std::unique_ptr<Impl> impl)
    : Control(parent, std::move(name), design, tab_index, impl->button), m_impl(std::move(impl))
{
    m_impl->button.set_label(caption);
    // A check box is opaque in the window's background colour, as classic check boxes are: one
    // placed over a frame's edge hides the line behind its caption. A BackColor of its own (a
    // higher priority) wins.
    auto background = Gtk::CssProvider::create();
    background->load_from_data("checkbutton { background-color: @theme_bg_color; }");
    m_impl->button.get_style_context()->add_provider(background, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}

CheckBox::~CheckBox() = default;

std::string CheckBox::Caption() const { return m_impl->button.get_label(); }

CheckValue CheckBox::Value() const
{
    return m_impl->button.get_active() ? CheckValue::Checked : CheckValue::Unchecked;
}

void CheckBox::Value(CheckValue value) { m_impl->button.set_active(value == CheckValue::Checked); }

}  // namespace forms

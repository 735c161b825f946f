#include "platform/forms/TextBox.h"

#include <gtkmm/entry.h>

namespace forms {

struct TextBox::Impl {
    Gtk::Entry entry;
};

TextBox::TextBox(Container& parent, std::string name, const DesignRect& design, int tab_index)
    : TextBox(parent, std::move(name), design, tab_index, std::make_unique<Impl>())
{
}

TextBox::TextBox(Container& parent, std::string name, const DesignRect& design, int tab_index,
                 std::unique_ptr<Impl> impl)
    : Control(parent, std::move(name), design, tab_index, impl->entry), m_impl(std::move(impl))
{
}

TextBox::~TextBox() = default;

std::string TextBox::Text() const { return m_impl->entry.get_text(); }
void TextBox::Text(const std::string& text) { m_impl->entry.set_text(text); }

}  // namespace forms

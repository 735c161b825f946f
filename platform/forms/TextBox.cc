/*
 * Wraps a toolkit entry as a control: text passes straight to and from the entry, and a label can
 * lend it its mnemonic and accessible name.
 */
#include "platform/forms/TextBox.h"

#include "platform/forms/Label.h"

#include <gtkmm/entry.h>
#include <gtkmm/label.h>

namespace forms {

struct TextBox::Impl {
    Gtk::Entry entry;
};

TextBox::TextBox(Container& parent, std::string name, const DesignRect& design, int tab_index)
    : TextBox(parent, std::move(name), design, tab_index, std::make_unique<Impl>())
{
}

// The base is initialized first and reads impl->entry, so the entry must exist before the Control
// part; only then does m_impl take ownership.
TextBox::TextBox(Container& parent, std::string name, const DesignRect& design, int tab_index,
                 std::unique_ptr<Impl> impl)
    : Control(parent, std::move(name), design, tab_index, impl->entry), m_impl(std::move(impl))
{
}

TextBox::~TextBox() = default;

std::string TextBox::Text() const { return m_impl->entry.get_text(); }
void TextBox::Text(const std::string& text) { m_impl->entry.set_text(text); }

void TextBox::LabelledBy(const Label& label)
{
    auto* text = GTK_LABEL(gtk_bin_get_child(GTK_BIN(label.widget().gobj())));
    gtk_label_set_mnemonic_widget(text, GTK_WIDGET(m_impl->entry.gobj()));
    std::string name = label.Caption();
    // Sizes are in bytes, so the wide colon goes whole; "Name:" becomes "Name".
    for (const std::string colon : {"：", ":"})
        if (name.ends_with(colon))
            name.erase(name.size() - colon.size());
    AtkObject* accessible = gtk_widget_get_accessible(GTK_WIDGET(m_impl->entry.gobj()));
    atk_object_set_name(accessible, name.c_str());
}

}  // namespace forms

/*
 * Pairs a toolkit drop-down with its own copy of the item texts. Both are filled once, in the same
 * order, by the constructor, so a row number from the toolkit also indexes the copy. Reading the
 * text goes from row to copy; setting it searches the copy for the row.
 */
#include "platform/forms/ComboBox.h"

#include <gtkmm/comboboxtext.h>

namespace forms {

struct ComboBox::Impl {
    Gtk::ComboBoxText box{false};
    std::vector<std::string> items;
};

ComboBox::ComboBox(Container& parent, std::string name, const DesignRect& design, int tab_index,
                   const std::vector<std::string>& items)
    : ComboBox(parent, std::move(name), design, tab_index, items, std::make_unique<Impl>())
{
}

ComboBox::ComboBox(Container& parent, std::string name, const DesignRect& design, int tab_index,
                   const std::vector<std::string>& items, std::unique_ptr<Impl> impl)
    : Control(parent, std::move(name), design, tab_index, impl->box), m_impl(std::move(impl))
{
    m_impl->items = items;
    for (const auto& item : items)
        m_impl->box.append(item);
}

ComboBox::~ComboBox() = default;

std::string ComboBox::Text() const
{
    const int index = m_impl->box.get_active_row_number();
    // The toolkit gives row -1 when nothing is selected.
    return index < 0 ? std::string() : m_impl->items[index];
}

void ComboBox::Text(const std::string& text)
{
    // Among equal items the first one is selected.
    for (std::size_t index = 0; index < m_impl->items.size(); ++index)
        if (m_impl->items[index] == text) {
            m_impl->box.set_active(static_cast<int>(index));
            return;
        }
}

int ComboBox::ListCount() const { return static_cast<int>(m_impl->items.size()); }
// An index outside the list, the -1 of an empty selection included, throws std::out_of_range.
std::string ComboBox::List(int index) const { return m_impl->items.at(index); }
int ComboBox::ListIndex() const { return m_impl->box.get_active_row_number(); }

}  // namespace forms

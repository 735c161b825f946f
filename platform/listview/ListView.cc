/*
 * Builds the control around one table, which the row and column collections share. The setters
 * keep each value for their getters and pass it on to the table.
 */
#include "platform/listview/ListView.h"

#include "platform/listview/detail/Table.h"

namespace listview {

struct ListView::Impl {
    explicit Impl(const forms::Container& parent) : items(table), headers(table, parent) {}

    // Must stay ahead of the collections, which keep its address: members are built in this order
    // and destroyed in reverse.
    detail::Table table;
    ListItemCollection items;
    ColumnHeaderCollection headers;
};

ListView::ListView(forms::Container& parent, std::string name, const forms::DesignRect& design, int tab_index)
    : ListView(parent, std::move(name), design, tab_index, std::make_unique<Impl>(parent))
{
}

// The base class needs the table's widget and is initialised before m_impl, so the Impl is made
// first and handed in; it is moved only after the base has used it.
ListView::ListView(forms::Container& parent, std::string name, const forms::DesignRect& design, int tab_index,
                   std::unique_ptr<Impl> impl)
    : Control(parent, std::move(name), design, tab_index, impl->table.widget()), m_impl(std::move(impl))
{
}

ListView::~ListView() = default;

ListItemCollection& ListView::ListItems() { return m_impl->items; }
ColumnHeaderCollection& ListView::ColumnHeaders() { return m_impl->headers; }

void ListView::View(ViewMode mode)
{
    m_view = mode;
    // Icon, SmallIcon and List have the same effect here: the header is hidden.
    m_impl->table.show_header(mode == ViewMode::Report);
}

void ListView::LabelEdit(LabelEditMode mode)
{
    m_label_edit = mode;
    m_impl->table.edit_texts_in_place(mode == LabelEditMode::Automatic);
}

void ListView::GridLines(bool shown)
{
    m_grid_lines = shown;
    m_impl->table.show_grid_lines(shown);
}

void ListView::Checkboxes(bool shown)
{
    m_checkboxes = shown;
    m_impl->table.show_check_boxes(shown);
}

std::optional<ListItem> ListView::SelectedItem() const
{
    auto row = m_impl->table.selected_row();
    if (!row)
        return std::nullopt;
    return ListItem(m_impl->table, std::move(row));
}

}  // namespace listview

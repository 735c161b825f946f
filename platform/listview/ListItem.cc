/*
 * Works on a row shared with the table, which looks the row up on each call, so a handle whose row
 * was removed throws std::logic_error. Texts and check marks are written straight into the row;
 * row_changed must follow, because the tree model holds only a pointer to the row and cannot
 * notice the change.
 */
#include "platform/listview/ListItem.h"

#include "platform/listview/detail/Table.h"

namespace listview {

ListItem::ListItem(detail::Table& table, std::shared_ptr<detail::Row> row) : m_table(&table), m_row(std::move(row)) {}

// The row itself, once it is known to be still in its list.
detail::Row& ListItem::row() const
{
    m_table->check_in_list(*m_row);
    return *m_row;
}

std::string ListItem::Text() const { return row().text; }

bool ListItem::Checked() const { return row().checked; }

void ListItem::Checked(bool value)
{
    row().checked = value;
    m_table->row_changed(*m_row);
}

// Even reading can grow the row: with three columns, asking a new row for sub-item 2 adds two
// empty entries.
std::string ListItem::SubItems(int index) const { return m_table->sub_item(*m_row, index).text; }

void ListItem::SubItems(int index, const std::string& text)
{
    m_table->sub_item(*m_row, index).text = text;
    m_table->row_changed(*m_row);
}

ListSubItem ListItem::ListSubItems(int index) const
{
    // Called for its checks, so that a bad index throws here and not at the handle's first use.
    m_table->sub_item(*m_row, index);
    return ListSubItem(*m_table, m_row, index);
}

bool ListItem::Selected() const { return m_table->is_selected(*m_row); }

void ListItem::Selected(bool value)
{
    if (value)
        m_table->select(*m_row);
    else
        m_table->unselect(*m_row);
}

void ListItem::EnsureVisible() { m_table->scroll_to(*m_row); }

int ListItem::Index() const { return m_table->position_of(*m_row); }

}  // namespace listview

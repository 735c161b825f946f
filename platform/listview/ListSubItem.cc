/*
 * Reads and writes one sub-item's colour through the table, which checks on each call that the row
 * and its column still exist.
 */
#include "platform/listview/ListSubItem.h"

#include "platform/listview/detail/Table.h"

namespace listview {

ListSubItem::ListSubItem(detail::Table& table, std::shared_ptr<detail::Row> row, int index)
    : m_table(&table), m_row(std::move(row)), m_index(index)
{
}

forms::Color ListSubItem::ForeColor() const
{
    // The fallback is looked up on each call and never stored.
    return m_table->sub_item(*m_row, m_index).fore_color.value_or(m_table->text_color());
}

void ListSubItem::ForeColor(forms::Color color)
{
    m_table->sub_item(*m_row, m_index).fore_color = color;
    m_table->row_changed(*m_row);
}

}  // namespace listview

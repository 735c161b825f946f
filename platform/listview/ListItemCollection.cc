/*
 * Turns positions into row handles: the table checks the position and creates or finds the row,
 * and the handle stays with that row when its position shifts.
 */
#include "platform/listview/ListItemCollection.h"

#include "platform/listview/detail/Table.h"

namespace listview {

ListItemCollection::ListItemCollection(detail::Table& table) : m_table(&table) {}

// With three rows this asks for position 4, the highest that insert_row then accepts.
ListItem ListItemCollection::Add(const std::string& text) { return Add(Count() + 1, text); }

ListItem ListItemCollection::Add(int position, const std::string& text)
{
    return ListItem(*m_table, m_table->insert_row(position, text));
}

void ListItemCollection::Remove(int position) { m_table->remove_row(position); }
void ListItemCollection::Clear() { m_table->clear_rows(); }
int ListItemCollection::Count() const { return m_table->row_count(); }
ListItem ListItemCollection::Item(int position) const { return ListItem(*m_table, m_table->row_at(position)); }

}  // namespace listview

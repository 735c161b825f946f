/*
 * Passes column calls on to the table, which holds the columns, after turning widths from the
 * container's unit into whole pixels.
 */
#include "platform/listview/ColumnHeaderCollection.h"

#include "platform/forms/Container.h"
#include "platform/listview/detail/Table.h"

#include <cmath>

namespace listview {

ColumnHeaderCollection::ColumnHeaderCollection(detail::Table& table, const forms::Container& container)
    : m_table(&table), m_container(&container)
{
}

void ColumnHeaderCollection::Add(const std::string& caption, double width)
{
    // Halves round away from zero, so 72.5 pixels become 73; the table raises a result below 1 to
    // 1.
    m_table->add_column(caption, static_cast<int>(std::lround(m_container->to_pixels(width))));
}

void ColumnHeaderCollection::Clear() { m_table->clear_columns(); }
int ColumnHeaderCollection::Count() const { return m_table->column_count(); }

}  // namespace listview

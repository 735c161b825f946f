#pragma once
#include "platform/forms/Color.h"

#include <memory>

namespace listview {

namespace detail { class Table; struct Row; }

// One sub-item of a row, by its number (1 is the second column).
class ListSubItem {
public:
    ListSubItem(detail::Table& table, std::shared_ptr<detail::Row> row, int index);

    // The sub-item's text colour; the list's text colour until one is set.
    forms::Color ForeColor() const;
    void ForeColor(forms::Color color);

private:
    detail::Table* m_table;
    std::shared_ptr<detail::Row> m_row;
    int m_index;
};

}  // namespace listview

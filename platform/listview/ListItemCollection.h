#pragma once
#include "platform/listview/ListItem.h"

#include <string>

namespace listview {

// The rows of a list view, by position from 1.
class ListItemCollection {
public:
    explicit ListItemCollection(detail::Table& table);

    // Appends a row: check mark off, no sub-item text.
    ListItem Add(const std::string& text);
    // Inserts a row so that it gets that position (1 up to the number of rows plus one).
    ListItem Add(int position, const std::string& text);
    void Remove(int position);
    void Clear();
    int Count() const;
    ListItem Item(int position) const;

private:
    detail::Table* m_table;
};

}  // namespace listview

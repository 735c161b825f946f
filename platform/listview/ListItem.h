#pragma once
#include "platform/listview/ListSubItem.h"

#include <memory>
#include <string>

namespace listview {

// A row of a list view. The handle follows its row when other rows are added or removed; using
// it after its own row was removed throws.
class ListItem {
public:
    ListItem(detail::Table& table, std::shared_ptr<detail::Row> row);

    // The first column's text.
    std::string Text() const;
    bool Checked() const;
    void Checked(bool value);
    // The text of sub-item index (1 up to the number of columns less one).
    std::string SubItems(int index) const;
    void SubItems(int index, const std::string& text);
    ListSubItem ListSubItems(int index) const;
    bool Selected() const;
    // Selecting a row makes it the list's one selected row and the row the keyboard acts on.
    void Selected(bool value);
    // Scrolls the list so that the row is in view.
    void EnsureVisible();
    // The row's position, from 1.
    int Index() const;

private:
    detail::Row& row() const;

    detail::Table* m_table;
    std::shared_ptr<detail::Row> m_row;
};

}  // namespace listview

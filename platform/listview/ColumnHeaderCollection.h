#pragma once
#include <string>

namespace forms { class Container; }

namespace listview {

namespace detail { class Table; }

// The columns of a list view, left to right.
class ColumnHeaderCollection {
public:
    // Widths are in the unit of the container that holds the list view.
    ColumnHeaderCollection(detail::Table& table, const forms::Container& container);

    // Appends a left-aligned column at the right.
    void Add(const std::string& caption, double width);
    void Clear();
    int Count() const;

private:
    detail::Table* m_table;
    const forms::Container* m_container;
};

}  // namespace listview

#pragma once
#include "platform/forms/Color.h"

#include <optional>
#include <string>
#include <vector>

namespace listview::detail {

// The text of one sub-item and, once set, its own text colour.
struct SubItem {
    std::string text;
    std::optional<forms::Color> fore_color;
};

// What one row of a list holds. Rows are shared by the list and the row handles given out, so a
// handle to a removed row can tell that it was removed.
struct Row {
    std::string text;
    bool checked = false;
    std::vector<SubItem> sub_items;  // sub-item 1 first
    bool removed = false;
};

}  // namespace listview::detail

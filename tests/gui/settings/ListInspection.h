#pragma once
#include <utility>

namespace Gtk { class TreeView; }
namespace listview { class ListView; }

// What a player sees of a list-view control, read from its widgets.
namespace list_inspection {

Gtk::TreeView& tree_view_of(listview::ListView& list);
bool has_keyboard_focus(listview::ListView& list);
// Whether the row at the position lies wholly inside the list's visible area.
bool in_view(listview::ListView& list, int position);
// Screen positions: the middle of a row's check box; a point of a row's text in the first
// column; a point near the right end of a row's cell in a further column, where a short text
// never reaches.
std::pair<int, int> check_box_on_screen(listview::ListView& list, int position);
std::pair<int, int> text_on_screen(listview::ListView& list, int position);
std::pair<int, int> cell_end_on_screen(listview::ListView& list, int position, int column);

}  // namespace list_inspection

/*
 * Reads a list-view control through the GTK tree view inside it, and turns rows and cells into
 * points on the screen that a test can click. Row positions count from 1 as in the control, while
 * columns count from 0 as in GTK. Cell rectangles come in bin window coordinates, and on_screen
 * carries them through the widget and its toplevel to the screen. The points therefore need a
 * shown list that has been laid out.
 */
#include "tests/gui/settings/ListInspection.h"

#include "platform/listview/ListView.h"

#include <gdkmm/window.h>
#include <gtkmm/cellrenderertoggle.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/treeview.h>
#include <gtkmm/treeviewcolumn.h>

#include <gtest/gtest.h>

namespace list_inspection {

namespace {

// GTK paths count from 0, so position 1 becomes path 0 and position 15 becomes path 14.
Gtk::TreeModel::Path path_of(int position)
{
    Gtk::TreeModel::Path path;
    path.push_back(position - 1);
    return path;
}

std::pair<int, int> on_screen(Gtk::TreeView& view, int bin_x, int bin_y)
{
    int widget_x = 0, widget_y = 0;
    view.convert_bin_window_to_widget_coords(bin_x, bin_y, widget_x, widget_y);
    Gtk::Widget& toplevel = *view.get_toplevel();
    int window_x = 0, window_y = 0;
    view.translate_coordinates(toplevel, widget_x, widget_y, window_x, window_y);
    int origin_x = 0, origin_y = 0;
    // The toplevel's GDK window exists only once it is realized, so the window has to be shown
    // before a point is asked for.
    toplevel.get_window()->get_origin(origin_x, origin_y);
    return {origin_x + window_x, origin_y + window_y};
}

Gdk::Rectangle cell_area(Gtk::TreeView& view, int position, int column)
{
    Gdk::Rectangle cell;
    view.get_cell_area(path_of(position), *view.get_column(column), cell);
    return cell;
}

}  // namespace

Gtk::TreeView& tree_view_of(listview::ListView& list)
{
    // Casting to references makes a control built from other widgets throw std::bad_cast here
    // instead of giving a null pointer.
    auto& scroller = dynamic_cast<Gtk::ScrolledWindow&>(list.widget());
    return dynamic_cast<Gtk::TreeView&>(*scroller.get_child());
}

bool has_keyboard_focus(listview::ListView& list) { return tree_view_of(list).is_focus(); }

bool in_view(listview::ListView& list, int position)
{
    Gtk::TreeView& view = tree_view_of(list);
    Gdk::Rectangle visible, row;
    view.get_visible_rect(visible);
    view.get_background_area(path_of(position), *view.get_column(0), row);
    // The visible rectangle is in tree coordinates, the row's area in bin window coordinates.
    int tree_x = 0, tree_y = 0;
    view.convert_bin_window_to_tree_coords(row.get_x(), row.get_y(), tree_x, tree_y);
    // GTK gives a height of 0 for a row that is not in the tree, and without the first test such a
    // row could pass as visible.
    return row.get_height() > 0 && tree_y >= visible.get_y() &&
           tree_y + row.get_height() <= visible.get_y() + visible.get_height();
}

std::pair<int, int> check_box_on_screen(listview::ListView& list, int position)
{
    Gtk::TreeView& view = tree_view_of(list);
    Gtk::TreeViewColumn& column = *view.get_column(0);
    const Gdk::Rectangle cell = cell_area(view, position, 0);
    for (Gtk::CellRenderer* renderer : column.get_cells()) {
        if (!dynamic_cast<Gtk::CellRendererToggle*>(renderer))
            continue;
        int start = 0, width = 0;
        // The renderer's start counts from the cell's left edge, hence the sum: a cell at x 2 with
        // a 16-pixel renderer starting at 3 gives 2 + 3 + 8 = 13.
        column.get_cell_position(*renderer, start, width);
        return on_screen(view, cell.get_x() + start + width / 2, cell.get_y() + cell.get_height() / 2);
    }
    // The failure is not fatal, so the caller goes on with the point {0, 0}.
    ADD_FAILURE() << "the first column has no check box";
    return {0, 0};
}

std::pair<int, int> text_on_screen(listview::ListView& list, int position)
{
    Gtk::TreeView& view = tree_view_of(list);
    const Gdk::Rectangle cell = cell_area(view, position, 0);
    // Measured from the right edge: a cell at x 0 that is 120 pixels wide gives x 100.
    return on_screen(view, cell.get_x() + cell.get_width() - 20, cell.get_y() + cell.get_height() / 2);
}

std::pair<int, int> cell_end_on_screen(listview::ListView& list, int position, int column)
{
    Gtk::TreeView& view = tree_view_of(list);
    const Gdk::Rectangle cell = cell_area(view, position, column);
    return on_screen(view, cell.get_x() + cell.get_width() - 4, cell.get_y() + cell.get_height() / 2);
}

}  // namespace list_inspection

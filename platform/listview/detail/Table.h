#pragma once
#include "platform/forms/Color.h"
#include "platform/listview/detail/Row.h"

#include <gtkmm/cellrenderertext.h>
#include <gtkmm/cellrenderertoggle.h>
#include <gtkmm/liststore.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/treeview.h>

#include <memory>
#include <string>

namespace listview::detail {

// The toolkit side of a list view: a tree view in a scrolled area over a list store whose one
// column holds each row's data. The first column shows a check box in front of the row's text,
// every further column one sub-item, and an empty column closes the row. Positions are 1-based,
// as the list view counts them.
class Table {
public:
    Table();
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    Gtk::ScrolledWindow& widget() { return m_scroller; }

    int row_count() const;
    std::shared_ptr<Row> insert_row(int position, const std::string& text);
    void remove_row(int position);
    void clear_rows();
    std::shared_ptr<Row> row_at(int position) const;
    // Both throw when the row is no longer in the list.
    void check_in_list(const Row& row) const;
    int position_of(const Row& row) const;
    // Redraws the row after its data changed.
    void row_changed(const Row& row);
    // Sub-item index (1 up to the number of columns less one) of a row in the list; throws
    // otherwise.
    SubItem& sub_item(Row& row, int index) const;

    // Makes the row the selected row and the keyboard cursor row.
    void select(const Row& row);
    void unselect(const Row& row);
    bool is_selected(const Row& row) const;
    std::shared_ptr<Row> selected_row();
    void scroll_to(const Row& row);

    int column_count() const;
    void clear_columns();
    void add_column(const std::string& caption, int width_pixels);

    void show_header(bool shown);
    void show_grid_lines(bool shown);
    void edit_texts_in_place(bool editable);
    void show_check_boxes(bool shown);
    // The colour a sub-item's text has until it gets its own.
    forms::Color text_color() const;

private:
    struct Columns : Gtk::TreeModelColumnRecord {
        Columns() { add(row); }
        Gtk::TreeModelColumn<std::shared_ptr<Row>> row;
    };

    Gtk::TreeModel::iterator iterator_at(int position) const;
    Gtk::TreeModel::iterator iterator_of(const Row& row) const;
    std::shared_ptr<Row> row_of(const Gtk::TreeModel::iterator& iterator) const;
    void show_sub_item(Gtk::CellRendererText& renderer, const Row& row, std::size_t index);
    void toggle_check_mark(const Glib::ustring& path);
    bool toggle_on_space(GdkEventKey* event);
    void finish_text_edit(const Glib::ustring& path, const Glib::ustring& text);
    void add_filler_column();
    void apply_check_box_options();
    void apply_text_options();
    void connect_focus_handling();
    void apply_row_height();

    Columns m_columns;
    Glib::RefPtr<Gtk::ListStore> m_store;
    Gtk::ScrolledWindow m_scroller;
    Gtk::TreeView m_view;
    // The renderers of the first column, while it exists; the tree view's columns own them.
    Gtk::CellRendererToggle* m_check_renderer = nullptr;
    Gtk::CellRendererText* m_text_renderer = nullptr;
    bool m_check_boxes = false;
    bool m_edit_in_place = true;
    bool m_keep_selection = false;
};

}  // namespace listview::detail

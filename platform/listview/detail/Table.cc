#include "platform/listview/detail/Table.h"

#include <gtkmm/cssprovider.h>
#include <gtkmm/stylecontext.h>
#include <gtkmm/treeviewcolumn.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace listview::detail {

namespace {

Gdk::RGBA rgba_of(forms::Color color)
{
    Gdk::RGBA rgba;
    rgba.set_rgba(color.r / 255.0, color.g / 255.0, color.b / 255.0);
    return rgba;
}

std::uint8_t channel(double value) { return static_cast<std::uint8_t>(std::lround(value * 255)); }

}  // namespace

Table::Table() : m_store(Gtk::ListStore::create(m_columns))
{
    m_view.set_model(m_store);
    // The header belongs to the report view, which a new list is not in yet.
    m_view.set_headers_visible(false);
    // Typing in the list moves nothing and opens no search field.
    m_view.set_enable_search(false);
    m_view.get_selection()->set_mode(Gtk::SELECTION_SINGLE);
    m_scroller.set_shadow_type(Gtk::SHADOW_IN);
    m_scroller.set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_AUTOMATIC);
    // Classic scroll bars, shown for as long as the rows do not fit, instead of overlays that
    // show only while the pointer moves over them.
    m_scroller.set_overlay_scrolling(false);
    // Rows as close as a classic list's, with the classic 13-pixel check boxes. A flat list has
    // no expanders, whose room would otherwise set the least height of every row.
    auto style = Gtk::CssProvider::create();
    style->load_from_data("treeview { -GtkTreeView-vertical-separator: 0; -GtkTreeView-expander-size: 10; }"
                          "treeview check { min-width: 13px; min-height: 13px; }");
    m_view.get_style_context()->add_provider(style, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    m_view.signal_style_updated().connect([this] { apply_row_height(); });
    m_scroller.add(m_view);
    m_view.show();
    add_filler_column();
    connect_focus_handling();
    m_view.signal_key_press_event().connect([this](GdkEventKey* event) { return toggle_on_space(event); }, false);
}

// The tree view would stretch its last column over the free width at the right; an empty column
// after the list's own columns takes that width instead, so every column keeps its own width.
void Table::add_filler_column()
{
    auto* filler = Gtk::make_managed<Gtk::TreeViewColumn>();
    filler->pack_start(*Gtk::make_managed<Gtk::CellRendererText>(), false);
    m_view.append_column(*filler);
}

// A row is as high as a classic list's: the font's em height with 3 pixels of padding, and the
// grid line under it; whatever its cells would ask for.
void Table::apply_row_height()
{
    const Pango::FontDescription font = m_view.get_style_context()->get_font();
    double em = double(font.get_size()) / PANGO_SCALE;
    if (!font.get_size_is_absolute()) {
        const double resolution = m_view.get_screen()->get_resolution();
        em = em * (resolution > 0 ? resolution : 96.0) / 72.0;
    }
    const int height = static_cast<int>(std::lround(em)) + 3;
    for (Gtk::TreeViewColumn* column : m_view.get_columns())
        for (Gtk::CellRenderer* cell : column->get_cells()) {
            cell->set_padding(cell->property_xpad(), 0);
            cell->set_fixed_size(-1, height);
        }
    m_view.columns_autosize();
}

// The control takes the keyboard focus in its tree view, not in the scrolled area that the
// container places. The tree view, when it gets the focus without a cursor row, would select its
// first row; the selection stays as it was instead, and the cursor row alone is marked.
void Table::connect_focus_handling()
{
    m_scroller.signal_grab_focus().connect([this] {
        m_scroller.set_can_focus(false);
        g_signal_stop_emission_by_name(m_scroller.gobj(), "grab-focus");
        m_view.grab_focus();
    }, false);
    m_view.signal_grab_focus().connect([this] { m_keep_selection = true; }, false);
    m_view.signal_grab_focus().connect([this] { m_keep_selection = false; }, true);
    m_view.get_selection()->set_select_function(
        [this](const Glib::RefPtr<Gtk::TreeModel>&, const Gtk::TreeModel::Path&, bool) { return !m_keep_selection; });
}

int Table::row_count() const { return static_cast<int>(m_store->children().size()); }

Gtk::TreeModel::iterator Table::iterator_at(int position) const
{
    if (position < 1 || position > row_count())
        throw std::out_of_range("the list has no row at position " + std::to_string(position));
    Gtk::TreeModel::Path path;
    path.push_back(position - 1);
    return m_store->get_iter(path);
}

Gtk::TreeModel::iterator Table::iterator_of(const Row& row) const
{
    if (!row.removed)
        for (const auto& iterator : m_store->children())
            if (row_of(iterator).get() == &row)
                return iterator;
    throw std::logic_error("the row \"" + row.text + "\" is no longer in its list");
}

std::shared_ptr<Row> Table::row_of(const Gtk::TreeModel::iterator& iterator) const
{
    return (*iterator).get_value(m_columns.row);
}

std::shared_ptr<Row> Table::insert_row(int position, const std::string& text)
{
    if (position < 1 || position > row_count() + 1)
        throw std::out_of_range("a row cannot be inserted at position " + std::to_string(position));
    const auto iterator = position > row_count() ? m_store->append() : m_store->insert(iterator_at(position));
    auto row = std::make_shared<Row>();
    row->text = text;
    (*iterator)[m_columns.row] = row;
    return row;
}

void Table::remove_row(int position)
{
    const auto iterator = iterator_at(position);
    row_of(iterator)->removed = true;
    m_store->erase(iterator);
}

void Table::clear_rows()
{
    for (const auto& iterator : m_store->children())
        row_of(iterator)->removed = true;
    m_store->clear();
}

std::shared_ptr<Row> Table::row_at(int position) const { return row_of(iterator_at(position)); }

void Table::check_in_list(const Row& row) const { iterator_of(row); }

int Table::position_of(const Row& row) const
{
    return m_store->get_path(iterator_of(row)).front() + 1;
}

void Table::row_changed(const Row& row)
{
    const auto iterator = iterator_of(row);
    m_store->row_changed(m_store->get_path(iterator), iterator);
}

SubItem& Table::sub_item(Row& row, int index) const
{
    check_in_list(row);
    if (index < 1 || index >= column_count())
        throw std::out_of_range("the list has no sub-item " + std::to_string(index));
    const auto offset = static_cast<std::size_t>(index - 1);
    if (row.sub_items.size() <= offset)
        row.sub_items.resize(offset + 1);
    return row.sub_items[offset];
}

// The cursor row is the one the keyboard acts on (Space toggles its check mark); setting it also
// makes the row the only selected one.
void Table::select(const Row& row) { m_view.set_cursor(m_store->get_path(iterator_of(row))); }

void Table::unselect(const Row& row) { m_view.get_selection()->unselect(iterator_of(row)); }

bool Table::is_selected(const Row& row) const { return m_view.get_selection()->is_selected(iterator_of(row)); }

std::shared_ptr<Row> Table::selected_row()
{
    const auto iterator = m_view.get_selection()->get_selected();
    return iterator ? row_of(iterator) : nullptr;
}

void Table::scroll_to(const Row& row) { m_view.scroll_to_row(m_store->get_path(iterator_of(row))); }

int Table::column_count() const { return static_cast<int>(m_view.get_n_columns()) - 1; }

void Table::clear_columns()
{
    for (int index = column_count() - 1; index >= 0; --index)
        m_view.remove_column(*m_view.get_column(index));
    m_check_renderer = nullptr;
    m_text_renderer = nullptr;
}

// The first column shows the check box and the row's text; column n + 1 shows sub-item n.
void Table::add_column(const std::string& caption, int width_pixels)
{
    auto* column = Gtk::make_managed<Gtk::TreeViewColumn>(caption);
    column->set_sizing(Gtk::TREE_VIEW_COLUMN_FIXED);
    column->set_fixed_width(std::max(1, width_pixels));
    column->set_resizable(true);
    auto* text = Gtk::make_managed<Gtk::CellRendererText>();
    text->property_ellipsize() = Pango::ELLIPSIZE_END;
    const int index = column_count();
    if (index == 0) {
        auto* check = Gtk::make_managed<Gtk::CellRendererToggle>();
        column->pack_start(*check, false);
        column->pack_start(*text, true);
        column->set_cell_data_func(*check, [this](Gtk::CellRenderer* renderer,
                                                  const Gtk::TreeModel::iterator& iterator) {
            static_cast<Gtk::CellRendererToggle*>(renderer)->property_active() = row_of(iterator)->checked;
        });
        column->set_cell_data_func(*text, [this](Gtk::CellRenderer* renderer,
                                                 const Gtk::TreeModel::iterator& iterator) {
            static_cast<Gtk::CellRendererText*>(renderer)->property_text() = row_of(iterator)->text;
        });
        check->signal_toggled().connect(sigc::mem_fun(*this, &Table::toggle_check_mark));
        text->signal_edited().connect(sigc::mem_fun(*this, &Table::finish_text_edit));
        m_check_renderer = check;
        m_text_renderer = text;
        apply_check_box_options();
        apply_text_options();
    } else {
        column->pack_start(*text, true);
        column->set_cell_data_func(*text, [this, index](Gtk::CellRenderer* renderer,
                                                        const Gtk::TreeModel::iterator& iterator) {
            show_sub_item(*static_cast<Gtk::CellRendererText*>(renderer), *row_of(iterator), index - 1);
        });
    }
    m_view.insert_column(*column, index);
    apply_row_height();
}

void Table::show_sub_item(Gtk::CellRendererText& renderer, const Row& row, std::size_t index)
{
    const SubItem* sub_item = index < row.sub_items.size() ? &row.sub_items[index] : nullptr;
    renderer.property_text() = sub_item ? sub_item->text : std::string();
    if (sub_item && sub_item->fore_color)
        renderer.property_foreground_rgba() = rgba_of(*sub_item->fore_color);
    else
        renderer.property_foreground_set() = false;
}

void Table::toggle_check_mark(const Glib::ustring& path)
{
    const auto iterator = m_store->get_iter(path);
    const auto row = row_of(iterator);
    row->checked = !row->checked;
    m_store->row_changed(m_store->get_path(iterator), iterator);
}

// Space toggles the check mark of the row the keyboard is on and selects it. The tree view on its
// own would act on the cell that was clicked last, which does nothing once that was the text.
bool Table::toggle_on_space(GdkEventKey* event)
{
    const auto modifiers = event->state & gtk_accelerator_get_default_mod_mask();
    if (!m_check_boxes || event->keyval != GDK_KEY_space || modifiers != 0)
        return false;
    Gtk::TreeModel::Path path;
    Gtk::TreeViewColumn* column = nullptr;
    m_view.get_cursor(path, column);
    if (path.empty())
        return false;
    m_view.get_selection()->select(path);
    toggle_check_mark(path.to_string());
    return true;
}

void Table::finish_text_edit(const Glib::ustring& path, const Glib::ustring& text)
{
    const auto iterator = m_store->get_iter(path);
    row_of(iterator)->text = text;
    m_store->row_changed(m_store->get_path(iterator), iterator);
}

void Table::show_header(bool shown) { m_view.set_headers_visible(shown); }

void Table::show_grid_lines(bool shown)
{
    m_view.set_grid_lines(shown ? Gtk::TREE_VIEW_GRID_LINES_BOTH : Gtk::TREE_VIEW_GRID_LINES_NONE);
}

void Table::edit_texts_in_place(bool editable)
{
    m_edit_in_place = editable;
    apply_text_options();
}

void Table::show_check_boxes(bool shown)
{
    m_check_boxes = shown;
    apply_check_box_options();
}

// A hidden check box can neither be clicked nor toggled with the keyboard.
void Table::apply_check_box_options()
{
    if (!m_check_renderer)
        return;
    m_check_renderer->property_visible() = m_check_boxes;
    m_check_renderer->property_activatable() = m_check_boxes;
    m_view.queue_resize();
}

void Table::apply_text_options()
{
    if (m_text_renderer)
        m_text_renderer->property_editable() = m_edit_in_place;
}

forms::Color Table::text_color() const
{
    const Gdk::RGBA color = m_view.get_style_context()->get_color(Gtk::STATE_FLAG_NORMAL);
    return forms::Color{channel(color.get_red()), channel(color.get_green()), channel(color.get_blue())};
}

}  // namespace listview::detail

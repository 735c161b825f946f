#pragma once
#include "platform/forms/Control.h"
#include "platform/listview/ColumnHeaderCollection.h"
#include "platform/listview/ListItem.h"
#include "platform/listview/ListItemCollection.h"

#include <memory>
#include <optional>
#include <string>

namespace listview {

// How the rows are shown. Only the report view has a header over its columns; the other views
// show the same rows without one.
enum class ViewMode { Icon = 0, SmallIcon = 1, List = 2, Report = 3 };
// Automatic: the player edits a row's text in place by clicking it once selected. Manual: never.
enum class LabelEditMode { Automatic = 0, Manual = 1 };

// The list-view control: rows in columns under a header, on a tree view in a scrolled area.
// It is created with the control's defaults: window-text colour on the window background, no
// columns and no rows, no check boxes, no grid lines, texts editable in place.
class ListView : public forms::Control {
public:
    ListView(forms::Container& parent, std::string name, const forms::DesignRect& design, int tab_index);
    ~ListView() override;

    ListItemCollection& ListItems();
    ColumnHeaderCollection& ColumnHeaders();

    ViewMode View() const { return m_view; }
    void View(ViewMode mode);
    LabelEditMode LabelEdit() const { return m_label_edit; }
    void LabelEdit(LabelEditMode mode);
    // Lines between the rows and the columns.
    bool GridLines() const { return m_grid_lines; }
    void GridLines(bool shown);
    // A check box in front of every row's text; the player toggles it with a click or with Space
    // on the selected row.
    bool Checkboxes() const { return m_checkboxes; }
    void Checkboxes(bool shown);

    // The selected row; none when no row is selected.
    std::optional<ListItem> SelectedItem() const;

private:
    struct Impl;
    ListView(forms::Container& parent, std::string name, const forms::DesignRect& design, int tab_index,
             std::unique_ptr<Impl> impl);

    std::unique_ptr<Impl> m_impl;
    ViewMode m_view = ViewMode::Icon;
    LabelEditMode m_label_edit = LabelEditMode::Automatic;
    bool m_grid_lines = false;
    bool m_checkboxes = false;
};

}  // namespace listview

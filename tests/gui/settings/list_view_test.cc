// The list-view control on its own, in a window of the test's own: rows by position, the
// handles that follow their rows, column widths in the container's unit, scrolling a row into
// view, selection and focus, and editing in place only when the list allows it.
#include "platform/forms/Form.h"
#include "platform/forms/Frame.h"
#include "platform/forms/PictureBox.h"
#include "platform/listview/ListView.h"
#include "tests/gui/GuiTesting.h"
#include "tests/gui/settings/ListInspection.h"
#include "tests/support/SyntheticInput.h"

#include <gdkmm/window.h>
#include <gtkmm/entry.h>
#include <gtkmm/treeview.h>
#include <gtkmm/treeviewcolumn.h>
#include <gtkmm/window.h>

#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <stdexcept>

using list_inspection::has_keyboard_focus;
using list_inspection::in_view;
using list_inspection::text_on_screen;
using list_inspection::tree_view_of;

namespace {

// A list on a pixel picture box and one in a twips frame.
class ListWindow : public forms::Form {
public:
    ListWindow()
        : Form(9000, 6000),
          panel(*this, "panel", forms::DesignRect{0, 0, 4500, 6000}, 0, forms::ScaleUnit::Pixels),
          frame(*this, "frame", forms::DesignRect{4500, 0, 4500, 6000}, 1, ""),
          on_pixels(panel, "on_pixels", forms::DesignRect{150, 150, 3000, 1500}, 2),
          on_twips(frame, "on_twips", forms::DesignRect{150, 150, 3000, 1500}, 3)
    {
        finish_creation();
    }

    forms::PictureBox panel;
    forms::Frame frame;
    listview::ListView on_pixels;
    listview::ListView on_twips;
};

class ListViewControl : public ::testing::Test {
protected:
    void SetUp() override
    {
        list.View(listview::ViewMode::Report);
        list.ColumnHeaders().Add("name", 120);
        list.ColumnHeaders().Add("state", 60);
    }

    void show()
    {
        window.Show();
        Gtk::TreeView& view = tree_view_of(list);
        ASSERT_TRUE(gui_testing::run_until([&] { return view.get_mapped() && view.get_allocated_height() > 1; }));
    }

    std::vector<std::string> texts()
    {
        std::vector<std::string> result;
        for (int position = 1; position <= list.ListItems().Count(); ++position)
            result.push_back(list.ListItems().Item(position).Text());
        return result;
    }

    bool editing()
    {
        for (Gtk::Widget* child : tree_view_of(list).get_children())
            if (dynamic_cast<Gtk::Entry*>(child))
                return true;
        return false;
    }

    ListWindow window;
    listview::ListView& list = window.on_pixels;
};

}  // namespace

TEST_F(ListViewControl, RowsByPositionAndHandlesThatFollowTheirRows)
{
    auto& rows = list.ListItems();
    listview::ListItem first = rows.Add("a");
    listview::ListItem last = rows.Add("c");
    listview::ListItem middle = rows.Add(2, "b");
    EXPECT_EQ(texts(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(last.Index(), 3);
    EXPECT_FALSE(middle.Checked());
    EXPECT_EQ(middle.SubItems(1), "");

    rows.Remove(1);
    EXPECT_EQ(texts(), (std::vector<std::string>{"b", "c"}));
    EXPECT_EQ(middle.Index(), 1);
    EXPECT_EQ(last.Index(), 2);
    EXPECT_THROW(first.Text(), std::logic_error);
    EXPECT_THROW(first.Checked(true), std::logic_error);

    rows.Add(3, "d");
    EXPECT_EQ(texts(), (std::vector<std::string>{"b", "c", "d"}));
    EXPECT_THROW(rows.Item(0), std::out_of_range);
    EXPECT_THROW(rows.Item(4), std::out_of_range);
    EXPECT_THROW(rows.Add(5, "x"), std::out_of_range);
    EXPECT_THROW(rows.Remove(4), std::out_of_range);
    EXPECT_THROW(middle.SubItems(0), std::out_of_range);
    EXPECT_THROW(middle.SubItems(2, "x"), std::out_of_range);
    EXPECT_EQ(rows.Count(), 3);

    rows.Clear();
    EXPECT_EQ(rows.Count(), 0);
    EXPECT_THROW(last.Index(), std::logic_error);
}

// Widths are in the unit of the list's container: pixels on the picture box, twips in the frame.
TEST_F(ListViewControl, ColumnWidthsInTheContainersUnit)
{
    window.on_twips.ColumnHeaders().Add("twips", 1425);
    show();
    Gtk::TreeView& on_pixels = tree_view_of(window.on_pixels);
    Gtk::TreeView& on_twips = tree_view_of(window.on_twips);
    EXPECT_TRUE(gui_testing::run_until([&] { return on_twips.get_column(0)->get_width() == 95; }));
    EXPECT_EQ(on_pixels.get_column(0)->get_width(), 120);
    EXPECT_EQ(on_pixels.get_column(1)->get_width(), 60);
    window.on_twips.ColumnHeaders().Clear();
    EXPECT_EQ(window.on_twips.ColumnHeaders().Count(), 0);
}

TEST_F(ListViewControl, EnsureVisibleScrollsTheRowIntoView)
{
    for (int row = 1; row <= 40; ++row)
        list.ListItems().Add("row " + std::to_string(row));
    show();
    EXPECT_TRUE(gui_testing::run_until([&] { return in_view(list, 1); }));
    EXPECT_FALSE(in_view(list, 40));
    list.ListItems().Item(40).EnsureVisible();
    EXPECT_TRUE(gui_testing::run_until([&] { return in_view(list, 40); }));
}

// Selecting marks one row; taking the focus selects nothing of its own.
TEST_F(ListViewControl, SelectionAndFocus)
{
    for (const char* text : {"a", "b", "c"})
        list.ListItems().Add(text);
    show();
    list.SetFocus();
    EXPECT_TRUE(has_keyboard_focus(list));
    EXPECT_FALSE(list.SelectedItem());

    list.ListItems().Item(2).Selected(true);
    ASSERT_TRUE(list.SelectedItem());
    EXPECT_EQ(list.SelectedItem()->Index(), 2);
    list.ListItems().Item(3).Selected(true);
    EXPECT_EQ(list.SelectedItem()->Index(), 3);
    EXPECT_FALSE(list.ListItems().Item(2).Selected());
    list.ListItems().Item(3).Selected(false);
    EXPECT_FALSE(list.SelectedItem());
}

// With automatic label editing a click on the selected row's text opens an editor; with manual
// editing the same click opens none, and Space goes on toggling the row's check mark.
TEST_F(ListViewControl, TextsAreEditedInPlaceOnlyWithAutomaticLabelEditing)
{
    list.Checkboxes(true);
    list.ListItems().Add("a");
    list.ListItems().Add("b");
    show();
    synthetic_input::focus(window.window());
    ASSERT_TRUE(gui_testing::run_until([&] { return window.window().has_toplevel_focus(); }));
    list.ListItems().Item(1).Selected(true);
    list.SetFocus();
    const auto [x, y] = text_on_screen(list, 1);
    synthetic_input::click_at({x, y});
    EXPECT_TRUE(gui_testing::run_until([&] { return editing(); }));
    synthetic_input::press_key(XK_Escape);
    ASSERT_TRUE(gui_testing::run_until([&] { return !editing(); }));

    list.LabelEdit(listview::LabelEditMode::Manual);
    list.ListItems().Item(2).Selected(true);
    list.SetFocus();
    const auto [manual_x, manual_y] = text_on_screen(list, 2);
    synthetic_input::click_at({manual_x, manual_y});
    synthetic_input::press_key(XK_space);
    ASSERT_TRUE(gui_testing::run_until([&] { return list.ListItems().Item(2).Checked(); }));
    EXPECT_FALSE(editing());
    EXPECT_EQ(list.ListItems().Item(2).Text(), "b");
}

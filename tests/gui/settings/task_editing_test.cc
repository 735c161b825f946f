// The task list's four editing buttons on the program's real window: tick all, invert, move up
// and move down, each giving the list the keyboard focus back.
#include "tests/gui/GuiTesting.h"
#include "tests/gui/settings/ListInspection.h"
#include "tests/gui/settings/PanelTest.h"
#include "tests/support/ScreenPixel.h"
#include "tests/support/SyntheticInput.h"

#include <gdkmm/window.h>
#include <gtkmm/treeview.h>
#include <gtkmm/window.h>

#include <X11/keysym.h>

using TaskEditing = PanelTest;

using list_inspection::cell_end_on_screen;
using list_inspection::check_box_on_screen;
using list_inspection::has_keyboard_focus;
using list_inspection::in_view;

namespace {

constexpr forms::Color Grey = forms::RGB(153, 153, 153);

using Handler = void (GameBox::*)();

std::vector<TaskRow> with_check_marks(std::vector<TaskRow> rows, const std::vector<bool>& marks)
{
    for (std::size_t index = 0; index < rows.size(); ++index)
        rows[index].checked = marks[index];
    return rows;
}

}  // namespace

TEST_F(TaskEditing, SelectAllTicksEveryTaskAndKeepsTheStatuses)
{
    focus_elsewhere();
    box().全选_Click();
    EXPECT_EQ(tasks(), with_check_marks(start_state().tasks, std::vector<bool>(10, true)));
    EXPECT_TRUE(has_keyboard_focus(box().LVRenWu));
}

TEST_F(TaskEditing, InvertTwiceGivesTheStartBack)
{
    focus_elsewhere();
    box().反选_Click();
    EXPECT_EQ(tasks(), with_check_marks(start_state().tasks, {true, true, false, false, false, false, false, false,
                                                               false, false}));
    EXPECT_TRUE(has_keyboard_focus(box().LVRenWu));
    box().反选_Click();
    EXPECT_EQ(tasks(), start_state().tasks);
}

// Row 3 moves up with its check mark, status and colour, stays selected, visibly, and in view;
// the row it passes keeps its own state.
TEST_F(TaskEditing, MoveUpExchangesTheSelectedTaskWithTheOneAbove)
{
    GameBox& window = box();
    show_panel();
    window.LVRenWu.ListItems().Item(3).Selected(true);
    focus_elsewhere();

    window.上移_Click();

    const std::vector<TaskRow> rows = tasks();
    EXPECT_EQ(rows[0], (TaskRow{"练新号", false, "……", Grey}));
    EXPECT_EQ(rows[1], (TaskRow{"降妖除魔", true, "等待", Grey}));
    EXPECT_EQ(rows[2], (TaskRow{"主线任务", false, "……", Grey}));
    EXPECT_EQ(std::vector<TaskRow>(rows.begin() + 3, rows.end()),
              std::vector<TaskRow>(start_state().tasks.begin() + 3, start_state().tasks.end()));
    ASSERT_TRUE(window.LVRenWu.SelectedItem());
    EXPECT_EQ(window.LVRenWu.SelectedItem()->Index(), 2);
    EXPECT_TRUE(window.LVRenWu.ListItems().Item(2).Selected());
    EXPECT_TRUE(gui_testing::run_until([&] { return in_view(window.LVRenWu, 2); }));
    EXPECT_TRUE(has_keyboard_focus(window.LVRenWu));
    // The selected row is drawn in another colour than the rows around it.
    const auto selected = cell_end_on_screen(window.LVRenWu, 2, 1);
    const auto other = cell_end_on_screen(window.LVRenWu, 4, 1);
    EXPECT_TRUE(gui_testing::run_until([&] {
        return test_support::screen_pixel(selected.first, selected.second) !=
               test_support::screen_pixel(other.first, other.second);
    }));
}

TEST_F(TaskEditing, MoveDownExchangesTheSelectedTaskWithTheOneBelow)
{
    GameBox& window = box();
    window.LVRenWu.ListItems().Item(1).Selected(true);
    focus_elsewhere();

    window.下移_Click();

    const std::vector<TaskRow> rows = tasks();
    EXPECT_EQ(rows[0], (TaskRow{"主线任务", false, "……", Grey}));
    EXPECT_EQ(rows[1], (TaskRow{"练新号", false, "……", Grey}));
    EXPECT_EQ(std::vector<TaskRow>(rows.begin() + 2, rows.end()),
              std::vector<TaskRow>(start_state().tasks.begin() + 2, start_state().tasks.end()));
    ASSERT_TRUE(window.LVRenWu.SelectedItem());
    EXPECT_EQ(window.LVRenWu.SelectedItem()->Index(), 2);
    EXPECT_TRUE(has_keyboard_focus(window.LVRenWu));
}

// Up on the first row and down on the last move nothing; the row stays selected and the list
// gets the focus.
TEST_F(TaskEditing, MovesAtTheEndsOfTheListChangeNothing)
{
    const struct {
        const char* name;
        Handler click;
        int position;
    } cases[] = {{"上移 on the first row", &GameBox::上移_Click, 1}, {"下移 on the last row", &GameBox::下移_Click, 10}};
    for (const auto& test_case : cases) {
        SCOPED_TRACE(test_case.name);
        GameBox& window = box();
        window.LVRenWu.ListItems().Item(test_case.position).Selected(true);
        focus_elsewhere();
        (window.*test_case.click)();
        EXPECT_EQ(tasks(), start_state().tasks);
        ASSERT_TRUE(window.LVRenWu.SelectedItem());
        EXPECT_EQ(window.LVRenWu.SelectedItem()->Index(), test_case.position);
        EXPECT_TRUE(has_keyboard_focus(window.LVRenWu));
    }
}

// With no task selected there is nothing to move: the list stays as it is, nothing gets
// selected, and the list still gets the focus.
TEST_F(TaskEditing, MovesWithoutASelectedTaskChangeNothing)
{
    const struct {
        const char* name;
        Handler click;
    } cases[] = {{"上移", &GameBox::上移_Click}, {"下移", &GameBox::下移_Click}};
    for (const auto& test_case : cases) {
        SCOPED_TRACE(test_case.name);
        GameBox& window = box();
        show_panel();
        ASSERT_FALSE(window.LVRenWu.SelectedItem());
        focus_elsewhere();
        EXPECT_NO_THROW((window.*test_case.click)());
        EXPECT_EQ(tasks(), start_state().tasks);
        EXPECT_FALSE(window.LVRenWu.SelectedItem());
        EXPECT_TRUE(has_keyboard_focus(window.LVRenWu));
    }
}

// The player ticks the first task, which keeps "……", and carries it down one place per click
// through a list too short to show all rows; it stays ticked, selected and in view, and a tenth
// click changes nothing.
TEST_F(TaskEditing, NineMovesDownCarryTheTopTaskToTheBottom)
{
    GameBox& window = box();
    window.LVRenWu.Height(100);
    show_panel();
    window.LVRenWu.ListItems().Item(1).Checked(true);
    window.LVRenWu.ListItems().Item(1).Selected(true);
    std::vector<TaskRow> expected = start_state().tasks;
    expected[0].checked = true;
    for (int click = 1; click <= 9; ++click) {
        SCOPED_TRACE(click);
        window.下移_Click();
        std::swap(expected[click - 1], expected[click]);
        EXPECT_EQ(tasks(), expected);
        ASSERT_TRUE(window.LVRenWu.SelectedItem());
        EXPECT_EQ(window.LVRenWu.SelectedItem()->Index(), click + 1);
        EXPECT_TRUE(gui_testing::run_until([&] { return in_view(window.LVRenWu, click + 1); }));
    }
    EXPECT_EQ(expected[9], (TaskRow{"练新号", true, "……", Grey}));
    EXPECT_FALSE(in_view(window.LVRenWu, 1));
    window.下移_Click();
    EXPECT_EQ(tasks(), expected);
    EXPECT_EQ(window.LVRenWu.SelectedItem()->Index(), 10);
}

// Each row carries its own status text and colour, and the neighbour it passes keeps its own.
TEST_F(TaskEditing, MovedTaskCarriesItsOwnStatusAndColour)
{
    GameBox& window = box();
    auto& rows = window.LVRenWu.ListItems();
    rows.Item(5).SubItems(1, "运行中");
    rows.Item(5).ListSubItems(1).ForeColor(forms::RGB(200, 0, 0));
    rows.Item(4).SubItems(1, "完成");
    rows.Item(4).ListSubItems(1).ForeColor(forms::RGB(0, 128, 0));
    rows.Item(4).Checked(false);
    rows.Item(5).Selected(true);

    window.上移_Click();
    EXPECT_EQ(tasks()[3], (TaskRow{"精英任务", true, "运行中", forms::RGB(200, 0, 0)}));
    EXPECT_EQ(tasks()[4], (TaskRow{"材料副本", false, "完成", forms::RGB(0, 128, 0)}));

    window.下移_Click();
    window.下移_Click();
    EXPECT_EQ(tasks()[3], (TaskRow{"材料副本", false, "完成", forms::RGB(0, 128, 0)}));
    EXPECT_EQ(tasks()[4], (TaskRow{"塔防封魔", true, "等待", Grey}));
    EXPECT_EQ(tasks()[5], (TaskRow{"精英任务", true, "运行中", forms::RGB(200, 0, 0)}));
}

// The player's mouse on the four picture buttons reaches their handlers.
TEST_F(TaskEditing, PictureButtonsClickedWithTheMouse)
{
    GameBox& window = box();
    show_panel();
    const auto click_button = [](forms::PictureBox& button) {
        int x = 0, y = 0;
        button.widget().get_window()->get_origin(x, y);
        synthetic_input::click_at({x + 10, y + 9});
    };
    click_button(window.全选);
    EXPECT_TRUE(gui_testing::run_until([&] { return tasks() == with_check_marks(start_state().tasks, std::vector<bool>(10, true)); }));
    click_button(window.反选);
    EXPECT_TRUE(gui_testing::run_until([&] { return tasks() == with_check_marks(start_state().tasks, std::vector<bool>(10, false)); }));
    window.LVRenWu.ListItems().Item(3).Selected(true);
    click_button(window.上移);
    EXPECT_TRUE(gui_testing::run_until([&] { return task_texts()[1] == "降妖除魔"; }));
    click_button(window.下移);
    EXPECT_TRUE(gui_testing::run_until([&] { return task_texts()[2] == "降妖除魔"; }));
}

// The player ticks and unticks tasks by clicking their check boxes and with Space on the
// selected task; the statuses stay as they are.
TEST_F(TaskEditing, PlayerTogglesCheckBoxesWithMouseAndKeyboard)
{
    GameBox& window = box();
    show_panel();
    auto& rows = window.LVRenWu.ListItems();
    const auto [first_x, first_y] = check_box_on_screen(window.LVRenWu, 1);
    synthetic_input::click_at({first_x, first_y});
    ASSERT_TRUE(gui_testing::run_until([&] { return rows.Item(1).Checked(); }));
    EXPECT_EQ(rows.Item(1).SubItems(1), "……");

    const auto [fourth_x, fourth_y] = check_box_on_screen(window.LVRenWu, 4);
    synthetic_input::click_at({fourth_x, fourth_y});
    ASSERT_TRUE(gui_testing::run_until([&] { return !rows.Item(4).Checked(); }));
    EXPECT_EQ(rows.Item(4).SubItems(1), "等待");
    EXPECT_TRUE(rows.Item(1).Checked());

    synthetic_input::focus(window.window());
    ASSERT_TRUE(gui_testing::run_until([&] { return window.window().has_toplevel_focus(); }));
    rows.Item(2).Selected(true);
    window.LVRenWu.SetFocus();
    synthetic_input::press_key(XK_space);
    ASSERT_TRUE(gui_testing::run_until([&] { return rows.Item(2).Checked(); }));
    EXPECT_EQ(rows.Item(2).SubItems(1), "……");
    synthetic_input::press_key(XK_space);
    ASSERT_TRUE(gui_testing::run_until([&] { return !rows.Item(2).Checked(); }));
    EXPECT_EQ(tasks().size(), 10u);
}

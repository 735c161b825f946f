/*
 * Loads one window for the tests and puts its panel back to a known state before each of them. The
 * suite's set-up records the lists and choices once, and SetUp rebuilds the task rows from that
 * record, so the record must be filled first. Rows are read back as plain values, which a test can
 * keep and compare after the controls have changed.
 */
#include "tests/gui/settings/PanelTest.h"

#include "tests/gui/GuiTesting.h"
#include "tests/gui/settings/ListInspection.h"
#include "tests/support/ShownWindow.h"

#include <gtkmm/treeview.h>
#include <gtkmm/window.h>

#include <ostream>

void PrintTo(const TaskRow& row, std::ostream* out)
{
    *out << "{" << row.text << ", " << (row.checked ? "on" : "off") << ", " << row.status << ", RGB("
         << int(row.status_color.r) << "," << int(row.status_color.g) << "," << int(row.status_color.b) << ")}";
}

namespace {

StartState& recorded_start_state()
{
    static StartState state;
    return state;
}

}  // namespace

GameBox& PanelTest::box() { return game_box(); }
const StartState& PanelTest::start_state() { return recorded_start_state(); }

void PanelTest::SetUpTestSuite()
{
    GameBox& window = box();
    // A later suite in the same process finds the window loaded and keeps the first record;
    // recording again would take in what earlier tests left behind.
    if (window.Loaded())
        return;
    ASSERT_TRUE(test_support::show_window());
    StartState& state = recorded_start_state();
    state.tasks = tasks();
    state.home_bosses = rows_of(window.LVSJBOSS);
    state.field_bosses = rows_of(window.LVKFBOSS);
    state.tasks_done = window.任务完成.Text();
    state.hunting_map = window.挂机选怪.Text();
    state.task_selected = window.LVRenWu.SelectedItem().has_value();
}

// The task rows go back to their start-up order and the defaults; the rest of the panel to what
// the window defines.
void PanelTest::SetUp()
{
    GameBox& window = box();
    window.设置窗口.Visible(false);
    // 4425 twips at 15 to the pixel are 295 pixels, the unit of the list's container.
    window.LVRenWu.Height(4425.0 / 15);
    auto& rows = window.LVRenWu.ListItems();
    rows.Clear();
    // Only the texts come back here. Ticks, statuses and colours follow from the defaults below,
    // which look tasks up by text and so need the rows in place.
    for (const TaskRow& task : start_state().tasks)
        rows.Add(task.text);
    window.默认设置();
    window.Command6.Caption("启动挂机");
    // The defaults leave these boxes as they are, so a tick from an earlier test would otherwise
    // stay.
    for (forms::CheckBox* check_box : panel_check_boxes())
        check_box->Value(forms::CheckValue::Unchecked);
}

std::vector<TaskRow> PanelTest::tasks()
{
    std::vector<TaskRow> rows;
    auto& items = box().LVRenWu.ListItems();
    for (int position = 1; position <= items.Count(); ++position) {
        listview::ListItem item = items.Item(position);
        // Sub-items count from 1, so 1 is the column after the row's text.
        rows.push_back({item.Text(), item.Checked(), item.SubItems(1), item.ListSubItems(1).ForeColor()});
    }
    return rows;
}

std::vector<std::string> PanelTest::task_texts()
{
    std::vector<std::string> texts;
    for (const TaskRow& row : tasks())
        texts.push_back(row.text);
    return texts;
}

std::vector<std::pair<std::string, bool>> PanelTest::rows_of(listview::ListView& list)
{
    std::vector<std::pair<std::string, bool>> rows;
    for (int position = 1; position <= list.ListItems().Count(); ++position) {
        listview::ListItem item = list.ListItems().Item(position);
        rows.emplace_back(item.Text(), item.Checked());
    }
    return rows;
}

void PanelTest::show_panel()
{
    GameBox& window = box();
    // The button's procedure also hides a visible panel, so it is called only when the panel is
    // hidden.
    if (!window.设置窗口.Visible())
        window.Command5_Click();
    Gtk::TreeView& view = list_inspection::tree_view_of(window.LVRenWu);
    ASSERT_TRUE(gui_testing::run_until([&] {
        // A widget not yet laid out has a height of 1. The panel's place is Left 3500 and Top 3000
        // in twips: 3500 / 15 gives 233 and 3000 / 15 gives 200.
        return view.get_mapped() && view.get_allocated_height() > 1 &&
               gui_testing::allocation_of(window.设置窗口.widget()) == gui_testing::Box{233, 200, 780, 450};
    }));
}

std::vector<forms::CheckBox*> PanelTest::panel_check_boxes()
{
    GameBox& window = box();
    // Tests match values to boxes by index across separate calls, so the order has to stay the
    // same from call to call.
    return {&window.Check1,    &window.Check2,     &window.夜战王城C,     &window.重装使者C,
            &window.寻龙诀C,   &window.怪物攻城C,  &window.行会活动C,     &window.星空神殿C,
            &window.自动升级技能C, &window.自动使用物品C, &window.凌晨重启任务C};
}

void PanelTest::focus_elsewhere()
{
    box().U_TxTURL.SetFocus();
}

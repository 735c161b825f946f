// The settings panel of the program's real window: its lists and choices after load, the
// defaults applied again, and the buttons that show, hide and start or stop.
#include "tests/gui/GuiTesting.h"
#include "tests/gui/settings/ListInspection.h"
#include "tests/gui/settings/PanelTest.h"
#include "tests/support/ScreenPixel.h"
#include "tests/support/SyntheticInput.h"

#include <gdkmm/pixbuf.h>
#include <gdkmm/window.h>
#include <gtkmm/treeview.h>
#include <gtkmm/treeviewcolumn.h>
#include <gtkmm/window.h>

#include <cstdlib>

using SettingsPanel = PanelTest;

using list_inspection::tree_view_of;

namespace {

constexpr forms::Color Grey = forms::RGB(153, 153, 153);

// In start-up order. The first two tasks are the ones the defaults leave unticked, with "……" as
// their status; the others are ticked and waiting.
const std::vector<TaskRow> DefaultTasks = {
    {"练新号", false, "……", Grey},  {"主线任务", false, "……", Grey}, {"降妖除魔", true, "等待", Grey},
    {"材料副本", true, "等待", Grey}, {"精英任务", true, "等待", Grey}, {"塔防封魔", true, "等待", Grey},
    {"个人天关", true, "等待", Grey}, {"镇魔塔", true, "等待", Grey},   {"个人BOSS", true, "等待", Grey},
    {"组队副本", true, "等待", Grey},
};

// Gives the shape that rows_of returns, so one comparison covers the texts, their order and the
// ticks.
std::vector<std::pair<std::string, bool>> all_ticked(const std::vector<std::string>& texts)
{
    std::vector<std::pair<std::string, bool>> rows;
    for (const std::string& text : texts)
        rows.emplace_back(text, true);
    return rows;
}

const std::vector<std::string> HomeBosses = {"阴影魔王", "符文古树", "上古冰龙", "冰霜魔王", "诺玛巨魔",
                                             "远古雷炎龙", "地狱魔神", "钢铁翼王", "牛魔王",   "毒藤女王",
                                             "黑耀恶魔", "饕餮",     "火龙王",   "黑龙王",   "金龙王"};
const std::vector<std::string> FieldBosses = {"龙甲首领", "魔蛛首领", "剧毒领主", "雷炎龙",   "瘟疫使者",
                                              "刚甲利爪王", "食魂女王", "狂狮神猿", "苍猿王", "蛮荒霸主"};

// Works out what each row should hold from its own text, so it fits any order of the tasks. It
// compares whole texts and does not notice a missing row; callers compare the texts separately.
void expect_defaults_by_text(const std::vector<TaskRow>& rows)
{
    for (const TaskRow& row : rows) {
        const bool listed = row.text == "练新号" || row.text == "主线任务";
        EXPECT_EQ(row, (TaskRow{row.text, !listed, listed ? "……" : "等待", Grey}));
    }
}

// Points of the panel that no control covers, in the panel's pixels.
constexpr std::pair<int, int> BarePanelPoints[] = {{10, 10}, {390, 30}, {700, 40}, {10, 440}, {390, 436}, {770, 440}};

// Whether the screen shows the panel's own picture at its bare points, so nothing, the game
// page included, is drawn over the panel.
bool screen_shows_panel_picture(GameBox& window)
{
    // Loaded from the resource on the first call and kept, since the callers' wait loops may ask
    // many times.
    static const auto picture = Gdk::Pixbuf::create_from_resource("/varnok/pictures/settings-panel.jpg");
    int panel_x = 0, panel_y = 0;
    // The points are added straight to this origin, which takes the panel's widget to have a GDK
    // window of its own.
    window.设置窗口.widget().get_window()->get_origin(panel_x, panel_y);
    for (const auto& [x, y] : BarePanelPoints) {
        // Rows are a rowstride apart, which may include padding, so the width cannot stand in for
        // it. With three channels, the point {10, 440} lies 30 bytes into row 440.
        const guint8* expected = picture->get_pixels() + y * picture->get_rowstride() + x * picture->get_n_channels();
        const forms::Color shown = test_support::screen_pixel(panel_x + x, panel_y + y);
        // Each channel may differ by up to 2: for an expected 100, a shown 102 passes and 103
        // fails.
        if (std::abs(shown.r - expected[0]) > 2 || std::abs(shown.g - expected[1]) > 2 ||
            std::abs(shown.b - expected[2]) > 2)
            return false;
    }
    return true;
}

std::pair<int, int> middle_on_screen(Gtk::Widget& widget)
{
    int x = 0, y = 0;
    widget.get_window()->get_origin(x, y);
    const auto allocation = widget.get_allocation();
    // A widget without a window of its own reports its parent's, and its allocation is relative to
    // that. With an origin at 100, an allocation at 40 and a width of 60, the middle is 100 + 40 +
    // 30 = 170. For a widget with its own window the origin is already its corner, and adding the
    // allocation would count the offset twice.
    if (!widget.get_has_window()) {
        x += allocation.get_x();
        y += allocation.get_y();
    }
    return {x + allocation.get_width() / 2, y + allocation.get_height() / 2};
}

}  // namespace

TEST_F(SettingsPanel, ListsAndChoicesAfterLoad)
{
    // Taken from the record made at load, because SetUp has since rebuilt the task rows and
    // applied the defaults again.
    const StartState& state = start_state();
    EXPECT_EQ(state.tasks, DefaultTasks);
    EXPECT_EQ(state.home_bosses, all_ticked(HomeBosses));
    EXPECT_EQ(state.field_bosses, all_ticked(FieldBosses));
    EXPECT_EQ(state.tasks_done, "挂机");
    EXPECT_EQ(state.hunting_map, "烈焰禁地");
    // The record holds only the texts of the two choices, so their indices are read from the
    // window as SetUp left it.
    EXPECT_EQ(box().任务完成.ListIndex(), 1);
    EXPECT_EQ(box().挂机选怪.ListIndex(), 3);
    EXPECT_FALSE(state.task_selected);
    EXPECT_FALSE(box().设置窗口.Visible());
}

// Report view with a header, grid lines, check boxes, no editing in place; the columns' widths
// are 95 and 50 pixels on the panel and 1425 twips, 95 pixels, in the frames.
TEST_F(SettingsPanel, ListsShowTheirColumnsAtTheirWidths)
{
    GameBox& window = box();
    // Columns get their widths when the list is laid out, so the panel has to be open before they
    // are measured.
    show_panel();
    const struct {
        listview::ListView& list;
        std::vector<std::pair<std::string, int>> columns;
    } cases[] = {
        {window.LVRenWu, {{"任务列表", 95}, {"状态", 50}}},
        {window.LVSJBOSS, {{"BOSS名称", 95}}},
        {window.LVKFBOSS, {{"BOSS名称", 95}}},
    };
    for (const auto& [list, columns] : cases) {
        SCOPED_TRACE(list.Name());
        EXPECT_EQ(list.View(), listview::ViewMode::Report);
        EXPECT_EQ(list.LabelEdit(), listview::LabelEditMode::Manual);
        EXPECT_TRUE(list.Checkboxes());
        EXPECT_TRUE(list.GridLines());
        Gtk::TreeView& view = tree_view_of(list);
        EXPECT_TRUE(view.get_headers_visible());
        // Fatal, because the loop below indexes the view's columns by the expected count.
        ASSERT_EQ(list.ColumnHeaders().Count(), static_cast<int>(columns.size()));
        for (std::size_t index = 0; index < columns.size(); ++index) {
            EXPECT_EQ(view.get_column(index)->get_title(), columns[index].first);
            // A width can settle a little after the list is mapped, so each one is waited for.
            EXPECT_TRUE(gui_testing::run_until([&, width = columns[index].second] { return view.get_column(index)->get_width() == width; }))
                << view.get_column(index)->get_width();
        }
    }
}

// The player has moved tasks, changed check marks, statuses and choices: the defaults come back
// by text wherever the tasks now stand, and the order stays.
TEST_F(SettingsPanel, DefaultsAgainFindTasksByTextAndKeepTheOrder)
{
    GameBox& window = box();
    // Eight steps down take "主线任务" from row 2 to row 10, provided the selection moves along with
    // the row.
    window.LVRenWu.ListItems().Item(2).Selected(true);
    for (int click = 0; click < 8; ++click)
        window.下移_Click();
    // One step takes "练新号" from row 1 to row 2, below "降妖除魔". Row 5 is then "塔防封魔", whose status
    // and colour are changed further down.
    window.LVRenWu.ListItems().Item(1).Selected(true);
    window.下移_Click();
    window.反选_Click();
    window.LVRenWu.ListItems().Item(5).SubItems(1, "运行中");
    window.LVRenWu.ListItems().Item(5).ListSubItems(1).ForeColor(forms::RGB(200, 0, 0));
    window.LVSJBOSS.ListItems().Item(4).Checked(false);
    window.LVKFBOSS.ListItems().Item(10).Checked(false);
    // Both choices get texts other than their defaults, so finding the defaults later proves that
    // they were set again.
    window.任务完成.Text("提示");
    window.挂机选怪.Text("龙骨潭");
    // This tick and the open panel are what the defaults must leave alone; both are checked at the
    // end.
    window.Check1.Value(forms::CheckValue::Checked);
    window.Command5_Click();
    const std::vector<std::string> order = task_texts();
    // Makes sure the moves took place; with the tasks still in start-up order, the comparison of
    // orders below would prove little.
    ASSERT_EQ(order[1], "练新号");
    ASSERT_EQ(order[9], "主线任务");

    window.默认设置();

    // The order is compared first, since the check by text that follows would accept the rows in
    // any order.
    EXPECT_EQ(task_texts(), order);
    expect_defaults_by_text(tasks());
    EXPECT_EQ(rows_of(window.LVSJBOSS), all_ticked(HomeBosses));
    EXPECT_EQ(rows_of(window.LVKFBOSS), all_ticked(FieldBosses));
    EXPECT_EQ(window.任务完成.Text(), "挂机");
    EXPECT_EQ(window.挂机选怪.Text(), "烈焰禁地");
    EXPECT_EQ(window.Check1.Value(), forms::CheckValue::Checked);
    EXPECT_TRUE(window.设置窗口.Visible());
}

// A task counts as unticked by default when its text occurs anywhere in "练新号,主线任务".
TEST_F(SettingsPanel, DefaultsTestTheTaskTextAsASubstring)
{
    // "号,主" is listed because it spans the comma, while "新号主" is not because it lacks it. "主线任务,"
    // fails on its last comma, as the searched text ends before one.
    const struct {
        const char* text;
        bool listed;
    } cases[] = {
        {"新号", true},           {"线任", true},    {"号,主", true},  {",", true},       {"练新号,主线任务", true},
        {"", true},               {"主线任务二", false}, {"新号主", false}, {"练 新号", false}, {"主线任务,", false},
    };
    // The new rows go after the ten default ones, and the next test's SetUp clears them away.
    auto& rows = box().LVRenWu.ListItems();
    for (const auto& test_case : cases)
        rows.Add(test_case.text);

    // Called only after the rows are added, because it sets the rows that the list holds at that
    // moment.
    box().默认设置();

    const std::vector<TaskRow> result = tasks();
    // Ten default rows and ten cases make 20. The check is fatal because the loops below index the
    // result up to that size.
    ASSERT_EQ(result.size(), DefaultTasks.size() + std::size(cases));
    for (std::size_t index = 0; index < DefaultTasks.size(); ++index)
        EXPECT_EQ(result[index], DefaultTasks[index]);
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        const auto& test_case = cases[index];
        // The cases start after the default rows, so case 0, "新号", is at index 10 and is expected
        // unticked with "……".
        EXPECT_EQ(result[DefaultTasks.size() + index],
                  (TaskRow{test_case.text, !test_case.listed, test_case.listed ? "……" : "等待", Grey}))
            << "\"" << test_case.text << "\"";
    }
}

// The player clicks "挂机设置" twice: the panel shows in front of the game page at Left 3500,
// Top 3000, wherever it was before and whatever was brought in front of it, and then goes.
TEST_F(SettingsPanel, SettingsButtonShowsThePanelInFrontAtItsPlaceThenHidesIt)
{
    GameBox& window = box();
    // Moved to the corner and covered first, so the click has to both place the panel and raise it
    // for the checks below to pass.
    window.设置窗口.Move(0, 0);
    window.内容框.ZOrder();
    // Found once and used for both clicks, as the button stays where it is while the panel comes
    // and goes.
    auto [button_x, button_y] = middle_on_screen(window.Command5.widget());
    synthetic_input::click_at({button_x, button_y});
    ASSERT_TRUE(gui_testing::run_until([&] { return window.设置窗口.Visible(); }));
    EXPECT_EQ(window.设置窗口.Left(), 3500);
    EXPECT_EQ(window.设置窗口.Top(), 3000);
    // The front of the children list is the topmost control.
    EXPECT_EQ(window.children().front(), &window.设置窗口);
    // Left and Top change at once, but the widget gets its new place only in a later layout pass,
    // so the test waits for it.
    EXPECT_TRUE(gui_testing::run_until(
        [&] { return gui_testing::allocation_of(window.设置窗口.widget()) == gui_testing::Box{233, 200, 780, 450}; }));
    // Drawing comes after layout, and the page may be painted late, so the screen is read again
    // until the picture matches.
    EXPECT_TRUE(gui_testing::run_until([&] { return screen_shows_panel_picture(window); }));

    synthetic_input::click_at({button_x, button_y});
    EXPECT_TRUE(gui_testing::run_until([&] { return !window.设置窗口.Visible(); }));
}

// Closing the panel and opening it again keeps every list, check box and choice as the player
// left it.
TEST_F(SettingsPanel, CloseThenSettingsButtonShowsThePanelUnchanged)
{
    GameBox& window = box();
    show_panel();
    // Changes something of each kind, namely check boxes, a boss's tick, the tasks' ticks, a
    // choice and the selection, so that a reset of any of them on closing or opening would show.
    window.寻龙诀C.Value(forms::CheckValue::Checked);
    window.凌晨重启任务C.Value(forms::CheckValue::Checked);
    window.Check2.Value(forms::CheckValue::Checked);
    window.LVSJBOSS.ListItems().Item(3).Checked(false);
    window.反选_Click();
    window.挂机选怪.Text("龙骨潭");
    window.LVRenWu.ListItems().Item(4).Selected(true);
    // Copied after the changes and before the close; these are values, so later changes to the
    // controls do not reach them.
    const std::vector<TaskRow> task_rows = tasks();
    const auto home_bosses = rows_of(window.LVSJBOSS);
    const auto field_bosses = rows_of(window.LVKFBOSS);
    std::vector<forms::CheckValue> check_values;
    for (forms::CheckBox* check_box : panel_check_boxes())
        check_values.push_back(check_box->Value());

    const auto [close_x, close_y] = middle_on_screen(window.close.widget());
    // A real click on the close button, so the test also covers the way from the pointer to the
    // button's procedure.
    synthetic_input::click_at({close_x, close_y});
    ASSERT_TRUE(gui_testing::run_until([&] { return !window.设置窗口.Visible(); }));
    window.Command5_Click();

    EXPECT_TRUE(window.设置窗口.Visible());
    EXPECT_EQ(window.设置窗口.Left(), 3500);
    EXPECT_EQ(window.设置窗口.Top(), 3000);
    EXPECT_EQ(tasks(), task_rows);
    EXPECT_EQ(rows_of(window.LVSJBOSS), home_bosses);
    EXPECT_EQ(rows_of(window.LVKFBOSS), field_bosses);
    for (std::size_t index = 0; index < check_values.size(); ++index)
        EXPECT_EQ(panel_check_boxes()[index]->Value(), check_values[index]) << panel_check_boxes()[index]->Name();
    EXPECT_EQ(window.挂机选怪.Text(), "龙骨潭");
    // Not changed in this test, so it still has the default that SetUp applied.
    EXPECT_EQ(window.任务完成.Text(), "挂机");
    // Fatal, because the next line reads through the optional, which is empty when no row is
    // selected.
    ASSERT_TRUE(window.LVRenWu.SelectedItem());
    EXPECT_EQ(window.LVRenWu.SelectedItem()->Index(), 4);
}

// "启动挂机" toggles its own caption and nothing else.
TEST_F(SettingsPanel, StartButtonTogglesItsCaptionOnly)
{
    GameBox& window = box();
    // The first toggle comes from a real click and is waited for; the second calls the procedure
    // directly, so its result can be checked at once. SetUp has put the caption back to "启动挂机",
    // which the first toggle relies on.
    const auto [button_x, button_y] = middle_on_screen(window.Command6.widget());
    synthetic_input::click_at({button_x, button_y});
    ASSERT_TRUE(gui_testing::run_until([&] { return window.Command6.Caption() == "停止挂机"; }));
    EXPECT_FALSE(window.设置窗口.Visible());
    window.Command6_Click();
    EXPECT_EQ(window.Command6.Caption(), "启动挂机");
    EXPECT_FALSE(window.设置窗口.Visible());
    // SetUp left the tasks at their defaults, so any tick, status or order changed by the two
    // toggles would show here.
    EXPECT_EQ(tasks(), DefaultTasks);
}

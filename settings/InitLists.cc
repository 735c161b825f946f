#include "mainwindow/GameBox.h"

#include <string>
#include <utility>
#include <vector>

namespace {

// One list of the panel as it is built: its columns (caption, width in its container's unit)
// and its rows' texts.
struct ListDefinition {
    listview::ListView& list;
    std::vector<std::pair<std::string, double>> columns;
    std::vector<std::string> rows;
};

// The tasks whose text occurs in this text are unticked by default.
const std::string UntickedTasks = "练新号,主线任务";
constexpr forms::Color StatusColor = forms::RGB(153, 153, 153);

void tick_every_row(listview::ListView& list)
{
    const int count = list.ListItems().Count();
    for (int position = 1; position <= count; ++position)
        list.ListItems().Item(position).Checked(true);
}

}  // namespace

void GameBox::InitLists()
{
    const ListDefinition definitions[] = {
        {LVRenWu,
         {{"任务列表", 95}, {"状态", 50}},
         {"练新号", "主线任务", "降妖除魔", "材料副本", "精英任务", "塔防封魔", "个人天关", "镇魔塔", "个人BOSS",
          "组队副本"}},
        {LVSJBOSS,
         {{"BOSS名称", 1425}},
         {"阴影魔王", "符文古树", "上古冰龙", "冰霜魔王", "诺玛巨魔", "远古雷炎龙", "地狱魔神", "钢铁翼王", "牛魔王",
          "毒藤女王", "黑耀恶魔", "饕餮", "火龙王", "黑龙王", "金龙王"}},
        {LVKFBOSS,
         {{"BOSS名称", 1425}},
         {"龙甲首领", "魔蛛首领", "剧毒领主", "雷炎龙", "瘟疫使者", "刚甲利爪王", "食魂女王", "狂狮神猿", "苍猿王",
          "蛮荒霸主"}},
    };
    for (const ListDefinition& definition : definitions) {
        listview::ListView& list = definition.list;
        list.ListItems().Clear();
        list.ColumnHeaders().Clear();
        // The two display options give every row a check box and the rows visible grid lines.
        list.View(listview::ViewMode::Report);
        list.GridLines(true);
        list.LabelEdit(listview::LabelEditMode::Manual);
        list.Checkboxes(true);
        for (const auto& [caption, width] : definition.columns)
            list.ColumnHeaders().Add(caption, width);
        for (const std::string& text : definition.rows)
            list.ListItems().Add(text);
    }
    默认设置();
}

// Tasks are found by their text wherever they stand; the order of the rows stays as it is.
void GameBox::默认设置()
{
    const int task_count = LVRenWu.ListItems().Count();
    for (int position = 1; position <= task_count; ++position) {
        listview::ListItem task = LVRenWu.ListItems().Item(position);
        const bool listed = UntickedTasks.find(task.Text()) != std::string::npos;
        task.Checked(!listed);
        task.SubItems(1, listed ? "……" : "等待");
        task.ListSubItems(1).ForeColor(StatusColor);
    }
    tick_every_row(LVSJBOSS);
    tick_every_row(LVKFBOSS);
    任务完成.Text("挂机");
    挂机选怪.Text("烈焰禁地");
}

#include "mainwindow/GameBox.h"

#include <optional>
#include <string>

namespace {

// The last step of every editing button: the task list gets the keyboard focus back.
void focus_step(listview::ListView& list)
{
    if (list.Enabled())
        list.SetFocus();
}

// What moves with a task: its text, check mark, status text and status colour.
struct SavedTask {
    std::string text;
    bool checked;
    std::string status;
    forms::Color status_color;
};

// Saves the row at the position, marking it selected in between, as both moves begin.
SavedTask save_task(listview::ListView& list, int position)
{
    listview::ListItem task = list.ListItems().Item(position);
    SavedTask saved;
    saved.text = task.Text();
    task.Selected(true);
    saved.checked = task.Checked();
    saved.status = task.SubItems(1);
    saved.status_color = task.ListSubItems(1).ForeColor();
    return saved;
}

// Gives the new row the saved task's check mark, status text and colour; a new row starts
// unticked.
void restore_task(listview::ListItem& task, const SavedTask& saved)
{
    if (saved.checked)
        task.Checked(true);
    task.SubItems(1, saved.status);
    task.ListSubItems(1).ForeColor(saved.status_color);
}

}  // namespace

void GameBox::全选_Click()
{
    const int count = LVRenWu.ListItems().Count();
    for (int position = 1; position <= count; ++position)
        LVRenWu.ListItems().Item(position).Checked(true);
    focus_step(LVRenWu);
}

void GameBox::反选_Click()
{
    const int count = LVRenWu.ListItems().Count();
    for (int position = 1; position <= count; ++position) {
        listview::ListItem task = LVRenWu.ListItems().Item(position);
        task.Checked(!task.Checked());
    }
    focus_step(LVRenWu);
}

// Without a selected task there is nothing to move; the list still gets the focus.
void GameBox::上移_Click()
{
    if (const std::optional<listview::ListItem> selected = LVRenWu.SelectedItem()) {
        const int p = selected->Index();
        const SavedTask saved = save_task(LVRenWu, p);
        if (p > 1) {
            listview::ListItem moved = LVRenWu.ListItems().Add(p - 1, saved.text);
            moved.Selected(true);
            LVRenWu.ListItems().Remove(p + 1);
            restore_task(moved, saved);
            moved.EnsureVisible();
        }
    }
    focus_step(LVRenWu);
}

void GameBox::下移_Click()
{
    if (const std::optional<listview::ListItem> selected = LVRenWu.SelectedItem()) {
        const int p = selected->Index();
        const SavedTask saved = save_task(LVRenWu, p);
        if (p < LVRenWu.ListItems().Count()) {
            LVRenWu.ListItems().Remove(p);
            listview::ListItem moved = LVRenWu.ListItems().Add(p + 1, saved.text);
            moved.Selected(true);
            restore_task(moved, saved);
            moved.EnsureVisible();
        }
    }
    focus_step(LVRenWu);
}

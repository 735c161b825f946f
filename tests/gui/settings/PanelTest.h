#pragma once
#include "mainwindow/GameBox.h"

#include <gtest/gtest.h>

#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

// One task row as the player sees it.
struct TaskRow {
    std::string text;
    bool checked;
    std::string status;
    forms::Color status_color;
    friend bool operator==(const TaskRow&, const TaskRow&) = default;
};
void PrintTo(const TaskRow& row, std::ostream* out);

// What the panel held right after the window loaded, before any test touched it.
struct StartState {
    std::vector<TaskRow> tasks;
    std::vector<std::pair<std::string, bool>> home_bosses;
    std::vector<std::pair<std::string, bool>> field_bosses;
    std::string tasks_done;
    std::string hunting_map;
    bool task_selected;
};

// The program's window, loaded and shown once for all tests; every test starts from the state
// the panel had after load, with the panel hidden.
class PanelTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override;

    static GameBox& box();
    static const StartState& start_state();

    static std::vector<TaskRow> tasks();
    static std::vector<std::string> task_texts();
    static std::vector<std::pair<std::string, bool>> rows_of(listview::ListView& list);
    // Shows the panel through its button and waits until it stands at its place with the task
    // list laid out.
    static void show_panel();
    // The panel's check boxes, which no procedure reads or writes.
    static std::vector<forms::CheckBox*> panel_check_boxes();
    // Moves the keyboard focus off the task list, so that a test sees it come back.
    static void focus_elsewhere();
};

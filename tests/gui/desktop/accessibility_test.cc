// What a screen reader reads of the window, through the accessibility bus: the skin's image
// buttons as named push buttons that can be pressed through their action and that show only when
// seen, the address box named by its label and the title-bar icon by the window's name, the task
// list as a table whose check boxes report their state (also after a real click), and a message
// box with its text. The window runs as a program of
// its own (its event loop must answer while the test waits on the bus).
#include "tests/support/SyntheticInput.h"

#include <atspi/atspi.h>
#include <glib.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <set>
#include <string>
#include <vector>

#ifndef ACCESSIBLE_WINDOW_PROGRAM
#error "ACCESSIBLE_WINDOW_PROGRAM names the program that shows the window"
#endif

namespace {

using namespace std::chrono_literals;

// Checks the condition every 50 ms, letting the bus's messages in between, until it holds or the
// deadline passes.
bool wait_until(const std::function<bool()>& condition, std::chrono::milliseconds deadline = 15000ms)
{
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (true) {
        if (condition())
            return true;
        if (std::chrono::steady_clock::now() >= end)
            return false;
        bool ticked = false;
        const guint source = g_timeout_add(50, [](gpointer flag) {
            *static_cast<bool*>(flag) = true;
            return G_SOURCE_REMOVE;
        }, &ticked);
        for (int turns = 0; !ticked && turns < 1000; ++turns)
            g_main_context_iteration(nullptr, TRUE);
        if (!ticked)
            g_source_remove(source);
    }
}

std::string name_of(AtspiAccessible* accessible)
{
    gchar* name = atspi_accessible_get_name(accessible, nullptr);
    std::string text = name ? name : "";
    g_free(name);
    return text;
}

bool has_state(AtspiAccessible* accessible, AtspiStateType state)
{
    AtspiStateSet* states = atspi_accessible_get_state_set(accessible);
    const bool found = states && atspi_state_set_contains(states, state);
    if (states)
        g_object_unref(states);
    return found;
}

// Every accessible below the root, in tree order (bounded, for a tree that keeps growing).
void collect(AtspiAccessible* root, std::vector<AtspiAccessible*>& found, int depth = 0)
{
    if (depth > 40 || found.size() > 5000)
        return;
    const gint count = atspi_accessible_get_child_count(root, nullptr);
    for (gint i = 0; i < count && i < 1000; ++i) {
        AtspiAccessible* child = atspi_accessible_get_child_at_index(root, i, nullptr);
        if (!child)
            continue;
        found.push_back(child);
        collect(child, found, depth + 1);
    }
}

// The window program, started on the test's display and session bus, and ended with it.
class WindowProgram {
public:
    WindowProgram()
    {
        gchar* argv[] = {const_cast<gchar*>(ACCESSIBLE_WINDOW_PROGRAM), nullptr};
        m_started = g_spawn_async(nullptr, argv, nullptr, G_SPAWN_DO_NOT_REAP_CHILD, nullptr, nullptr, &m_pid, nullptr);
    }
    ~WindowProgram()
    {
        for (AtspiAccessible* accessible : m_tree)
            g_object_unref(accessible);
        if (m_application)
            g_object_unref(m_application);
        if (m_started) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
            g_spawn_close_pid(m_pid);
        }
    }

    // Asks the program to show its message box.
    void show_message() { kill(m_pid, SIGUSR1); }

    // The program's accessible application, once the bus lists it with its window.
    AtspiAccessible* application()
    {
        if (!m_started)
            return nullptr;
        wait_until([this] {
            AtspiAccessible* desktop = atspi_get_desktop(0);
            const gint count = atspi_accessible_get_child_count(desktop, nullptr);
            for (gint i = 0; i < count && !m_application; ++i) {
                AtspiAccessible* candidate = atspi_accessible_get_child_at_index(desktop, i, nullptr);
                if (!candidate)
                    continue;
                if (atspi_accessible_get_process_id(candidate, nullptr) == static_cast<guint>(m_pid) &&
                    atspi_accessible_get_child_count(candidate, nullptr) > 0)
                    m_application = candidate;
                else
                    g_object_unref(candidate);
            }
            g_object_unref(desktop);
            return m_application != nullptr;
        }, 8000ms);
        return m_application;
    }

    // The program's accessibles, read anew.
    const std::vector<AtspiAccessible*>& tree()
    {
        for (AtspiAccessible* accessible : m_tree)
            g_object_unref(accessible);
        m_tree.clear();
        if (AtspiAccessible* root = application())
            collect(root, m_tree);
        return m_tree;
    }

private:
    GPid m_pid{};
    bool m_started = false;
    AtspiAccessible* m_application = nullptr;
    std::vector<AtspiAccessible*> m_tree;
};

// A check box cell: one whose action toggles it.
bool is_toggle(AtspiAccessible* accessible)
{
    AtspiAction* action = atspi_accessible_get_action_iface(accessible);
    if (!action)
        return false;
    bool toggle = false;
    const gint count = atspi_action_get_n_actions(action, nullptr);
    for (gint i = 0; i < count && i < 10; ++i) {
        gchar* name = atspi_action_get_action_name(action, i, nullptr);
        toggle = toggle || (name && std::string(name) == "toggle");
        g_free(name);
    }
    g_object_unref(action);
    return toggle;
}

// The cells a table shows at a place: the cell itself, or the parts of a cell that shows a check
// box and a text together.
std::vector<AtspiAccessible*> parts_of(AtspiAccessible* cell)
{
    std::vector<AtspiAccessible*> parts{cell};
    const gint count = atspi_accessible_get_child_count(cell, nullptr);
    for (gint i = 0; i < count && i < 10; ++i)
        if (AtspiAccessible* part = atspi_accessible_get_child_at_index(cell, i, nullptr))
            parts.push_back(part);
    return parts;
}

// The check box of the row whose text reads the text, in the first table that has it; null when
// no table has such a row.
AtspiAccessible* check_box_of_row(const std::vector<AtspiAccessible*>& tree, const std::string& text)
{
    AtspiAccessible* check_box = nullptr;
    for (AtspiAccessible* accessible : tree) {
        AtspiTable* table = atspi_accessible_get_table_iface(accessible);
        if (!table)
            continue;
        const gint rows = atspi_table_get_n_rows(table, nullptr);
        const gint columns = atspi_table_get_n_columns(table, nullptr);
        for (gint row = 0; row < rows && row < 100 && !check_box; ++row) {
            std::vector<AtspiAccessible*> row_parts;
            for (gint column = 0; column < columns && column < 20; ++column)
                if (AtspiAccessible* cell = atspi_table_get_accessible_at(table, row, column, nullptr))
                    for (AtspiAccessible* part : parts_of(cell))
                        row_parts.push_back(part);
            bool has_text = false;
            AtspiAccessible* checkable = nullptr;
            for (AtspiAccessible* part : row_parts) {
                has_text = has_text || name_of(part) == text;
                if (!checkable && is_toggle(part))
                    checkable = part;
            }
            if (has_text && checkable)
                check_box = static_cast<AtspiAccessible*>(g_object_ref(checkable));
            for (AtspiAccessible* part : row_parts)
                g_object_unref(part);
        }
        g_object_unref(table);
        if (check_box)
            break;
    }
    return check_box;
}

void click_at_centre_of(AtspiAccessible* accessible)
{
    AtspiComponent* component = atspi_accessible_get_component_iface(accessible);
    ASSERT_NE(component, nullptr);
    AtspiRect* extents = atspi_component_get_extents(component, ATSPI_COORD_TYPE_SCREEN, nullptr);
    g_object_unref(component);
    ASSERT_NE(extents, nullptr);
    const int x = extents->x + extents->width / 2;
    const int y = extents->y + extents->height / 2;
    g_free(extents);
    synthetic_input::click_at({x, y});
}

// One window program for all the tests: each program that registers with the accessibility bus
// makes the registry busier, and a busy machine then leaves a later one unlisted.
class AccessibleWindow : public testing::Test {
protected:
    // The registry of the accessibility bus started and answering before the window program
    // registers with it: a program whose registration finds no registry in time stays unlisted.
    static void SetUpTestSuite()
    {
        atspi_init();
        AtspiAccessible* desktop = atspi_get_desktop(0);
        GError* error = nullptr;
        atspi_accessible_get_child_count(desktop, &error);
        if (error) {
            ADD_FAILURE() << "the accessibility registry does not answer: " << error->message;
            g_error_free(error);
        }
        g_object_unref(desktop);
        // A program that the registry did not answer in time (a busy machine) is started anew.
        for (int attempt = 0; attempt < 3; ++attempt) {
            s_program = new WindowProgram;
            if (s_program->application())
                break;
            delete s_program;
            s_program = nullptr;
        }
    }
    static void TearDownTestSuite()
    {
        delete s_program;
        s_program = nullptr;
    }
    void SetUp() override
    {
        ASSERT_NE(s_program, nullptr) << "the window never showed on the accessibility bus";
    }

    static WindowProgram* s_program;
};

WindowProgram* AccessibleWindow::s_program = nullptr;

TEST_F(AccessibleWindow, ImageButtonsArePushButtonsWithTheirNames)
{
    WindowProgram& program = *s_program;
    std::multiset<std::string> buttons;
    for (AtspiAccessible* accessible : program.tree())
        if (atspi_accessible_get_role(accessible, nullptr) == ATSPI_ROLE_PUSH_BUTTON)
            buttons.insert(name_of(accessible));
    for (const char* name : {"最小化", "最大化", "还原", "全选", "反选", "上移", "下移", "保存设置", "导入设置"})
        EXPECT_EQ(buttons.count(name), 1u) << name;
    // The window's close button and the panel's.
    EXPECT_EQ(buttons.count("关闭"), 2u);
    EXPECT_EQ(buttons.count(""), 0u) << "a push button without a name";
}

// The accessibles of the role with the name.
std::vector<AtspiAccessible*> named(const std::vector<AtspiAccessible*>& tree, AtspiRole role, const std::string& name)
{
    std::vector<AtspiAccessible*> found;
    for (AtspiAccessible* accessible : tree)
        if (atspi_accessible_get_role(accessible, nullptr) == role && name_of(accessible) == name)
            found.push_back(accessible);
    return found;
}

TEST_F(AccessibleWindow, OnlyTheButtonsOnScreenAreShowing)
{
    WindowProgram& program = *s_program;
    const auto& tree = program.tree();
    for (const char* clipped : {"官网", "充值", "客服"}) {
        const auto buttons = named(tree, ATSPI_ROLE_PUSH_BUTTON, clipped);
        ASSERT_EQ(buttons.size(), 1u) << clipped;
        EXPECT_FALSE(has_state(buttons.front(), ATSPI_STATE_SHOWING)) << clipped << " lies outside the title bar";
    }
    const auto maximize = named(tree, ATSPI_ROLE_PUSH_BUTTON, "最大化");
    const auto restore = named(tree, ATSPI_ROLE_PUSH_BUTTON, "还原");
    ASSERT_EQ(maximize.size(), 1u);
    ASSERT_EQ(restore.size(), 1u);
    EXPECT_TRUE(has_state(maximize.front(), ATSPI_STATE_SHOWING));
    EXPECT_FALSE(has_state(restore.front(), ATSPI_STATE_SHOWING)) << "还原 lies behind 最大化";
    for (const char* seen : {"全选", "最小化", "保存设置"}) {
        const auto buttons = named(tree, ATSPI_ROLE_PUSH_BUTTON, seen);
        ASSERT_EQ(buttons.size(), 1u) << seen;
        EXPECT_TRUE(has_state(buttons.front(), ATSPI_STATE_SHOWING)) << seen;
    }
}

TEST_F(AccessibleWindow, AddressBoxAndTitleBarIconHaveTheirNames)
{
    WindowProgram& program = *s_program;
    const auto& tree = program.tree();
    const auto address = named(tree, ATSPI_ROLE_TEXT, "输入游戏网址");
    EXPECT_EQ(address.size(), 1u) << "no text box named by its label";
    EXPECT_EQ(named(tree, ATSPI_ROLE_ICON, "Varnok").size(), 1u) << "no icon named as the window";
}

// 全选 pressed through its accessible action ticks every task, as a click on it does.
TEST_F(AccessibleWindow, ImageButtonIsPressedThroughItsAction)
{
    WindowProgram& program = *s_program;
    const auto buttons = named(program.tree(), ATSPI_ROLE_PUSH_BUTTON, "全选");
    ASSERT_EQ(buttons.size(), 1u);
    AtspiAction* action = atspi_accessible_get_action_iface(buttons.front());
    ASSERT_NE(action, nullptr) << "全选 offers no action";
    ASSERT_EQ(atspi_action_get_n_actions(action, nullptr), 1);
    gchar* action_name = atspi_action_get_action_name(action, 0, nullptr);
    EXPECT_STREQ(action_name, "click");
    g_free(action_name);
    // 练新号 is unticked by default, and no other test ticks it.
    AtspiAccessible* unticked = nullptr;
    ASSERT_TRUE(wait_until([&] { return (unticked = check_box_of_row(program.tree(), "练新号")) != nullptr; }));
    EXPECT_FALSE(has_state(unticked, ATSPI_STATE_CHECKED));
    g_object_unref(unticked);
    EXPECT_TRUE(atspi_action_do_action(action, 0, nullptr));
    g_object_unref(action);
    for (const char* task : {"练新号", "主线任务"}) {
        AtspiAccessible* check = nullptr;
        EXPECT_TRUE(wait_until([&] {
            if (check)
                g_object_unref(check);
            check = check_box_of_row(program.tree(), task);
            return check && has_state(check, ATSPI_STATE_CHECKED);
        })) << task << " is not ticked after 全选 was pressed";
        if (check)
            g_object_unref(check);
    }
}

TEST_F(AccessibleWindow, TaskRowReportsItsCheckStateAfterAClick)
{
    WindowProgram& program = *s_program;
    AtspiAccessible* check = nullptr;
    ASSERT_TRUE(wait_until([&] { return (check = check_box_of_row(program.tree(), "主线任务")) != nullptr; }))
        << "no table row reads 主线任务 with a check box";
    const bool checked_before = has_state(check, ATSPI_STATE_CHECKED);
    click_at_centre_of(check);
    EXPECT_TRUE(wait_until([&] {
        if (check)
            g_object_unref(check);
        check = check_box_of_row(program.tree(), "主线任务");
        return check && has_state(check, ATSPI_STATE_CHECKED) != checked_before;
    })) << "the row's check box still reads as " << (checked_before ? "checked" : "unchecked") << " after the click";
    if (check)
        g_object_unref(check);
}

TEST_F(AccessibleWindow, MessageBoxIsAnAlertWithItsText)
{
    WindowProgram& program = *s_program;
    program.show_message();
    bool alert = false;
    bool text = false;
    EXPECT_TRUE(wait_until([&] {
        for (AtspiAccessible* accessible : program.tree()) {
            const AtspiRole role = atspi_accessible_get_role(accessible, nullptr);
            alert = alert || role == ATSPI_ROLE_ALERT;
            text = text || (role == ATSPI_ROLE_LABEL && name_of(accessible) == "任务列表已保存。");
        }
        return alert && text;
    })) << "alert shown: " << alert << ", its text read: " << text;
}

}  // namespace

// The keyboard's Tab key, pressed for real, walks the window's controls in one sequence by their
// TabIndex across all containers, and Shift+Tab walks it back; what cannot take the focus (hidden,
// inside the hidden panel, the statistics view behind the content box) is passed over.
#include "mainwindow/GameBox.h"
#include "tests/gui/GuiTesting.h"
#include "tests/support/ShownWindow.h"
#include "tests/support/SyntheticInput.h"

#include <gdkmm/window.h>
#include <gtkmm/window.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <X11/keysym.h>

namespace {

// Every control of the window, containers and their children alike.
void collect(forms::Container& container, std::vector<forms::Control*>& controls)
{
    for (forms::Control* child : container.children()) {
        controls.push_back(child);
        if (auto* inner = dynamic_cast<forms::Container*>(child))
            collect(*inner, controls);
    }
}

// The name of the innermost control that holds the keyboard focus, or empty.
std::string focused_control(GameBox& box)
{
    GtkWidget* focus = gtk_window_get_focus(box.window().gobj());
    std::vector<forms::Control*> controls;
    collect(box, controls);
    forms::Control* holder = nullptr;
    for (forms::Control* control : controls) {
        GtkWidget* widget = GTK_WIDGET(control->widget().gobj());
        if (focus && (focus == widget || gtk_widget_is_ancestor(focus, widget)))
            holder = control;
    }
    return holder ? holder->Name() : std::string();
}

// The stops of the window after the game page, in the order of their TabIndex, with the panel
// hidden and shown. The page (TabIndex 2) comes before them; a page with nothing to focus hands
// the focus straight on, so the walks start after it.
const std::vector<std::string> PanelHidden{"U_TxTURL", "进入平台", "Command4", "Command5", "Command6"};
const std::vector<std::string> PanelShown{
    "U_TxTURL", "进入平台", "Command4", "Command5", "Check1", "凌晨重启任务C", "自动使用物品C", "自动升级技能C",
    "星空神殿C", "行会活动C", "怪物攻城C", "寻龙诀C", "重装使者C", "挂机选怪", "任务完成", "LVSJBOSS", "Check2",
    "LVKFBOSS", "LVRenWu", "Command6", "夜战王城C"};

// Walks the stops from the first to the last with Tab and back to the first with Shift+Tab.
void walk(GameBox& box, const std::vector<std::string>& expected)
{
    synthetic_input::focus(box.window());
    ASSERT_TRUE(gui_testing::run_until([&] { return box.window().has_toplevel_focus(); }));
    box.U_TxTURL.SetFocus();
    ASSERT_TRUE(gui_testing::run_until([&] { return focused_control(box) == expected.front(); }));
    std::vector<std::string> order(expected.begin() + 1, expected.end());
    order.insert(order.end(), expected.rbegin() + 1, expected.rend());
    for (std::size_t step = 0; step < order.size(); ++step) {
        const bool backwards = step + 1 >= expected.size();
        if (backwards)
            synthetic_input::press_keys({XK_Shift_L, XK_Tab});
        else
            synthetic_input::press_key(XK_Tab);
        std::string now;
        const bool reached = gui_testing::run_until([&] {
            now = focused_control(box);
            return now == order[step];
        }, std::chrono::milliseconds(3000));
        ASSERT_TRUE(reached) << (backwards ? "Shift+Tab" : "Tab") << " went to "
                             << (now.empty() ? std::string("nothing") : now) << " and not to " << order[step];
    }
}

TEST(TabOrder, TabWalksTheWindowInTabIndexOrderWithThePanelHidden)
{
    ASSERT_TRUE(test_support::show_window());
    GameBox& box = game_box();
    if (box.设置窗口.Visible())
        box.close_Click();
    walk(box, PanelHidden);
}

TEST(TabOrder, TabWalksTheWindowInTabIndexOrderWithThePanelShown)
{
    ASSERT_TRUE(test_support::show_window());
    GameBox& box = game_box();
    if (!box.设置窗口.Visible())
        box.Command5_Click();
    ASSERT_TRUE(gui_testing::run_until([&] { return gui_testing::allocation_of(box.设置窗口.widget()).width == 780; }));
    walk(box, PanelShown);
}

}  // namespace

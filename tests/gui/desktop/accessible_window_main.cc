// The window for the accessibility tests, run as a program of its own so that the tests can read
// it through the accessibility bus while its event loop answers: the settings panel shown, with
// its lists as the window fills them. On SIGUSR1 it shows a message box.
#include "mainwindow/GameBox.h"
#include "platform/forms/App.h"
#include "platform/forms/Toolkit.h"
#include "platform/forms/MsgBox.h"
#include "tests/support/ShownWindow.h"
#include "varnok/settings.h"

#include <glib-unix.h>

#include <csignal>
#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (!forms::Toolkit::Initialize(argc, argv)) {
        std::fputs("accessible_window: no display\n", stderr);
        return 1;
    }
    forms::App::Title(std::string(settings::AppTitle));
    if (!test_support::show_window()) {
        std::fputs("accessible_window: the window did not show\n", stderr);
        return 1;
    }
    GameBox& box = game_box();
    box.设置窗口.Visible(true);
    box.设置窗口.ZOrder();
    g_unix_signal_add(SIGUSR1, [](gpointer) {
        forms::MsgBox("任务列表已保存。");
        return G_SOURCE_REMOVE;
    }, nullptr);
    return forms::Toolkit::Run();
}

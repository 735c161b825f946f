#include "mainwindow/GameBox.h"

// Shows the panel at the same place in front of the window's other controls, or hides it.
void GameBox::Command5_Click()
{
    if (设置窗口.Visible()) {
        设置窗口.Visible(false);
        return;
    }
    设置窗口.Visible(true);
    设置窗口.ZOrder();
    设置窗口.Top(3000);
    设置窗口.Left(3500);
}

void GameBox::close_Click() { 设置窗口.Visible(false); }

// Only the caption changes: no task is started or stopped.
void GameBox::Command6_Click()
{
    if (Command6.Caption() == "启动挂机")
        Command6.Caption("停止挂机");
    else
        Command6.Caption("启动挂机");
}

#include "mainwindow/GameBox.h"

#include "platform/win32/MessageBox.h"
#include "platform/win32/Window.h"
#include "platform/win32/WindowProcedure.h"

using forms::WindowStateValue;

// A press of any button on the title bar drags the normal window until the button is released.
void GameBox::标题栏框_MouseDown(int, int, double, double)
{
    if (WindowState() != WindowStateValue::Normal)
        return;
    win32::ReleaseCapture();
    win32::SendMessageA(hWnd(), win32::WM_NCLBUTTONDOWN, win32::HTCAPTION, 0);
}

void GameBox::标题栏框_DblClick()
{
    const WindowStateValue state = WindowState();
    if (state == WindowStateValue::Normal) {
        WindowState(WindowStateValue::Maximized);
        恢复按钮.Visible(true);
        最大化按钮.Visible(false);
        调整大小();
    } else if (state == WindowStateValue::Maximized) {
        WindowState(WindowStateValue::Normal);
        恢复按钮.Visible(false);
        最大化按钮.Visible(true);
        调整大小();
    }
}

void GameBox::最大化按钮_Click()
{
    WindowState(WindowStateValue::Maximized);
    恢复按钮.Visible(true);
    最大化按钮.Visible(false);
    调整大小();
}

void GameBox::恢复按钮_Click()
{
    WindowState(WindowStateValue::Normal);
    恢复按钮.Visible(false);
    最大化按钮.Visible(true);
    调整大小();
}

// The window manager, a taskbar or a tiling shortcut may change the size or the state as well:
// the buttons show the state the window is in, and the window is laid out for its size. A
// minimised window keeps both.
void GameBox::Form_Resize()
{
    const WindowStateValue state = WindowState();
    if (state == WindowStateValue::Minimized)
        return;
    if (state == WindowStateValue::Maximized && 最大化按钮.Visible()) {
        恢复按钮.Visible(true);
        最大化按钮.Visible(false);
    } else if (state == WindowStateValue::Normal && !最大化按钮.Visible()) {
        恢复按钮.Visible(false);
        最大化按钮.Visible(true);
    }
    调整大小();
}

void GameBox::最小化按钮_Click() { WindowState(WindowStateValue::Minimized); }

void GameBox::关闭按钮1_Click()
{
    if (win32::MessageBoxA(hWnd(), "真的要退出吗？", "系统提示", win32::MB_YESNO) == win32::IDYES)
        Unload();
}

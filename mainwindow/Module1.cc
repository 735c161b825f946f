#include "mainwindow/Module1.h"

#include "mainwindow/GameBox.h"
#include "mainwindow/公共函数.h"
#include "platform/win32/Window.h"

// The desktop's width, and its height less the taskbar's height, whatever edge the taskbar is on.
// Without a taskbar its rectangle stays all zero.
void LimitMaximize()
{
    win32::RECT taskbar;
    win32::GetWindowRect(win32::FindWindowA("Shell_TrayWnd", nullptr), &taskbar);
    const win32::LONG taskbar_height = taskbar.bottom - taskbar.top;
    win32::RECT desktop;
    win32::GetWindowRect(win32::GetDesktopWindow(), &desktop);
    const win32::LONG width = desktop.right - desktop.left;
    const win32::LONG height = desktop.bottom - desktop.top - taskbar_height;
    HookMinMax(game_box().hWnd(), 0, 0, width, height);
}

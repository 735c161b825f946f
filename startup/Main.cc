/*
 * Settles the server address before the window appears, so slow probes delay it.
 */
#include "mainwindow/GameBox.h"
#include "startup/入口函数.h"

void Main()
{
    SelectServer();
    game_box().Show();
}

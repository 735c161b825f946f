#include "mainwindow/GameBox.h"
#include "mainwindow/Module1.h"
#include "startup/TimeText.h"
#include "startup/入口函数.h"
#include "platform/win32/SystemParameters.h"
#include "varnok/settings.h"

namespace {

// The relay page carries the outside statistics service's address as its "url" value, verbatim:
// its "&web_id=" also reads as a second key of the relay's own query.
std::string statistics_address()
{
    const std::string site_id(settings::StatsSiteId);
    return "http://" + std::string(settings::StatsRelay) + "/tongji.asp?url=https://" +
           std::string(settings::StatsService) + "/z_stat.php?id=" + site_id + "&web_id=" + site_id;
}

}  // namespace

void GameBox::Form_Load()
{
    InitLists();
    Pause(2000);
    IE = &WebBrowser1.old_style_events();
    connect_IE_events();
    win32::LONG drag_full_windows = 0;
    win32::SystemParametersInfoA(win32::SPI_SETDRAGFULLWINDOWS, 0, &drag_full_windows, 0);
    LimitMaximize();
    Width(17985);
    Height(11955);
    标题.Left(官网图标.Left() + 官网图标.Width() + 5);
    调整大小();
    Show();
    WebBrowser1.Navigate(ServerUrl + "wd/qlbzmain.asp?t=" + TimeText());
    WebBrowser2.Navigate(statistics_address());
}

// Steps 1 to 12 place the window's regions in twips, 13 to 24 the children of the pixel boxes in
// pixels; each step reads the values of the steps before it.
void GameBox::调整大小()
{
    标题栏框.Width(Width());
    标题栏框.Height(390);
    标题栏框.BackColor(forms::RGB(66, 68, 73));
    UrlBox.Width(Width() - 60);
    UrlBox.Height(390);
    UrlBox.Top(标题栏框.Height());
    UrlBox.Left(30);
    内容框.Width(Width() - 60);
    内容框.Height(Height() - 标题栏框.Height() - UrlBox.Height() - 30);
    BackColor(forms::RGB(66, 68, 73));
    内容框.Top(UrlBox.Top() + UrlBox.Height());
    内容框.Left(30);
    网页内框.Top(0);
    网页内框.Left(0);
    网页内框.Width(内容框.Width() / 15);
    网页内框.Height(内容框.Height() / 15);
    WebBrowser1.Top(-2);
    WebBrowser1.Left(-2);
    WebBrowser1.Width(网页内框.Width() + 2 + 20);
    WebBrowser1.Height(网页内框.Height() + 4);
    关闭按钮1.Move(ScaleWidth() / 15 - 关闭按钮1.Width() - 5, 2);
    最大化按钮.Move(关闭按钮1.Left() - 最大化按钮.Width(), 2);
    恢复按钮.Move(关闭按钮1.Left() - 恢复按钮.Width(), 2);
    最小化按钮.Move(最大化按钮.Left() - 最小化按钮.Width(), 2);
}

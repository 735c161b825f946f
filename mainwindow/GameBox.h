#pragma once
#include "platform/forms/CheckBox.h"
#include "platform/forms/ComboBox.h"
#include "platform/forms/CommandButton.h"
#include "platform/forms/Form.h"
#include "platform/forms/Frame.h"
#include "platform/forms/Label.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/TextBox.h"
#include "platform/forms/Timer.h"
#include "platform/listview/ListView.h"
#include "platform/webbrowser/WebBrowser.h"
#include "platform/win32/Types.h"
#include "util/MyTimer.h"

#include <cstdint>
#include <memory>
#include <string>

// The one window of the program: the skinned frame, the address strip, the game browser and the
// settings panel. Its controls are declared in the order they are stacked, front-most first,
// each container before its children.
class GameBox : public forms::Form {
public:
    GameBox();
    ~GameBox() override;

    // Waits while window messages keep being processed.
    void Pause(std::int32_t milliseconds);
    // Lays out the window's regions for its current size.
    void 调整大小();
    // Puts the settings lists and the two combo boxes into their default state.
    void 默认设置();

    // The settings panel's show, hide and start/stop buttons.
    void Command5_Click();
    void close_Click();
    void Command6_Click();
    // The task list's editing buttons.
    void 全选_Click();
    void 反选_Click();
    void 上移_Click();
    void 下移_Click();

    // The title bar and the window buttons.
    void 标题栏框_MouseDown(int Button, int Shift, double X, double Y);
    void 标题栏框_DblClick();
    void 最大化按钮_Click();
    void 恢复按钮_Click();
    void 最小化按钮_Click();
    void 关闭按钮1_Click();
    // Any change of the window's size or of maximised and normal, whoever made it.
    void Form_Resize();
    // Edge resizing: the cursor poll and a press on the window's own surface.
    void Timer1_Timer();
    void Form_MouseDown(int Button, int Shift, double X, double Y);
    // The window's own keys, seen before the control with the focus: F5 reloads the game, Ctrl
    // with plus, minus or 0 zooms its page, F11 fills the screen and F11 or Escape returns.
    void Form_KeyDown(int& KeyCode, int Shift);
    // Ctrl with the wheel over the game page zooms it.
    void WebBrowser1_MouseWheel(int Delta, int Shift, bool& Handled);
    // The edge the poll last found the cursor in; empty until it first finds one.
    std::string ResizeEdge;

    // The two browsers' events, with the page-dialog suppression after every completed navigation.
    void WebBrowser1_DownloadBegin();
    void WebBrowser1_DownloadComplete();
    void WebBrowser2_DownloadBegin();
    void WebBrowser2_DownloadComplete();
    void WebBrowser1_NewWindow2(bool& Cancel);
    void WebBrowser1_NavigateComplete2(const std::string& URL);
    void WebBrowser2_NavigateComplete2(const std::string& URL);
    void WebBrowser1_NewDocument(const std::string& URL);
    void WebBrowser2_NewDocument(const std::string& URL);
    // The address strip's commands, and the routing of the game browser's new windows.
    void Command4_Click();
    void 进入平台_Click();
    void IE_NewWindow(const std::string& URL, long Flags, const std::string& TargetFrameName,
                      const std::string& PostData, const std::string& Headers, bool& Processed);
    // The game browser's object seen through its old-style interface; set once at load and held
    // for the window's life. Its NewWindow reaches IE_NewWindow.
    web::OldStyleEvents* IE = nullptr;

    // The settings panel.
    forms::PictureBox 设置窗口;
    forms::CheckBox Check1;
    forms::Frame Frame2;
    forms::CheckBox Check2;
    listview::ListView LVKFBOSS;
    forms::Frame Frame7;
    listview::ListView LVSJBOSS;
    forms::Frame Frame10;
    forms::ComboBox 任务完成;
    forms::ComboBox 挂机选怪;
    forms::Label Label17;
    forms::Label Label15;
    forms::PictureBox 下移;
    forms::PictureBox 上移;
    forms::PictureBox 全选;
    forms::PictureBox 反选;
    forms::PictureBox 导入设置;
    forms::PictureBox 保存设置;
    forms::PictureBox close;
    forms::Frame Frame8;
    forms::CheckBox 夜战王城C;
    forms::CheckBox 重装使者C;
    forms::CheckBox 寻龙诀C;
    forms::CheckBox 怪物攻城C;
    forms::CheckBox 行会活动C;
    forms::CheckBox 星空神殿C;
    forms::Frame Frame1;
    forms::CheckBox 自动升级技能C;
    forms::CheckBox 自动使用物品C;
    forms::CheckBox 凌晨重启任务C;
    listview::ListView LVRenWu;

    // The address strip.
    forms::PictureBox UrlBox;
    forms::CommandButton Command6;
    forms::CommandButton Command5;
    forms::CommandButton Command4;
    forms::CommandButton 进入平台;
    forms::TextBox U_TxTURL;
    forms::Label Label6;

    forms::Timer Timer1;

    // The title bar.
    forms::PictureBox 标题栏框;
    forms::PictureBox 最大化按钮;
    forms::CommandButton Command1;
    forms::CommandButton Command2;
    forms::CommandButton Command3;
    forms::PictureBox 最小化按钮;
    forms::PictureBox 关闭按钮1;
    forms::PictureBox 恢复按钮;
    forms::PictureBox But客服;
    forms::PictureBox But充值;
    forms::PictureBox But官网;
    forms::PictureBox 官网图标;
    forms::Label 标题;

    // The content area with the game browser, and the statistics browser behind it.
    forms::PictureBox 内容框;
    forms::PictureBox 网页内框;
    web::WebBrowser WebBrowser1;
    web::WebBrowser WebBrowser2;

private:
    void on_load() override;
    void Form_Load();
    void connect_events();
    void connect_IE_events();
    void set_appearance();

    void InitLists();

    // The timer of the innermost Pause that runs; empty when none does.
    std::shared_ptr<MyTimer> WaitTimer;
};

// The program's one window object, created on first use. It lives until the program ends, and
// the program ends with it, so it is never destroyed.
GameBox& game_box();

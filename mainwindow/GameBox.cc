/*
 * Builds the program's window and routes its events to the handler methods. The constructor
 * creates the controls inside their containers, gives them colours, pictures and accessible names,
 * and connects their events last. The old-style events of the game browser wait until Form_Load
 * has set IE, which on_load starts. Code elsewhere reaches the window through game_box(), and
 * Pause lets a handler wait while events go on being processed, so handlers can run inside one
 * another.
 */
#include "mainwindow/GameBox.h"

#include "platform/forms/App.h"

#include <utility>

using forms::DesignRect;
using forms::RGB;
using forms::ScaleUnit;

namespace {

// Sets the scale inside a picture box, not the unit of the design rectangles. 设置窗口 is 11700 wide
// and its child close starts at 11280, so both are in twips, although code that later moves
// children of such a box, as 调整大小 does, works in pixels at 15 twips each.
constexpr ScaleUnit Pixels = ScaleUnit::Pixels;

// The headings of the panel: 宋体 9 pt bold in dark red.
const forms::Font HeadingFont{"宋体", 9, 700};
constexpr forms::Color HeadingColor = RGB(128, 0, 0);

}  // namespace

// Members are initialised in the order the header declares them, whatever the order here, and a
// child takes a reference to its container, so the container must be declared first. The header's
// order is also the stacking order. Many positions here are provisional: Form_Load sets the window
// to 17985 by 11955 and 调整大小 then places the main regions, for instance cutting 标题栏框 from 645 to
// 390 high.
GameBox::GameBox()
    : Form(19305, 10080),
      设置窗口(*this, "设置窗口", DesignRect{0, 1080, 11700, 6750}, 23, Pixels),
      Check1(设置窗口, "Check1", DesignRect{4920, 840, 1455, 255}, 24, "BOSS之家"),
      Frame2(设置窗口, "Frame2", DesignRect{6720, 840, 1800, 4815}, 49, ""),
      Check2(Frame2, "Check2", DesignRect{120, 0, 1455, 255}, 50, "野外BOSS"),
      LVKFBOSS(Frame2, "LVKFBOSS", DesignRect{75, 360, 1635, 4305}, 51),
      Frame7(设置窗口, "Frame7", DesignRect{4800, 840, 1800, 4815}, 47, ""),
      LVSJBOSS(Frame7, "LVSJBOSS", DesignRect{75, 360, 1635, 4305}, 48),
      Frame10(设置窗口, "Frame10", DesignRect{8640, 840, 2655, 1215}, 42, "任务完成"),
      任务完成(Frame10, "任务完成", DesignRect{960, 240, 1575, 300}, 44, {"提示", "挂机"}),
      挂机选怪(Frame10, "挂机选怪", DesignRect{960, 690, 1575, 300}, 43,
               {"龙骨潭", "蜘蛛洞", "灵芝洞", "烈焰禁地", "圣域遗址", "机关神塚", "木泉幽道", "仙灵洞天", "竹海遗迹",
                "熔岩之地", "寒霜之地", "天间幽径"}),
      Label17(Frame10, "Label17", DesignRect{120, 315, 975, 255}, 46, "选    项："),
      Label15(Frame10, "Label15", DesignRect{120, 720, 975, 255}, 45, "挂机选怪："),
      下移(设置窗口, "下移", DesignRect{2160, 5385, 540, 270}, 41, Pixels),
      上移(设置窗口, "上移", DesignRect{1560, 5385, 555, 270}, 40, Pixels),
      全选(设置窗口, "全选", DesignRect{360, 5385, 555, 270}, 39, Pixels),
      反选(设置窗口, "反选", DesignRect{960, 5385, 540, 270}, 38, Pixels),
      导入设置(设置窗口, "导入设置", DesignRect{6240, 5880, 1410, 405}, 37, Pixels),
      保存设置(设置窗口, "保存设置", DesignRect{4080, 5880, 1410, 405}, 36, Pixels),
      close(设置窗口, "close", DesignRect{11280, 75, 285, 285}, 35, Pixels),
      Frame8(设置窗口, "Frame8", DesignRect{2880, 840, 1815, 4815}, 29, "日常活动任务"),
      夜战王城C(Frame8, "夜战王城C", DesignRect{240, 1320, 1215, 255}, 54, "夜战王城"),
      重装使者C(Frame8, "重装使者C", DesignRect{240, 1560, 1215, 255}, 34, "重装使者"),
      寻龙诀C(Frame8, "寻龙诀C", DesignRect{240, 1080, 1215, 255}, 33, "寻龙诀"),
      怪物攻城C(Frame8, "怪物攻城C", DesignRect{240, 840, 1215, 255}, 32, "怪物攻城"),
      行会活动C(Frame8, "行会活动C", DesignRect{240, 600, 1215, 255}, 31, "行会活动"),
      星空神殿C(Frame8, "星空神殿C", DesignRect{240, 360, 1215, 255}, 30, "星空神殿"),
      Frame1(设置窗口, "Frame1", DesignRect{8640, 2160, 2655, 3495}, 25, "其他设置"),
      自动升级技能C(Frame1, "自动升级技能C", DesignRect{120, 480, 1695, 255}, 28, "自动升级技能"),
      自动使用物品C(Frame1, "自动使用物品C", DesignRect{120, 720, 1695, 255}, 27, "自动使用物品"),
      凌晨重启任务C(Frame1, "凌晨重启任务C", DesignRect{120, 240, 1575, 255}, 26, "凌晨重启任务"),
      LVRenWu(设置窗口, "LVRenWu", DesignRect{300, 915, 2475, 4425}, 52),
      UrlBox(*this, "UrlBox", DesignRect{0, 840, 17550, 420}, 16, Pixels),
      Command6(UrlBox, "Command6", DesignRect{16560, 45, 975, 300}, 53, "启动挂机"),
      Command5(UrlBox, "Command5", DesignRect{15480, 45, 975, 300}, 21, "挂机设置"),
      Command4(UrlBox, "Command4", DesignRect{14400, 45, 975, 300}, 20, "刷新游戏"),
      进入平台(UrlBox, "进入平台", DesignRect{13320, 45, 975, 300}, 18, "进入平台"),
      U_TxTURL(UrlBox, "U_TxTURL", DesignRect{1680, 60, 11535, 300}, 17),
      Label6(UrlBox, "Label6", DesignRect{360, 90, 1335, 240}, 19, "输入游戏网址："),
      Timer1(100),
      标题栏框(*this, "标题栏框", DesignRect{0, 0, 16140, 645}, 3, Pixels),
      最大化按钮(标题栏框, "最大化按钮", DesignRect{14280, 120, 555, 315}, 8, Pixels),
      Command1(标题栏框, "Command1", DesignRect{1200, 240, 735, 375}, 14, "Command1"),
      Command2(标题栏框, "Command2", DesignRect{2160, 240, 495, 375}, 13, "Command2"),
      Command3(标题栏框, "Command3", DesignRect{3000, 240, 615, 375}, 12, "Command3"),
      最小化按钮(标题栏框, "最小化按钮", DesignRect{13560, 120, 555, 315}, 11, Pixels),
      关闭按钮1(标题栏框, "关闭按钮1", DesignRect{14640, 120, 570, 315}, 10, Pixels),
      恢复按钮(标题栏框, "恢复按钮", DesignRect{14400, 120, 555, 315}, 9, Pixels),
      But客服(标题栏框, "But客服", DesignRect{5565, 840, 2445, 660}, 7, Pixels),
      But充值(标题栏框, "But充值", DesignRect{2925, 840, 2445, 660}, 6, Pixels),
      But官网(标题栏框, "But官网", DesignRect{300, 840, 2445, 660}, 5, Pixels),
      官网图标(标题栏框, "官网图标", DesignRect{45, 45, 300, 300}, 4, Pixels),
      标题(标题栏框, "标题", DesignRect{600, 105, 1440, 180}, 15, "Varnok", forms::AutoSize::On),
      内容框(*this, "内容框", DesignRect{2400, 2520, 8460, 5160}, 0, Pixels),
      网页内框(内容框, "网页内框", DesignRect{480, 240, 7260, 3390}, 1, Pixels),
      WebBrowser1(网页内框, "WebBrowser1", DesignRect{1200, 360, 7650, 3450}, 2),
      WebBrowser2(*this, "WebBrowser2", DesignRect{2280, 8160, 495, 855}, 22)
{
    // Handlers are connected last, so nothing changed while the window is being built can reach
    // one of them, such as Form_Resize, too early.
    set_appearance();
    finish_creation();
    connect_events();
}

// Members are destroyed in reverse order of declaration, so a child control goes before the
// container it refers to.
GameBox::~GameBox() = default;

void GameBox::set_appearance()
{
    // Set before the accessible name of 官网图标 below, which reads it back.
    Caption("Varnok");
    // This grey and the one of 标题栏框 below last until 调整大小 first runs, which sets both to 66, 68,
    // 73. A colour changed here alone would be lost at load.
    BackColor(RGB(128, 128, 128));
    Icon({"/varnok/icons/varnok-48.png", "/varnok/icons/varnok-32.png", "/varnok/icons/varnok-16.png"});

    设置窗口.Picture("/varnok/pictures/settings-panel.jpg");
    // The panel is stacked in front of everything else and would cover much of the game page if it
    // started visible.
    设置窗口.Visible(false);
    // These two boxes serve as the titles of Frame7 and Frame2, whose own captions are empty.
    // Check2 is a child of Frame2 at 120, 0, but Check1 belongs to the panel and lies over Frame7:
    // 4920 is 4800 plus the same 120. It must therefore stay declared before Frame7 to be stacked
    // in front of it.
    for (forms::CheckBox* heading : {&Check1, &Check2}) {
        heading->SetFont(HeadingFont);
        heading->ForeColor(HeadingColor);
    }
    for (forms::Frame* frame : {&Frame1, &Frame2, &Frame7, &Frame8, &Frame10})
        frame->CaptionStyle(HeadingFont, HeadingColor);
    close.ToolTipText("关闭");

    UrlBox.BackColor(RGB(128, 128, 128));
    Label6.ForeColor(RGB(255, 255, 255));
    标题栏框.BackColor(RGB(64, 64, 64));
    标题.ForeColor(RGB(255, 255, 0));
    for (forms::CommandButton* hidden : {&Command1, &Command2, &Command3})
        hidden->Visible(false);
    官网图标.Picture("/varnok/pictures/site-icon.ico");
    内容框.BackColor(RGB(255, 192, 128));
    网页内框.BackColor(RGB(255, 0, 0));

    // Each image button with its picture and the name a screen reader says for it.
    struct ImageButton {
        // Points at a member of the window and owns nothing; the table is gone when the function
        // returns.
        forms::PictureBox* button;
        const char* picture;
        const char* name;
    };
    // A new image button needs a row here and its Click in connect_events. 最大化按钮 and 恢复按钮 share
    // one place: 调整大小 ends both at the left edge of 关闭按钮1.
    const ImageButton image_buttons[] = {
        {&close, "/varnok/pictures/panel-close.bmp", "关闭"},
        {&全选, "/varnok/pictures/check-all.jpg", "全选"},
        {&反选, "/varnok/pictures/invert.jpg", "反选"},
        {&上移, "/varnok/pictures/move-up.jpg", "上移"},
        {&下移, "/varnok/pictures/move-down.jpg", "下移"},
        {&保存设置, "/varnok/pictures/save-settings.jpg", "保存设置"},
        {&导入设置, "/varnok/pictures/import-settings.jpg", "导入设置"},
        {&最小化按钮, "/varnok/pictures/minimize.jpg", "最小化"},
        {&最大化按钮, "/varnok/pictures/maximize.jpg", "最大化"},
        {&恢复按钮, "/varnok/pictures/restore.jpg", "还原"},
        {&关闭按钮1, "/varnok/pictures/close-window.jpg", "关闭"},
        {&But客服, "/varnok/pictures/customer-service.jpg", "客服"},
        {&But充值, "/varnok/pictures/top-up.jpg", "充值"},
        {&But官网, "/varnok/pictures/official-site.jpg", "官网"},
    };
    for (const auto& [button, picture, name] : image_buttons) {
        button->Picture(picture);
        button->MousePointer(forms::MousePointerValue::Button);
        // A picture box has no text to announce, so the role and name have to be given explicitly.
        button->Accessible(forms::AccessibleRole::PushButton, name);
    }
    官网图标.Accessible(forms::AccessibleRole::Icon, Caption());
    // The text box has no caption of its own, so it takes its name from the label beside it.
    U_TxTURL.LabelledBy(Label6);
}

// Every control event the window handles is connected here.
void GameBox::connect_events()
{
    // The lambdas hold a bare this, which works because the controls are members of the same
    // object; the window must stay at one address once they are set.
    Command5.Click = [this] { Command5_Click(); };
    close.Click = [this] { close_Click(); };
    Command6.Click = [this] { Command6_Click(); };
    全选.Click = [this] { 全选_Click(); };
    反选.Click = [this] { 反选_Click(); };
    上移.Click = [this] { 上移_Click(); };
    下移.Click = [this] { 下移_Click(); };
    标题栏框.MouseDown = [this](int button, int shift, double x, double y) { 标题栏框_MouseDown(button, shift, x, y); };
    标题栏框.DblClick = [this] { 标题栏框_DblClick(); };
    最大化按钮.Click = [this] { 最大化按钮_Click(); };
    恢复按钮.Click = [this] { 恢复按钮_Click(); };
    最小化按钮.Click = [this] { 最小化按钮_Click(); };
    关闭按钮1.Click = [this] { 关闭按钮1_Click(); };
    // The handler switches Timer1 off while the pointer is at rest and has it switched on again at
    // the next event.
    Timer1.TimerEvent = [this] { Timer1_Timer(); };
    // This is the form's own event, for presses on surface that no control covers. 调整大小 leaves
    // such a margin: 内容框 starts at 30 twips and is 60 narrower than the window, so 30 twips, or 2
    // pixels, stay bare on either side.
    MouseDown = [this](int button, int shift, double x, double y) { Form_MouseDown(button, shift, x, y); };
    Resize = [this] { Form_Resize(); };
    WebBrowser1.DownloadBegin = [this] { WebBrowser1_DownloadBegin(); };
    WebBrowser1.DownloadComplete = [this] { WebBrowser1_DownloadComplete(); };
    WebBrowser2.DownloadBegin = [this] { WebBrowser2_DownloadBegin(); };
    WebBrowser2.DownloadComplete = [this] { WebBrowser2_DownloadComplete(); };
    // cancel must stay a reference through the lambda, as must key_code and handled below; with a
    // copy, the handler's answer would not get back to the caller.
    WebBrowser1.NewWindow2 = [this](bool& cancel) { WebBrowser1_NewWindow2(cancel); };
    WebBrowser1.NavigateComplete2 = [this](const std::string& url) { WebBrowser1_NavigateComplete2(url); };
    WebBrowser2.NavigateComplete2 = [this](const std::string& url) { WebBrowser2_NavigateComplete2(url); };
    WebBrowser1.NewDocument = [this](const std::string& url) { WebBrowser1_NewDocument(url); };
    WebBrowser2.NewDocument = [this](const std::string& url) { WebBrowser2_NewDocument(url); };
    Command4.Click = [this] { Command4_Click(); };
    进入平台.Click = [this] { 进入平台_Click(); };
    KeyDown = [this](int& key_code, int shift) { Form_KeyDown(key_code, shift); };
    WebBrowser1.MouseWheel = [this](int delta, int shift, bool& handled) { WebBrowser1_MouseWheel(delta, shift, handled); };
}

// The old-style events of the browser object that IE holds; connected when the load attaches IE.
void GameBox::connect_IE_events()
{
    // IE must already be set, since it is dereferenced here. Form_Load does both before the first
    // Navigate, so the first page's new windows are already routed.
    IE->NewWindow = [this](const std::string& url, long flags, const std::string& target_frame_name,
                           const std::string& post_data, const std::string& headers, bool& processed) {
        IE_NewWindow(url, flags, target_frame_name, post_data, headers, processed);
    };
}

GameBox& game_box()
{
    // The initialiser runs once, on the first call, and later calls return the same window. The
    // constructor and what it calls must not call game_box(), because entering this initialisation
    // again while it runs is undefined behaviour.
    static GameBox* const window = new GameBox;
    return *window;
}

// Form_Load waits in Pause(2000) before it sets IE, so a handler that runs during that wait still
// finds IE null.
void GameBox::on_load() { Form_Load(); }

// A Pause from the event processing of another one's wait takes WaitTimer over and gives it back
// to the outer wait when it returns, also when its wait failed.
void GameBox::Pause(std::int32_t milliseconds)
{
    // The local pointer keeps this timer alive until its own Wait has returned, whatever happens
    // to WaitTimer meanwhile.
    const auto timer = std::make_shared<MyTimer>();
    // If Pause(500) starts inside Pause(2000), outer holds the 2000 ms timer and WaitTimer the 500
    // ms one. The inner return puts the first back, and the outer return leaves WaitTimer empty
    // again.
    std::shared_ptr<MyTimer> outer = std::exchange(WaitTimer, timer);
    try {
        timer->Wait(milliseconds);
    } catch (...) {
        // Restored before the rethrow, or WaitTimer would go on naming a wait that has ended.
        WaitTimer = std::move(outer);
        throw;
    }
    WaitTimer = std::move(outer);
}

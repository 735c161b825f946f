#include "mainwindow/GameBox.h"

#include "platform/forms/KeyCodeConstants.h"

#include <algorithm>
#include <array>

namespace {

// The zoom factors of the game page, as browsers step them; 1 is the page's own size.
constexpr std::array ZoomSteps{0.5, 0.67, 0.8, 0.9, 1.0, 1.1, 1.25, 1.5, 1.75, 2.0, 2.5, 3.0};

// The next step from the factor, up (direction 1) or down (-1); the last step stays.
double next_zoom(double factor, int direction)
{
    constexpr double Tolerance = 0.001;
    if (direction > 0) {
        const auto step = std::find_if(ZoomSteps.begin(), ZoomSteps.end(), [&](double s) { return s > factor + Tolerance; });
        return step == ZoomSteps.end() ? ZoomSteps.back() : *step;
    }
    const auto step = std::find_if(ZoomSteps.rbegin(), ZoomSteps.rend(), [&](double s) { return s < factor - Tolerance; });
    return step == ZoomSteps.rend() ? ZoomSteps.front() : *step;
}

}  // namespace

// A key the window takes is kept from the control with the focus, the game page included; every
// other key goes on to it.
void GameBox::Form_KeyDown(int& KeyCode, int Shift)
{
    const bool ctrl = (Shift & forms::vbCtrlMask) != 0;
    if (KeyCode == forms::vbKeyF5 && Shift == 0) {
        Command4_Click();
    } else if (ctrl && (KeyCode == forms::vbKeyOemPlus || KeyCode == forms::vbKeyAdd)) {
        WebBrowser1.Zoom(next_zoom(WebBrowser1.Zoom(), 1));
    } else if (ctrl && (KeyCode == forms::vbKeyOemMinus || KeyCode == forms::vbKeySubtract)) {
        WebBrowser1.Zoom(next_zoom(WebBrowser1.Zoom(), -1));
    } else if (ctrl && (KeyCode == forms::vbKey0 || KeyCode == forms::vbKeyNumpad0)) {
        WebBrowser1.Zoom(1.0);
    } else if (KeyCode == forms::vbKeyF11 && Shift == 0) {
        FullScreen(!FullScreen());
        调整大小();
    } else if (KeyCode == forms::vbKeyEscape && Shift == 0 && FullScreen()) {
        FullScreen(false);
        调整大小();
    } else {
        return;
    }
    KeyCode = 0;
}

void GameBox::WebBrowser1_MouseWheel(int Delta, int Shift, bool& Handled)
{
    if ((Shift & forms::vbCtrlMask) == 0)
        return;
    WebBrowser1.Zoom(next_zoom(WebBrowser1.Zoom(), Delta > 0 ? 1 : -1));
    Handled = true;
}

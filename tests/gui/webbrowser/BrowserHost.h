#pragma once
#include "platform/forms/Form.h"
#include "platform/webbrowser/WebBrowser.h"

#include <chrono>
#include <functional>

namespace webbrowser_testing {

// Runs the GUI thread's events until the condition holds or the deadline passes. A short timer
// keeps the loop turning, so conditions on other processes (a file) are seen too.
bool run_until(const std::function<bool()>& condition,
               std::chrono::milliseconds deadline = std::chrono::milliseconds(10000));

// A window holding one browser control that fills it.
class BrowserHost : public forms::Form {
public:
    BrowserHost() : forms::Form(9000, 6000) { Show(); }
    web::WebBrowser browser{*this, "WebBrowser1", {0, 0, 9000, 6000}, 0};
};

}  // namespace webbrowser_testing

/*
 * Translates style and answer between the public enums and the shared message dialog, and returns
 * once the dialog has been answered.
 */
#include "platform/forms/MsgBox.h"

#include "platform/forms/App.h"
#include "platform/forms/detail/MessageDialog.h"

namespace forms {

MsgBoxResult MsgBox(const std::string& prompt, MsgBoxStyle buttons, const std::string& title)
{
    const std::string& caption = title.empty() ? App::Title() : title;
    // A style other than YesNo gets the single OK button.
    const auto kind = buttons == MsgBoxStyle::YesNo ? detail::DialogButtons::YesNo : detail::DialogButtons::Ok;
    switch (detail::run_message_dialog(nullptr, prompt, caption, kind)) {
    case detail::DialogAnswer::Yes: return MsgBoxResult::Yes;
    case detail::DialogAnswer::No: return MsgBoxResult::No;
    case detail::DialogAnswer::Ok: break;
    }
    return MsgBoxResult::OK;
}

}  // namespace forms

/*
 * Carries a Win32-style message box call over to the program's own dialog and turns the answer
 * back into a button code.
 */
#include "platform/win32/MessageBox.h"

#include "platform/forms/App.h"
#include "platform/forms/Form.h"
#include "platform/forms/detail/MessageDialog.h"

namespace win32 {

int MessageBoxA(HWND owner, const char* text, const char* caption, UINT type)
{
    using forms::detail::DialogAnswer;
    forms::Form* form = forms::Form::from_handle(owner);
    Gtk::Window* parent = form ? &form->window() : nullptr;
    const std::string title = caption ? caption : forms::App::Title();
    // Only the low four bits choose the buttons: 0x24 leaves 4, which gives Yes and No, while
    // other values give OK alone.
    const auto buttons = (type & 0xF) == MB_YESNO ? forms::detail::DialogButtons::YesNo : forms::detail::DialogButtons::Ok;
    switch (forms::detail::run_message_dialog(parent, text ? text : "", title, buttons)) {
    case DialogAnswer::Yes: return IDYES;
    case DialogAnswer::No: return IDNO;
    case DialogAnswer::Ok: break;
    }
    return IDOK;
}

}  // namespace win32

#include "platform/forms/detail/MessageDialog.h"

#include <gtkmm/messagedialog.h>

namespace forms::detail {

DialogAnswer run_message_dialog(Gtk::Window* owner, const std::string& text, const std::string& caption,
                                DialogButtons buttons)
{
    Gtk::MessageDialog dialog(text, false, Gtk::MESSAGE_OTHER, Gtk::BUTTONS_NONE, true);
    dialog.set_title(caption);
    dialog.set_position(owner ? Gtk::WIN_POS_CENTER_ON_PARENT : Gtk::WIN_POS_CENTER);
    if (owner)
        dialog.set_transient_for(*owner);
    if (buttons == DialogButtons::Ok) {
        dialog.add_button("确定", Gtk::RESPONSE_OK);
        dialog.set_default_response(Gtk::RESPONSE_OK);
        dialog.run();
        return DialogAnswer::Ok;
    }
    dialog.add_button("是(_Y)", Gtk::RESPONSE_YES);
    dialog.add_button("否(_N)", Gtk::RESPONSE_NO);
    dialog.set_default_response(Gtk::RESPONSE_YES);
    dialog.set_deletable(false);
    if (auto* yes = dialog.get_widget_for_response(Gtk::RESPONSE_YES))
        yes->grab_focus();
    while (true) {
        const int response = dialog.run();
        if (response == Gtk::RESPONSE_YES)
            return DialogAnswer::Yes;
        if (response == Gtk::RESPONSE_NO)
            return DialogAnswer::No;
        // Escape or the close command: the question stays until it is answered.
    }
}

}  // namespace forms::detail

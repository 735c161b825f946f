#include "platform/forms/detail/MessageDialog.h"

#include <gdkmm/window.h>
#include <gtkmm/label.h>
#include <gtkmm/messagedialog.h>

namespace forms::detail {

namespace {

// A message box's text reads in the normal weight and size: the toolkit draws a message
// dialog's text as a heading.
void plain_text(Gtk::MessageDialog& dialog)
{
    for (Gtk::Widget* child : dialog.get_message_area()->get_children())
        if (auto* label = dynamic_cast<Gtk::Label*>(child)) {
            label->get_style_context()->remove_class("title");
            Pango::AttrList none;
            label->set_attributes(none);
        }
}

// Y and N answer a question as its buttons' Alt+Y and Alt+N do.
bool answer_by_letter(Gtk::Dialog& dialog, GdkEventKey* event)
{
    if (event->state & (GDK_CONTROL_MASK | GDK_MOD1_MASK))
        return false;
    switch (gdk_keyval_to_lower(event->keyval)) {
    case GDK_KEY_y: dialog.response(Gtk::RESPONSE_YES); return true;
    case GDK_KEY_n: dialog.response(Gtk::RESPONSE_NO); return true;
    default: return false;
    }
}

}  // namespace

DialogAnswer run_message_dialog(Gtk::Window* owner, const std::string& text, const std::string& caption,
                                DialogButtons buttons)
{
    Gtk::MessageDialog dialog(text, false, Gtk::MESSAGE_OTHER, Gtk::BUTTONS_NONE, true);
    dialog.set_title(caption);
    dialog.set_position(owner ? Gtk::WIN_POS_CENTER_ON_PARENT : Gtk::WIN_POS_CENTER);
    if (owner)
        dialog.set_transient_for(*owner);
    plain_text(dialog);
    // A message box has no size of its own to change, and the window manager offers only to move
    // it: no minimise or maximise.
    dialog.set_resizable(false);
    dialog.signal_realize().connect([&dialog] {
        auto native = dialog.get_window();
        native->set_functions(Gdk::FUNC_MOVE);
        native->set_decorations(Gdk::DECOR_BORDER | Gdk::DECOR_TITLE | Gdk::DECOR_MENU);
    }, true);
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
    dialog.signal_key_press_event().connect([&dialog](GdkEventKey* event) { return answer_by_letter(dialog, event); },
                                            false);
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

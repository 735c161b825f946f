#pragma once
#include <string>

namespace Gtk { class Window; }

namespace forms::detail {

enum class DialogButtons { Ok, YesNo };
enum class DialogAnswer { Ok, Yes, No };

// A modal message box without an icon. With Yes and No, Yes is the default and only the two
// buttons end it: Escape and the window's close command do nothing.
DialogAnswer run_message_dialog(Gtk::Window* owner, const std::string& text, const std::string& caption,
                                DialogButtons buttons);

}  // namespace forms::detail

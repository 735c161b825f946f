#pragma once

class GameBox;
namespace Gtk { class Label; class Widget; }

namespace desktop_testing {

// The program's window, shown and laid out at its start size.
GameBox& shown_window();
// The first text label inside the widget, itself included; null when it has none.
Gtk::Label* label_inside(Gtk::Widget& widget);

}  // namespace desktop_testing

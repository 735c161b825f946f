/*
 * Gets the shared game window on screen for tests and finds the label nested in a widget.
 */
#include "tests/gui/desktop/DesktopTesting.h"

#include "mainwindow/GameBox.h"
#include "tests/gui/GuiTesting.h"

#include <gtkmm/container.h>
#include <gtkmm/label.h>
#include <gtkmm/window.h>

namespace desktop_testing {

GameBox& shown_window()
{
    GameBox& box = game_box();
    if (!box.Loaded())
        box.Show();
    // Mapping and size allocation happen as the event loop turns, not inside Show.
    gui_testing::run_until([&] {
        return box.window().get_mapped() && gui_testing::allocation_of(box.标题栏框.widget()).width > 0;
    });
    return box;
}

Gtk::Label* label_inside(Gtk::Widget& widget)
{
    if (auto* label = dynamic_cast<Gtk::Label*>(&widget))
        return label;
    auto* container = dynamic_cast<Gtk::Container*>(&widget);
    if (!container)
        return nullptr;
    // Depth first: a label nested in an earlier child wins over a later direct child.
    for (Gtk::Widget* child : container->get_children())
        if (Gtk::Label* found = label_inside(*child))
            return found;
    return nullptr;
}

}  // namespace desktop_testing

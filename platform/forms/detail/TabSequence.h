#pragma once
#include <gtk/gtk.h>

namespace forms {
class Container;
}

namespace forms::detail {

// The keyboard's Tab order of a window: one sequence by TabIndex over the controls of all its
// containers. A stop is a control that can take the focus now: shown inside shown containers,
// enabled, and seen on screen at least in part.
class TabSequence {
public:
    explicit TabSequence(Container& window) : m_window(window) {}

    // Moves the focus to the next stop after the control that holds it (GTK_DIR_TAB_FORWARD) or
    // the one before it (GTK_DIR_TAB_BACKWARD), going round at the ends; true when a control took
    // the focus.
    bool move_focus(GtkWidget* focus, GtkDirectionType direction) const;

private:
    Container& m_window;
};

}  // namespace forms::detail

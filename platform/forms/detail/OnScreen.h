#pragma once
#include <gtk/gtk.h>

namespace forms::detail {

// Whether any part of the widget can be seen in its window: it is shown, lies at least partly
// inside every container around it, and no sibling stacked in front covers it whole at any level.
bool on_screen(GtkWidget* widget);

}  // namespace forms::detail

#include "platform/forms/detail/TabSequence.h"

#include "platform/forms/Container.h"
#include "platform/forms/Control.h"
#include "platform/forms/detail/OnScreen.h"

#include <gtkmm/widget.h>

#include <algorithm>
#include <vector>

namespace forms::detail {

namespace {

GtkWidget* widget_of(const Control* control) { return GTK_WIDGET(control->widget().gobj()); }

void collect(const Container& container, std::vector<const Control*>& controls)
{
    for (const Control* child : container.children()) {
        controls.push_back(child);
        if (auto* inner = dynamic_cast<const Container*>(child))
            collect(*inner, controls);
    }
}

// The widget or one of the toolkit's own parts inside it takes the focus. The controls inside a
// container are stops of their own, so a container counts only by itself.
bool takes_focus(GtkWidget* widget, bool container_control)
{
    if (gtk_widget_get_can_focus(widget))
        return true;
    if (container_control || !GTK_IS_CONTAINER(widget))
        return false;
    bool found = false;
    gtk_container_forall(GTK_CONTAINER(widget), [](GtkWidget* part, gpointer result) {
        *static_cast<bool*>(result) = *static_cast<bool*>(result) || takes_focus(part, false);
    }, &found);
    return found;
}

bool is_stop(const Control* control)
{
    GtkWidget* widget = widget_of(control);
    return gtk_widget_is_visible(widget) && gtk_widget_is_sensitive(widget) &&
           takes_focus(widget, dynamic_cast<const Container*>(control) != nullptr) && on_screen(widget);
}

// The innermost control whose widget holds the focus or contains it; -1 when none does.
int holder_of(const std::vector<const Control*>& controls, GtkWidget* focus)
{
    int holder = -1;
    for (int index = 0; focus && index < static_cast<int>(controls.size()); ++index) {
        GtkWidget* widget = widget_of(controls[index]);
        const bool holds = focus == widget || gtk_widget_is_ancestor(focus, widget);
        if (holds && (holder < 0 || gtk_widget_is_ancestor(widget, widget_of(controls[holder]))))
            holder = index;
    }
    return holder;
}

}  // namespace

bool TabSequence::move_focus(GtkWidget* focus, GtkDirectionType direction) const
{
    std::vector<const Control*> controls;
    collect(m_window, controls);
    std::stable_sort(controls.begin(), controls.end(),
                     [](const Control* a, const Control* b) { return a->TabIndex() < b->TabIndex(); });
    const int count = static_cast<int>(controls.size());
    if (count == 0)
        return false;
    const int step = direction == GTK_DIR_TAB_BACKWARD ? -1 : 1;
    int index = holder_of(controls, focus);
    if (index < 0)
        index = step > 0 ? count - 1 : 0;
    for (int tried = 0; tried < count; ++tried) {
        index = (index + step + count) % count;
        const Control* candidate = controls[index];
        if (!is_stop(candidate))
            continue;
        GtkWidget* widget = widget_of(candidate);
        // Back at the control that holds the focus: it is the only stop.
        if (focus && (focus == widget || gtk_widget_is_ancestor(focus, widget)))
            return true;
        if (gtk_widget_child_focus(widget, direction))
            return true;
    }
    return false;
}

}  // namespace forms::detail

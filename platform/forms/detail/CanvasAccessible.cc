/*
 * Registers an accessible type derived from the toolkit's container accessible and overrides its
 * state set and action interface. Both start from the accessible's widget: the state set checks it
 * with on_screen(), the actions look up its Canvas and the accessible_click stored there. A click
 * request is only queued; the handler runs later from the main loop.
 */
#include "platform/forms/detail/CanvasAccessible.h"

#include "platform/forms/detail/Canvas.h"
#include "platform/forms/detail/OnScreen.h"

#include <gtk/gtk-a11y.h>

namespace forms::detail {

namespace {

struct CanvasAccessible {
    GtkContainerAccessible parent;
};

struct CanvasAccessibleClass {
    GtkContainerAccessibleClass parent_class;
};

void canvas_accessible_action_init(AtkActionIface* iface);

G_DEFINE_TYPE_WITH_CODE(CanvasAccessible, canvas_accessible, GTK_TYPE_CONTAINER_ACCESSIBLE,
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_ACTION, canvas_accessible_action_init))

Canvas* canvas_of(gpointer accessible)
{
    GtkWidget* widget = gtk_accessible_get_widget(GTK_ACCESSIBLE(accessible));
    // The widget is null once it has been destroyed while the accessible is still held; callers
    // then see no canvas.
    return widget ? dynamic_cast<Canvas*>(Glib::wrap(widget)) : nullptr;
}

AtkStateSet* canvas_accessible_ref_state_set(AtkObject* accessible)
{
    // The parent's call returns a reference that passes on to the caller, so it is not released
    // here.
    AtkStateSet* states = ATK_OBJECT_CLASS(canvas_accessible_parent_class)->ref_state_set(accessible);
    GtkWidget* widget = gtk_accessible_get_widget(GTK_ACCESSIBLE(accessible));
    if (widget && !on_screen(widget))
        atk_state_set_remove_state(states, ATK_STATE_SHOWING);
    return states;
}

void canvas_accessible_class_init(CanvasAccessibleClass* type_class)
{
    ATK_OBJECT_CLASS(type_class)->ref_state_set = canvas_accessible_ref_state_set;
}

void canvas_accessible_init(CanvasAccessible*) {}

gint canvas_accessible_get_n_actions(AtkAction* action)
{
    const Canvas* canvas = canvas_of(action);
    return canvas && canvas->accessible_click ? 1 : 0;
}

const gchar* canvas_accessible_get_name(AtkAction*, gint index) { return index == 0 ? "click" : nullptr; }

// The click runs from the event loop once the request has been answered, as a pressed button's
// would: its handler may open a modal loop of its own.
gboolean canvas_accessible_do_action(AtkAction* action, gint index)
{
    GtkWidget* widget = gtk_accessible_get_widget(GTK_ACCESSIBLE(action));
    // The action count is zero for a null widget, so it must be tested before the sensitivity.
    if (index != 0 || canvas_accessible_get_n_actions(action) == 0 || !gtk_widget_is_sensitive(widget))
        return FALSE;
    g_idle_add_full(G_PRIORITY_DEFAULT_IDLE, [](gpointer data) {
        // The reference given to the idle call keeps the widget alive until now, but
        // accessible_click may have been cleared meanwhile, so it is tested again.
        if (auto* canvas = dynamic_cast<Canvas*>(Glib::wrap(GTK_WIDGET(data))); canvas && canvas->accessible_click)
            canvas->accessible_click();
        return G_SOURCE_REMOVE;
    }, g_object_ref(widget), g_object_unref);
    return TRUE;
}

void canvas_accessible_action_init(AtkActionIface* iface)
{
    iface->get_n_actions = canvas_accessible_get_n_actions;
    iface->get_name = canvas_accessible_get_name;
    iface->do_action = canvas_accessible_do_action;
}

}  // namespace

GType canvas_accessible_type() { return canvas_accessible_get_type(); }

}  // namespace forms::detail

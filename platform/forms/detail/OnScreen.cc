#include "platform/forms/detail/OnScreen.h"

namespace forms::detail {

namespace {

// The widget's allocation in the coordinates of its top-level window; empty when it has none.
GdkRectangle rect_in_window(GtkWidget* widget)
{
    GdkRectangle rect{0, 0, gtk_widget_get_allocated_width(widget), gtk_widget_get_allocated_height(widget)};
    GtkWidget* top = gtk_widget_get_toplevel(widget);
    if (widget != top && !gtk_widget_translate_coordinates(widget, top, 0, 0, &rect.x, &rect.y))
        rect.width = rect.height = 0;
    return rect;
}

bool contains(const GdkRectangle& outer, const GdkRectangle& inner)
{
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

// A visible child of the same container, stacked in front of the widget (the toolkit draws the
// children in their order, the last one on top), that covers the whole rectangle.
bool covered_by_sibling(GtkWidget* widget, const GdkRectangle& seen)
{
    GtkWidget* parent = gtk_widget_get_parent(widget);
    if (!GTK_IS_FIXED(parent))
        return false;
    GList* children = gtk_container_get_children(GTK_CONTAINER(parent));
    GList* self = g_list_find(children, widget);
    bool covered = false;
    for (GList* item = self ? self->next : nullptr; item && !covered; item = item->next) {
        GtkWidget* sibling = GTK_WIDGET(item->data);
        covered = gtk_widget_get_visible(sibling) && contains(rect_in_window(sibling), seen);
    }
    g_list_free(children);
    return covered;
}

}  // namespace

bool on_screen(GtkWidget* widget)
{
    if (!gtk_widget_is_drawable(widget))
        return false;
    GdkRectangle seen = rect_in_window(widget);
    for (GtkWidget* level = widget; level && !gtk_widget_is_toplevel(level); level = gtk_widget_get_parent(level)) {
        const GdkRectangle around = rect_in_window(gtk_widget_get_parent(level));
        if (!gdk_rectangle_intersect(&seen, &around, &seen) || covered_by_sibling(level, seen))
            return false;
    }
    return true;
}

}  // namespace forms::detail

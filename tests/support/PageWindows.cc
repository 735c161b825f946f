#include "tests/support/PageWindows.h"

#include <algorithm>
#include <cstring>

namespace test_support {

namespace {

void find_parts(GtkWidget* widget, gpointer data)
{
    auto& found = *static_cast<PageWindow*>(data);
    if (WEBKIT_IS_WEB_VIEW(widget))
        found.view = WEBKIT_WEB_VIEW(widget);
    else if (GTK_IS_ENTRY(widget))
        found.address = GTK_ENTRY(widget);
    else if (GTK_IS_LABEL(widget))
        found.security = GTK_LABEL(widget);
    else if (GTK_IS_BUTTON(widget) && gtk_button_get_label(GTK_BUTTON(widget)) &&
             std::strcmp(gtk_button_get_label(GTK_BUTTON(widget)), "在浏览器中打开") == 0)
        found.open_in_browser = GTK_BUTTON(widget);
    else if (GTK_IS_CONTAINER(widget))
        gtk_container_foreach(GTK_CONTAINER(widget), &find_parts, data);
}

}  // namespace

std::vector<PageWindow> page_windows()
{
    std::vector<PageWindow> windows;
    GList* toplevels = gtk_window_list_toplevels();
    for (GList* item = toplevels; item; item = item->next) {
        PageWindow found;
        gtk_container_foreach(GTK_CONTAINER(item->data), &find_parts, &found);
        if (found.open_in_browser && found.view && found.address && found.security) {
            found.window = GTK_WINDOW(item->data);
            windows.push_back(found);
        }
    }
    g_list_free(toplevels);
    return windows;
}

PageWindow page_window_at(const std::string& url)
{
    for (const PageWindow& window : page_windows())
        if (window.address_text() == url)
            return window;
    return {};
}

std::vector<std::string> page_window_addresses()
{
    std::vector<std::string> addresses;
    for (const PageWindow& window : page_windows())
        addresses.push_back(window.address_text());
    std::sort(addresses.begin(), addresses.end());
    return addresses;
}

void close_page_windows()
{
    for (const PageWindow& window : page_windows())
        gtk_widget_destroy(GTK_WIDGET(window.window));
}

}  // namespace test_support

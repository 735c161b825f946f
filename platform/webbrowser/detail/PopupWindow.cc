#include "platform/webbrowser/detail/PopupWindow.h"

#include "platform/webbrowser/detail/DesktopBrowser.h"

#include <gtk/gtk.h>

namespace web::detail {

namespace {

constexpr int StartWidth = 1024;
constexpr int StartHeight = 768;

std::size_t open_windows = 0;

// The parts of one window, freed with it.
struct PopupParts {
    GtkWidget* window;
    GtkWidget* security;
    GtkWidget* address;
    WebKitWebView* view;
};

std::string address_of(WebKitWebView* view)
{
    const char* uri = webkit_web_view_get_uri(view);
    return uri ? uri : "";
}

// Secure only for an https page whose certificate WebKit accepted without any complaint.
bool is_secure(WebKitWebView* view)
{
    GTlsCertificate* certificate = nullptr;
    GTlsCertificateFlags errors = G_TLS_CERTIFICATE_NO_FLAGS;
    return g_str_has_prefix(address_of(view).c_str(), "https://") &&
           webkit_web_view_get_tls_info(view, &certificate, &errors) && errors == G_TLS_CERTIFICATE_NO_FLAGS;
}

void show_state(PopupParts& parts)
{
    gtk_entry_set_text(GTK_ENTRY(parts.address), address_of(parts.view).c_str());
    gtk_label_set_text(GTK_LABEL(parts.security), is_secure(parts.view) ? SecureConnection : InsecureConnection);
}

void on_uri_changed(GObject*, GParamSpec*, gpointer parts) { show_state(*static_cast<PopupParts*>(parts)); }

void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer parts)
{
    if (event == WEBKIT_LOAD_COMMITTED)
        show_state(*static_cast<PopupParts*>(parts));
}

void on_title_changed(GObject*, GParamSpec*, gpointer data)
{
    auto& parts = *static_cast<PopupParts*>(data);
    const char* title = webkit_web_view_get_title(parts.view);
    gtk_window_set_title(GTK_WINDOW(parts.window), title && *title ? title : address_of(parts.view).c_str());
}

GtkWidget* on_create(WebKitWebView* view, WebKitNavigationAction* action, gpointer)
{
    const char* url = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    return GTK_WIDGET(open_popup_window(view, url ? url : ""));
}

// The keys go to the page, as in any browser window.
void on_ready_to_show(WebKitWebView*, gpointer data)
{
    auto& parts = *static_cast<PopupParts*>(data);
    gtk_widget_show_all(parts.window);
    gtk_widget_grab_focus(GTK_WIDGET(parts.view));
}

// The window carries the icon of the program's window it came from, on its frame and taskbar
// entry.
void take_icon_of(GtkWidget* window, WebKitWebView* related)
{
    GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(related));
    if (!GTK_IS_WINDOW(top))
        return;
    GList* icons = gtk_window_get_icon_list(GTK_WINDOW(top));
    gtk_window_set_icon_list(GTK_WINDOW(window), icons);
    g_list_free(icons);
}

// The page's own window.close().
void on_close(WebKitWebView*, gpointer parts) { gtk_widget_destroy(static_cast<PopupParts*>(parts)->window); }

void on_open_in_browser(GtkButton*, gpointer parts)
{
    open_in_desktop_browser(address_of(static_cast<PopupParts*>(parts)->view));
}

// The view goes with the window; it reports nothing more to the parts freed here.
void on_destroy(GtkWidget*, gpointer data)
{
    auto* parts = static_cast<PopupParts*>(data);
    g_signal_handlers_disconnect_by_data(parts->view, parts);
    delete parts;
    --open_windows;
}

}  // namespace

WebKitWebView* open_popup_window(WebKitWebView* related, const std::string& url)
{
    if (!is_web_address_with_host(url) || open_windows >= PopupWindowLimit)
        return nullptr;
    ++open_windows;
    auto* parts = new PopupParts{};
    parts->window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(parts->window), StartWidth, StartHeight);
    gtk_window_set_title(GTK_WINDOW(parts->window), url.c_str());
    take_icon_of(parts->window, related);
    // The related view gives the same web process and session, so the request goes out as the page
    // made it. WebKit gives the page its opener's scripts whatever the view is made with; the
    // control's own scripts act only in the control's own documents.
    WebKitSettings* settings = webkit_settings_new();
    parts->view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "related-view", related, "settings", settings, nullptr));
    g_object_unref(settings);

    parts->security = gtk_label_new(InsecureConnection);
    parts->address = gtk_entry_new();
    gtk_editable_set_editable(GTK_EDITABLE(parts->address), FALSE);
    gtk_entry_set_text(GTK_ENTRY(parts->address), url.c_str());
    GtkWidget* open_button = gtk_button_new_with_label(OpenInBrowser);
    GtkWidget* bar = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 6);
    gtk_container_set_border_width(GTK_CONTAINER(bar), 4);
    gtk_box_pack_start(GTK_BOX(bar), parts->security, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(bar), parts->address, TRUE, TRUE, 0);
    gtk_box_pack_start(GTK_BOX(bar), open_button, FALSE, FALSE, 0);
    GtkWidget* column = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    gtk_box_pack_start(GTK_BOX(column), bar, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(column), GTK_WIDGET(parts->view), TRUE, TRUE, 0);
    gtk_container_add(GTK_CONTAINER(parts->window), column);

    g_signal_connect(parts->view, "notify::uri", G_CALLBACK(&on_uri_changed), parts);
    g_signal_connect(parts->view, "load-changed", G_CALLBACK(&on_load_changed), parts);
    g_signal_connect(parts->view, "notify::title", G_CALLBACK(&on_title_changed), parts);
    g_signal_connect(parts->view, "create", G_CALLBACK(&on_create), nullptr);
    g_signal_connect(parts->view, "ready-to-show", G_CALLBACK(&on_ready_to_show), parts);
    g_signal_connect(parts->view, "close", G_CALLBACK(&on_close), parts);
    g_signal_connect(open_button, "clicked", G_CALLBACK(&on_open_in_browser), parts);
    g_signal_connect(parts->window, "destroy", G_CALLBACK(&on_destroy), parts);
    return parts->view;
}

}  // namespace web::detail

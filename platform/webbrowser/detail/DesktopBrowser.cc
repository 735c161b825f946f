#include "platform/webbrowser/detail/DesktopBrowser.h"

#include <gio/gio.h>

namespace web::detail {

namespace {

// A launch that fails is dropped: the page asked for a window and simply gets none.
void on_launched(GObject*, GAsyncResult* result, gpointer)
{
    GError* error = nullptr;
    if (!g_app_info_launch_default_for_uri_finish(result, &error))
        g_error_free(error);
}

}  // namespace

bool is_web_address_with_host(const std::string& url)
{
    GUri* uri = g_uri_parse(url.c_str(), G_URI_FLAGS_NONE, nullptr);
    if (!uri)
        return false;
    const std::string scheme = g_uri_get_scheme(uri);
    const char* host = g_uri_get_host(uri);
    const bool web = (scheme == "http" || scheme == "https") && host && *host;
    g_uri_unref(uri);
    return web;
}

bool open_in_desktop_browser(const std::string& url)
{
    if (!is_web_address_with_host(url))
        return false;
    g_app_info_launch_default_for_uri_async(url.c_str(), nullptr, nullptr, &on_launched, nullptr);
    return true;
}

}  // namespace web::detail

/*
 * Works out the per-user folders for web page data and cache, creates them, and builds a WebKit
 * data manager on them whose cookies go to an SQLite file.
 */
#include "platform/webbrowser/detail/WebsiteData.h"

#include <glib/gstdio.h>

namespace web::detail {

namespace {

constexpr const char* ProgramFolder = "varnok";
constexpr int OwnerOnly = 0700;

std::string made_directory(const std::string& path)
{
    // A folder that already exists counts as success and keeps the mode it has. A failure is only
    // logged, and the path is returned all the same.
    if (g_mkdir_with_parents(path.c_str(), OwnerOnly) != 0)
        g_message("cannot make %s: web pages will not keep their data", path.c_str());
    return path;
}

}  // namespace

std::string website_data_directory() { return std::string(g_get_user_data_dir()) + "/" + ProgramFolder; }
std::string website_cache_directory() { return std::string(g_get_user_cache_dir()) + "/" + ProgramFolder; }

// The caller owns the reference that is returned.
WebKitWebsiteDataManager* new_website_data_manager()
{
    const std::string data = made_directory(website_data_directory());
    const std::string cache = made_directory(website_cache_directory());
    auto* manager = WEBKIT_WEBSITE_DATA_MANAGER(g_object_new(WEBKIT_TYPE_WEBSITE_DATA_MANAGER, "base-data-directory",
                                                             data.c_str(), "base-cache-directory", cache.c_str(),
                                                             nullptr));
    const std::string cookies = data + "/cookies.sqlite";
    // The cookie manager belongs to the data manager, so it is not released here.
    webkit_cookie_manager_set_persistent_storage(webkit_website_data_manager_get_cookie_manager(manager),
                                                 cookies.c_str(), WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);
    return manager;
}

}  // namespace web::detail

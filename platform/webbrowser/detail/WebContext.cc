#include "platform/webbrowser/detail/WebContext.h"

#include <glib/gstdio.h>

#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace web::detail {

namespace {

// A web process is ended by WebKit once its memory passes WebKit's limit (3 GiB by default), and
// the control then reloads the page: a page that leaks through a long session would otherwise
// grow until the system's out-of-memory killer ended some program of the player's desktop.
// WebKit looks at the memory every 30 s; looking more often costs the idle window a share of a
// core.
constexpr double KillAtMemoryLimit = 1.0;

// WebKit builds its sandbox from user, mount and process namespaces. Where the system offers
// none, a sandboxed web process could not start at all and no page would ever show, so there
// the pages run as they would in a plain browser, and the program says so once.
bool system_offers_namespaces()
{
    const pid_t child = fork();
    if (child == 0)
        _exit(unshare(CLONE_NEWUSER | CLONE_NEWNS | CLONE_NEWPID) == 0 ? 0 : 1);
    if (child < 0)
        return false;
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

constexpr const char* ProgramFolder = "varnok";
constexpr int OwnerOnly = 0700;

std::string made_directory(const std::string& path)
{
    if (g_mkdir_with_parents(path.c_str(), OwnerOnly) != 0)
        g_message("cannot make %s: web pages will not keep their data", path.c_str());
    return path;
}

// Where the program keeps what web pages store: $XDG_DATA_HOME/varnok for cookies, local
// storage and databases, $XDG_CACHE_HOME/varnok for the cache.
std::string website_data_directory() { return std::string(g_get_user_data_dir()) + "/" + ProgramFolder; }
std::string website_cache_directory() { return std::string(g_get_user_cache_dir()) + "/" + ProgramFolder; }

// A new data manager over those directories (made, readable by the player alone), with cookies
// kept in an SQLite file there: a login with a lifetime outlasts the program, a session cookie
// ends with it.
WebKitWebsiteDataManager* new_website_data_manager()
{
    const std::string data = made_directory(website_data_directory());
    const std::string cache = made_directory(website_cache_directory());
    auto* manager = WEBKIT_WEBSITE_DATA_MANAGER(g_object_new(WEBKIT_TYPE_WEBSITE_DATA_MANAGER, "base-data-directory",
                                                             data.c_str(), "base-cache-directory", cache.c_str(),
                                                             nullptr));
    const std::string cookies = data + "/cookies.sqlite";
    webkit_cookie_manager_set_persistent_storage(webkit_website_data_manager_get_cookie_manager(manager),
                                                 cookies.c_str(), WEBKIT_COOKIE_PERSISTENT_STORAGE_SQLITE);
    return manager;
}

// The one web context of the program's views. Web content runs inside WebKit's sandbox:
// namespaces of its own and no view of the player's files. What pages store is kept between runs.
WebKitWebContext* web_context()
{
    static WebKitWebContext* const context = [] {
        WebKitMemoryPressureSettings* memory = webkit_memory_pressure_settings_new();
        webkit_memory_pressure_settings_set_kill_threshold(memory, KillAtMemoryLimit);
        WebKitWebsiteDataManager* data = new_website_data_manager();
        auto* created = WEBKIT_WEB_CONTEXT(g_object_new(WEBKIT_TYPE_WEB_CONTEXT, "memory-pressure-settings", memory,
                                                        "website-data-manager", data, nullptr));
        g_object_unref(data);
        webkit_memory_pressure_settings_free(memory);
        if (system_offers_namespaces())
            webkit_web_context_set_sandbox_enabled(created, TRUE);
        else
            g_message("this system offers no user namespaces: web pages run without a sandbox");
        return created;
    }();
    return context;
}

// The first view of the program that is still alive; empty when there is none.
GWeakRef& first_view()
{
    static GWeakRef view;
    return view;
}

}  // namespace

ObjectRef<WebKitWebView> first_view_alive()
{
    return ObjectRef<WebKitWebView>(WEBKIT_WEB_VIEW(g_weak_ref_get(&first_view())));
}

ObjectRef<WebKitWebView> create_view()
{
    const ObjectRef<WebKitSettings> settings(webkit_settings_new());
    // Pages open windows from timers, without a click; those requests must reach the control.
    webkit_settings_set_javascript_can_open_windows_automatically(settings.get(), TRUE);
    webkit_settings_set_enable_developer_extras(settings.get(), FALSE);
    // The box has no way back to an earlier page, so earlier pages are not kept alive for one.
    webkit_settings_set_enable_page_cache(settings.get(), FALSE);
    const ObjectRef<WebKitUserContentManager> content(webkit_user_content_manager_new());
    // Every view of the program shares the web process of the first one that is still alive: the
    // statistics view then costs no process of its own.
    const ObjectRef<WebKitWebView> related = first_view_alive();
    // A related view takes its web context from the view it shares a process with.
    gpointer view = related ? g_object_new(WEBKIT_TYPE_WEB_VIEW, "settings", settings.get(), "user-content-manager",
                                           content.get(), "related-view", related.get(), nullptr)
                            : g_object_new(WEBKIT_TYPE_WEB_VIEW, "settings", settings.get(), "user-content-manager",
                                           content.get(), "web-context", web_context(), nullptr);
    if (!related)
        g_weak_ref_set(&first_view(), view);
    // The control holds the view's first reference itself, instead of leaving it to the container.
    return ObjectRef<WebKitWebView>(WEBKIT_WEB_VIEW(g_object_ref_sink(view)));
}

}  // namespace web::detail

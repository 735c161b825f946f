// What pages store is kept between runs of the program: a login cookie with a lifetime comes back
// after a restart with the same data directory, a session cookie does not. Each run is a process
// of this test program of its own, started with the data homes of the test.
#include "platform/forms/Form.h"
#include "platform/webbrowser/WebBrowser.h"
#include "tests/gui/webbrowser/BrowserHost.h"
#include "tests/support/LoopbackServer.h"

#include <glib.h>
#include <glib/gstdio.h>
#include <gtest/gtest.h>
#include <gtkmm/widget.h>
#include <webkit2/webkit2.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Both sides of a run share this name: run_program sets the variable and the child test reads the
// page address from it.
constexpr const char* ChildPage = "VARNOK_TEST_CHILD_PAGE";

using webbrowser_testing::BrowserHost;
using webbrowser_testing::run_until;

// The cookies themselves are not looked at. A failed query also counts as an answer: it gives a
// null list, which GLib frees as an empty one.
void on_cookies(GObject* manager, GAsyncResult* result, gpointer done)
{
    GList* cookies = webkit_cookie_manager_get_cookies_finish(WEBKIT_COOKIE_MANAGER(manager), result, nullptr);
    g_list_free_full(cookies, reinterpret_cast<GDestroyNotify>(soup_cookie_free));
    *static_cast<bool*>(done) = true;
}

// One run of the program: loads the page it is given, and once the engine's cookie store has
// answered for that page, ends.
TEST(WebsiteDataRun, DISABLED_LoadsThePageGivenThenEnds)
{
    // Without the variable this test was not started by run_program and has no page to load, so it
    // stops before a browser is made.
    const char* page = std::getenv(ChildPage);
    ASSERT_NE(page, nullptr);
    BrowserHost host;
    bool loaded = false;
    host.browser.DownloadComplete = [&] { loaded = true; };
    host.browser.Navigate(page);
    ASSERT_TRUE(run_until([&] { return loaded; }));
    // The query goes to the data manager of the very view that loaded the page, so it is that
    // page's store that answers.
    auto* view = WEBKIT_WEB_VIEW(host.browser.widget().gobj());
    bool answered = false;
    webkit_cookie_manager_get_cookies(webkit_website_data_manager_get_cookie_manager(
                                          webkit_web_view_get_website_data_manager(view)),
                                      page, nullptr, &on_cookies, &answered);
    ASSERT_TRUE(run_until([&] { return answered; }));
}

bool run_program(const std::filesystem::path& home, const std::string& page)
{
    // A copy of the environment is changed, not this process's own. Each g_environ_setenv may move
    // the array, so its result has to replace the old pointer.
    gchar** environment = g_get_environ();
    environment = g_environ_setenv(environment, "XDG_DATA_HOME", (home / "data").c_str(), TRUE);
    environment = g_environ_setenv(environment, "XDG_CACHE_HOME", (home / "cache").c_str(), TRUE);
    environment = g_environ_setenv(environment, ChildPage, page.c_str(), TRUE);
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=WebsiteDataRun.DISABLED_LoadsThePageGivenThenEnds";
    std::string disabled = "--gtest_also_run_disabled_tests";
    // The argument array needs writable char pointers, so the options are kept in named strings
    // that outlive the spawn.
    char* argv[] = {self.data(), filter.data(), disabled.data(), nullptr};
    gint status = 0;
    // This blocks until the child has exited, so a second run starts only after the first process
    // is gone.
    const bool ran = g_spawn_sync(nullptr, argv, environment, G_SPAWN_DEFAULT, nullptr, nullptr, nullptr, nullptr,
                                  &status, nullptr);
    g_strfreev(environment);
    // A failed assertion makes the child exit with a non-zero status, which turns into false here.
    return ran && g_spawn_check_wait_status(status, nullptr);
}

// Masks off the file type: a directory's mode 040700 becomes 0700.
mode_t permissions_of(const std::filesystem::path& path)
{
    struct stat status {};
    stat(path.c_str(), &status);
    return status.st_mode & 0777;
}

TEST(WebsiteData, ALoginCookieOutlastsARestartAndASessionCookieDoesNot)
{
    // mkdtemp writes the unique name over the X characters, so it needs a writable string.
    std::string home_template = (std::filesystem::temp_directory_path() / "varnok-profile-XXXXXX").string();
    const std::filesystem::path home = mkdtemp(home_template.data());
    test_support::LoopbackServer server;
    server.serve("/login.html", 200, "text/html",
                 "<script>document.cookie = 'login=hero; max-age=86400; path=/';"
                 " document.cookie = 'visit=1; path=/';</script><p>logged in</p>");
    // Stays "none" if the page is never requested, whereas a request without cookies makes it
    // empty.
    std::string cookie_seen = "none";
    server.handle("/game.html", [&](const test_support::LoopbackRequest& request, test_support::LoopbackResponse& response) {
        cookie_seen = request.cookie;
        response.content_type = "text/html";
        response.body = "<p>the game</p>";
    });

    ASSERT_TRUE(run_program(home, server.base_url() + "login.html"));
    ASSERT_TRUE(run_program(home, server.base_url() + "game.html"));
    // Joins the server's thread, which writes cookie_seen, before this thread reads it.
    server.stop();

    // Exact equality covers both halves: a surviving visit=1 would be in the same header.
    EXPECT_EQ(cookie_seen, "login=hero");
    EXPECT_TRUE(std::filesystem::exists(home / "data" / "varnok" / "cookies.sqlite"));
    EXPECT_EQ(permissions_of(home / "data" / "varnok"), 0700u);
    EXPECT_EQ(permissions_of(home / "cache" / "varnok"), 0700u);
    std::filesystem::remove_all(home);
}

}  // namespace

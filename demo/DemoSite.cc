/*
 * Builds the demo's responses from pages compiled in as GResource data; the port text is the only
 * state, so the order of requests does not matter. The method is checked first, then whole paths,
 * then path prefixes, and what is left gets a 404. HTML answers go through page or notice, which
 * both fill a template with the style sheet, the port and their own fields.
 */
#include "demo/DemoSite.h"

#include <gio/gio.h>

// The generated resource header declares C functions without a C++ guard.
extern "C" {
#include "demo_pages.h"
}

#include <array>
#include <memory>
#include <stdexcept>

namespace demo {
namespace {

constexpr const char* HtmlType = "text/html; charset=utf-8";

struct Page {
    const char* path;
    const char* file;
};

// Compared with the whole path, case included, so "/softmain/wd/qlbzmain.aspx" finds no entry.
constexpr std::array Pages{
    Page{"/softmain/wd/qlbzmain.asp", "qlbzmain.html"},
    Page{"/softmain/wd/popup.asp", "popup.html"},
    Page{"/softmain/wd/frame.asp", "frame.html"},
    Page{"/softmain/wd/quiet.asp", "quiet.html"},
};

// Sites that the box opens in the user's own browser; the keyword is part of the path, so one
// loopback server can stand in for all of them.
struct OutsideSite {
    // Ends in a slash on purpose: "/pay/checkout.asp" matches, while a bare "/pay" goes on to the
    // 404.
    const char* prefix;
    const char* title;
    const char* text;
};

constexpr std::array OutsideSites{
    OutsideSite{"/pay/", "充值中心 Payment",
                "演示用的充值页面，不会收取任何费用。 A demo payment page: nothing is charged."},
    OutsideSite{"/taobao/", "瓦诺克商城 Shop",
                "演示用的商城页面。 A demo shop page: nothing is for sale."},
    OutsideSite{"/varnok.example/", "瓦诺克官网 Varnok website",
                "演示用的官网页面。 A demo page of the game's own website."},
};

std::string escape_html(const std::string& text)
{
    const std::unique_ptr<gchar, decltype(&g_free)> escaped(g_markup_escape_text(text.c_str(), -1), g_free);
    return escaped.get();
}

// The names asked for are fixed in this code, so a missing resource is a fault of the build and
// not of the request; hence logic_error.
std::string resource_text(const std::string& name)
{
    GError* error = nullptr;
    GBytes* bytes = g_resource_lookup_data(demo_pages_get_resource(), ("/org/varnok/demo/" + name).c_str(),
                                           G_RESOURCE_LOOKUP_FLAGS_NONE, &error);
    if (!bytes) {
        const std::string message = error->message;
        g_error_free(error);
        throw std::logic_error("demo page missing: " + message);
    }
    gsize size = 0;
    const auto* data = static_cast<const char*>(g_bytes_get_data(bytes, &size));
    // The data belongs to the GBytes, so it is copied before the reference is given up.
    std::string text(data, size);
    g_bytes_unref(bytes);
    return text;
}

}  // namespace

DemoSite::DemoSite(unsigned port) : m_port(std::to_string(port)) {}

DemoResponse DemoSite::answer(const std::string& method, const std::string& path, const std::string& query) const
{
    // HEAD is answered just like GET, with the same status, headers and body text.
    if (method != "GET" && method != "HEAD") {
        DemoResponse response = notice(405, "405 不支持的方法 Method not allowed", "本站只接受 GET。", method);
        response.headers.emplace_back("Allow", "GET, HEAD");
        return response;
    }
    // The path comes without its query, so "/softmain/net.asp?45296.13" is answered here too.
    if (path == "/softmain/net.asp")
        return {200, "text/plain; charset=utf-8", "ok", {}};
    // The game page reports its load event here, so the log shows when a page finished loading.
    if (path == "/softmain/wd/loaded.asp")
        return {200, "text/plain; charset=utf-8", "", {}};
    for (const Page& known : Pages) {
        if (path == known.path)
            return page(known.file);
    }
    if (path == "/tongji.asp") {
        return notice(200, "statistics relay",
                      "统计中转页：演示中不向外部统计服务发送任何数据。 Nothing is sent to the outside service.",
                      "query: " + query);
    }
    for (const OutsideSite& site : OutsideSites) {
        if (path.starts_with(site.prefix))
            return notice(200, site.title, site.text, path);
    }
    return notice(404, "404 页面不存在 Not found", "演示服务器上没有这个页面。 The demo server has no such page.", path);
}

DemoResponse DemoSite::page(const std::string& name) const
{
    return {200, HtmlType, fill(name, {}), {}};
}

DemoResponse DemoSite::notice(unsigned status, const std::string& title, const std::string& text,
                              const std::string& detail) const
{
    // Only the detail is escaped, because it repeats what the client sent (method, path or query):
    // "a&b" becomes "a&amp;b". Title and text are constants of this code and go in as markup.
    return {status, HtmlType, fill("notice.html", {{"TITLE", title}, {"TEXT", text}, {"DETAIL", escape_html(detail)}}), {}};
}

// Replaces each {{NAME}} of a page in one pass, so that a value is never read as a placeholder.
std::string DemoSite::fill(const std::string& name, const Fields& fields) const
{
    Fields all = fields;
    // emplace does not overwrite, so a STYLE or PORT given by the caller would win over these.
    all.emplace("STYLE", resource_text("varnok.css"));
    all.emplace("PORT", m_port);
    const std::string page = resource_text(name);
    std::string result;
    std::size_t position = 0;
    // For "a{{PORT}}b", open is 1 and close is 7, so the name is the 4 characters from 3. The "a"
    // and the port are appended, position becomes 9, and the "b" is left for the final append.
    while (position < page.size()) {
        const std::size_t open = page.find("{{", position);
        const std::size_t close = open == std::string::npos ? std::string::npos : page.find("}}", open + 2);
        if (close == std::string::npos)
            break;
        const auto field = all.find(page.substr(open + 2, close - open - 2));
        result.append(page, position, open - position);
        // An unknown name stays in the page with its braces, so a misspelt placeholder shows up in
        // the output.
        result += field == all.end() ? page.substr(open, close + 2 - open) : field->second;
        position = close + 2;
    }
    // Copies the text after the last placeholder, including a "{{" that is never closed; at the
    // end of the page this adds nothing.
    result.append(page, position);
    return result;
}

}  // namespace demo

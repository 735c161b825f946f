/*
 * Builds a short HTML notice in Chinese and English around the escaped address of the stopped
 * page.
 */
#include "platform/webbrowser/detail/StoppedPage.h"

#include <glib.h>

namespace web::detail {

namespace {

std::string html_escape(const std::string& text)
{
    // GLib returns a newly allocated string, so it is copied and then freed.
    gchar* escaped = g_markup_escape_text(text.c_str(), static_cast<gssize>(text.size()));
    std::string result(escaped);
    g_free(escaped);
    return result;
}

}  // namespace

std::string stopped_page_html(const std::string& page_address)
{
    // An ampersand or angle bracket in the address becomes an entity and shows as text.
    return "<!DOCTYPE html>\n"
           "<html><head><meta charset=\"utf-8\"></head>\n"
           "<body style=\"font-family: sans-serif; margin: 2em;\">\n"
           "<p>游戏页面已停止响应。请点击“刷新游戏”重新载入。</p>\n"
           "<p>The game page stopped. Press 刷新游戏 to reload.</p>\n"
           "<p style=\"color: #666;\">" + html_escape(page_address) + "</p>\n"
           "</body></html>\n";
}

}  // namespace web::detail

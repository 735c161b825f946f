#include "platform/webbrowser/detail/StoppedPage.h"

namespace web::detail {

std::string html_escape(const std::string& text)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (const char character : text) {
        switch (character) {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '"': escaped += "&quot;"; break;
        case '\'': escaped += "&#39;"; break;
        default: escaped += character; break;
        }
    }
    return escaped;
}

std::string stopped_page_html(const std::string& page_address)
{
    return "<!DOCTYPE html>\n"
           "<html><head><meta charset=\"utf-8\"></head>\n"
           "<body style=\"font-family: sans-serif; margin: 2em;\">\n"
           "<p>游戏页面已停止响应。请点击“刷新游戏”重新载入。</p>\n"
           "<p>The game page stopped. Press 刷新游戏 to reload.</p>\n"
           "<p style=\"color: #666;\">" + html_escape(page_address) + "</p>\n"
           "</body></html>\n";
}

}  // namespace web::detail

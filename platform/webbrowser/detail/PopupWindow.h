#pragma once
#include <webkit2/webkit2.h>

#include <cstddef>
#include <string>

namespace web::detail {

// At most this many windows of pages are open at once, so a storm of requests cannot flood the
// player's desktop.
constexpr std::size_t PopupWindowLimit = 8;

// A window of the program for a page that a browser asked to open apart (a payment, shop or
// own-site page): a normal top-level window with the desktop's frame, captioned with the page's
// title. It shows the page's full address, read-only, and whether the connection is secure, and
// has one button that hands the address to the desktop's web browser. The view shares the
// process and session of the view that asked for it, so the request arrives as the page made it
// and with the game's cookies; the page's own new windows open the same way, and its dialogs show
// as in any browser. Gives the view for WebKit's create signal, or null, and opens nothing, for
// an address that is not an http or https one, or while the limit is reached.
WebKitWebView* open_popup_window(WebKitWebView* related, const std::string& url);

// The texts of the connection's state.
constexpr const char* SecureConnection = "安全连接";
constexpr const char* InsecureConnection = "连接不安全";
constexpr const char* OpenInBrowser = "在浏览器中打开";

}  // namespace web::detail

#pragma once
#include <string>

namespace web::detail {

// True for an http or https address with a host: the only addresses a page may send to the
// player's own web browser. Other schemes (file:, custom handlers, data:...) would let a page
// start local programs.
bool is_web_address_with_host(const std::string& url);

// Hands a web address to the desktop's default web browser and returns at once; anything that is
// not a web address is refused. False when refused.
bool open_in_desktop_browser(const std::string& url);

}  // namespace web::detail

#pragma once
#include <string>

namespace web::detail {

// Text with the characters that HTML gives a meaning to written as character references.
std::string html_escape(const std::string& text);

// The page shown in place of a page whose engine stopped too often: it names the page's address
// and tells the player how to load it again.
std::string stopped_page_html(const std::string& page_address);

}  // namespace web::detail

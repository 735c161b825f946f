#pragma once
#include <string>

namespace web::detail {

// The page shown in place of a page whose engine stopped too often: it names the page's address
// and tells the player how to load it again.
std::string stopped_page_html(const std::string& page_address);

}  // namespace web::detail

#pragma once
#include <webkit2/webkit2.h>

#include <string>

namespace web::detail {

// Where the program keeps what web pages store: $XDG_DATA_HOME/varnok for cookies, local
// storage and databases, $XDG_CACHE_HOME/varnok for the cache.
std::string website_data_directory();
std::string website_cache_directory();

// A new data manager over those directories (made, readable by the player alone), with cookies
// kept in an SQLite file there: a login with a lifetime outlasts the program, a session cookie
// ends with it.
WebKitWebsiteDataManager* new_website_data_manager();

}  // namespace web::detail

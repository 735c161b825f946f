#pragma once
#include <string_view>

// True for the new windows that leave the game for a separate browser window: payment, shop and
// the maker's own site pages.
bool opens_outside_the_box(std::string_view url);

// True for an address that starts with http:// or https:// in any case (its host is not looked
// at), the only kind a page's new window may load into the game browser: a javascript: address
// would run in the game page itself (so a frame from any site could script it), a file: address
// would show the player's own files.
bool has_web_scheme(std::string_view url);

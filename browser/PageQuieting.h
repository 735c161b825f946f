#pragma once
#include <string>
#include <string_view>

namespace web { class WebBrowser; }

// True when a page's address names the host whose pages keep all their dialogs.
bool keeps_page_dialogs(std::string_view url);

// True when a page's markup carries the marker of the pages whose alerts are silenced as well.
bool silences_alerts(std::string_view markup);

// Before a new top-level document of the browser starts, whose address is URL: makes the same
// silencers take effect ahead of any script of that document (the leave-page handler stays clear
// while the document loads, and alerts go once the marker is in the markup parsed so far), or,
// for a page of the host, none. Frames are left to suppress_page_dialogs.
void quiet_new_document(web::WebBrowser& browser, const std::string& URL);

// After a completed navigation of the top page or of a frame, whose own address is URL: replaces
// confirm, showModalDialog and, on pages with the marker, alert in the browser's top-level
// document by functions that do nothing, and clears its leave-page handler. Every step takes the
// browser's document anew; a step that fails is abandoned silently and the next one runs.
void suppress_page_dialogs(web::WebBrowser& browser, const std::string& URL);

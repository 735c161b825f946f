#pragma once
#include "platform/forms/Control.h"

#include <webkit2/webkit2.h>

#include <string>
#include <vector>

namespace test_support {

// One of the program's own windows for a page that asked to open apart, found by its button.
struct PageWindow {
    GtkWindow* window = nullptr;
    WebKitWebView* view = nullptr;
    GtkEntry* address = nullptr;
    GtkLabel* security = nullptr;
    GtkButton* open_in_browser = nullptr;

    std::string address_text() const { return gtk_entry_get_text(address); }
};

// The page windows open now, in no particular order.
std::vector<PageWindow> page_windows();
// The open page window that shows this address, or one with a null window.
PageWindow page_window_at(const std::string& url);
// The addresses the open page windows show, sorted.
std::vector<std::string> page_window_addresses();
void close_page_windows();

// The web view of a browser control. A control makes its view at its first load, or once the
// toolkit is idle after the control was made: the GUI thread's events run until the view is there,
// 10 s at most, and null comes when none came.
WebKitWebView* view_of(const forms::Control& browser);

// Runs the script in the view's page and gives its value as text, or "error: …" when it threw or
// no answer came within 10 s. The GUI thread's events run meanwhile.
std::string evaluate(WebKitWebView* view, const std::string& script);

}  // namespace test_support

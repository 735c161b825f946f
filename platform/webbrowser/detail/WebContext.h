#pragma once
#include "platform/webbrowser/detail/ObjectRef.h"

#include <webkit2/webkit2.h>

namespace web::detail {

// What the program's web views share: one web context, made with the first view, whose pages run
// in WebKit's sandbox where the system allows it and keep what they store between runs, and one
// web process, that of the first view still alive.

// The first view of the program that is still alive; empty when there is none.
ObjectRef<WebKitWebView> first_view_alive();
// A new view for a browser control, related to the first view that is still alive, or the first
// view itself when there is none.
ObjectRef<WebKitWebView> create_view();

}  // namespace web::detail

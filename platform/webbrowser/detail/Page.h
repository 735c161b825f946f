#pragma once
#include "platform/webbrowser/detail/ObjectRef.h"

#include <webkit2/webkit2.h>

#include <string>

namespace web::detail {

// The live web view behind a browser control, shared with the documents reached through it, and
// the synchronous script runner of the document model. A script waits for its answer in a nested
// main loop, so other handlers of the program run meanwhile; a busy page is waited for as long as
// it is busy.
class Page {
public:
    // The script world of the control itself: the page's scripts cannot see what runs there.
    static constexpr const char* ControlWorld = "varnok";

    explicit Page(ObjectRef<WebKitWebView> view);
    Page(const Page&) = delete;
    Page& operator=(const Page&) = delete;
    ~Page();

    WebKitWebView* view() const { return m_view.get(); }

    // A page has a document from its first committed load on.
    bool has_document() const { return m_has_document; }
    void document_committed() { m_has_document = true; }
    // The control goes: scripts still waiting for an answer fail at once; later ones run as before.
    void leave();

    // Runs code in the top document's own script world, where a function it declares replaces
    // the page's function of that name. Throws DocumentError when the script throws, or when the
    // page's engine ends or the control leaves the page before the answer comes.
    void run_in_page_world(const std::string& code) const;
    // Evaluates an expression in the control's world and gives its value as text; throws
    // DocumentError the same way.
    std::string evaluate_in_control_world(const std::string& expression) const;

private:
    ObjectRef<WebKitWebView> m_view;
    bool m_has_document = false;
    unsigned m_engine_ends = 0;
    unsigned m_leaves = 0;
};

}  // namespace web::detail

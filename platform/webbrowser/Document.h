#pragma once
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

namespace web {

// A failure of the document model: a missing object, a script that throws, a page left unanswered.
struct DocumentError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

namespace detail {
class Page;  // the live page behind the model, shared by the browser control and its documents
}
class Document;

class Element {
public:
    Document ownerDocument() const;  // the element's "Document"
    std::string outerHTML() const;

private:
    friend class Document;
    Element(std::shared_ptr<detail::Page> page, std::string path) : m_page(std::move(page)), m_path(std::move(path)) {}
    std::shared_ptr<detail::Page> m_page;
    std::string m_path;  // the script expression that reaches the element
};

class Window {
public:
    // Runs the code in the top document's own script world; the language must be "javascript"
    // (in any letter case).
    void execScript(const std::string& code, const std::string& language) const;

private:
    friend class Document;
    explicit Window(std::shared_ptr<detail::Page> page) : m_page(std::move(page)) {}
    std::shared_ptr<detail::Page> m_page;
};

// A document reached through the control. An empty document fails every access.
class Document {
public:
    Document() = default;
    explicit operator bool() const { return m_page != nullptr; }
    Window parentWindow() const;
    Element activeElement() const;
    Element documentElement() const;

private:
    friend class Element;
    friend class WebBrowser;
    Document(std::shared_ptr<detail::Page> page, std::string path) : m_page(std::move(page)), m_path(std::move(path)) {}
    std::shared_ptr<detail::Page> m_page;
    std::string m_path;
};

}  // namespace web

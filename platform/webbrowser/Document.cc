/*
 * Gives callers handles on a page's DOM that hold no script object, only the shared page and, for
 * documents and elements, a script expression. Each step appends a property, as from document to
 * document.activeElement, and checks that it exists before handing out the new handle. The
 * expression runs afresh on every use, so a kept handle reaches whatever it names at that moment.
 */
#include "platform/webbrowser/Document.h"

#include "platform/webbrowser/detail/Page.h"

#include <algorithm>
#include <cctype>

namespace web {

namespace {

const detail::Page& live_page(const std::shared_ptr<detail::Page>& page)
{
    if (!page)
        throw DocumentError("there is no document");
    return *page;
}

// Paths are built from the model's own member names only, never from page or caller text.
void require_object(const std::shared_ptr<detail::Page>& page, const std::string& path)
{
    // The loose comparison with null catches undefined too, so a property that does not exist
    // fails like an empty one.
    live_page(page).evaluate_in_control_world("(function () { if ((" + path +
                                              ") == null) throw new Error('missing object'); return true; })()");
}

bool equals_ignoring_case(const std::string& text, const std::string& expected)
{
    // The four-iterator form compares lengths as well, so a mere prefix does not match. The casts
    // are needed because tolower is undefined for negative char values.
    return std::equal(text.begin(), text.end(), expected.begin(), expected.end(), [](char left, char right) {
        return std::tolower(static_cast<unsigned char>(left)) == std::tolower(static_cast<unsigned char>(right));
    });
}

}  // namespace

Document Element::ownerDocument() const
{
    const std::string path = m_path + ".ownerDocument";
    require_object(m_page, path);
    return Document(m_page, path);
}

std::string Element::outerHTML() const
{
    // One script both checks and reads, so the element cannot go missing between the two.
    return live_page(m_page).evaluate_in_control_world(
        "(function () { var element = " + m_path +
        "; if (element == null) throw new Error('missing object'); return String(element.outerHTML); })()");
}

void Window::execScript(const std::string& code, const std::string& language) const
{
    const detail::Page& page = live_page(m_page);
    if (!equals_ignoring_case(language, "javascript"))
        throw DocumentError("unsupported script language");
    page.run_in_page_world(code);
}

Window Document::parentWindow() const
{
    require_object(m_page, m_path + ".defaultView");
    return Window(m_page);
}

Element Document::activeElement() const
{
    const std::string path = m_path + ".activeElement";
    require_object(m_page, path);
    return Element(m_page, path);
}

Element Document::documentElement() const
{
    const std::string path = m_path + ".documentElement";
    require_object(m_page, path);
    return Element(m_page, path);
}

}  // namespace web

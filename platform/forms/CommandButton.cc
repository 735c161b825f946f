/*
 * Wraps a toolkit button and forwards its clicked signal to the Click handler. The public
 * constructor builds Impl first and delegates, so that the button exists when the Control base
 * registers it with the parent.
 */
#include "platform/forms/CommandButton.h"

#include <gtkmm/button.h>

namespace forms {

struct CommandButton::Impl {
    Gtk::Button button;
};

CommandButton::CommandButton(Container& parent, std::string name, const DesignRect& design, int tab_index,
                             const std::string& caption)
    : CommandButton(parent, std::move(name), design, tab_index, caption, std::make_unique<Impl>())
{
}

CommandButton::CommandButton(Container& parent, std::string name, const DesignRect& design, int tab_index,
                             const std::string& caption, std::unique_ptr<Impl> impl)
    : Control(parent, std::move(name), design, tab_index, impl->button), m_impl(std::move(impl))
{
    m_impl->button.set_label(caption);
    m_impl->button.signal_clicked().connect([this] {
        // Click is looked up at each press, so it may be assigned or replaced after construction;
        // while empty, a press does nothing.
        if (Click)
            Click();
    });
}

CommandButton::~CommandButton() = default;

std::string CommandButton::Caption() const { return m_impl->button.get_label(); }
void CommandButton::Caption(const std::string& text) { m_impl->button.set_label(text); }

}  // namespace forms

/*
 * A push button whose owner assigns Click to react to it; the caption is held by the toolkit
 * button itself.
 */
#pragma once
#include "platform/forms/Control.h"

#include <functional>
#include <memory>
#include <string>

namespace forms {

class CommandButton : public Control {
public:
    CommandButton(Container& parent, std::string name, const DesignRect& design, int tab_index,
                  const std::string& caption);
    ~CommandButton() override;

    std::string Caption() const;
    void Caption(const std::string& text);
    // Pressing the button (mouse, Space or Return).
    std::function<void()> Click;

private:
    struct Impl;
    // The public constructor delegates here with Impl already made, since the Control base must be
    // given the button.
    CommandButton(Container& parent, std::string name, const DesignRect& design, int tab_index, const std::string& caption, std::unique_ptr<Impl> impl);

    std::unique_ptr<Impl> m_impl;
};

}  // namespace forms

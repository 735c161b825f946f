#pragma once
#include "platform/forms/Control.h"

#include <memory>
#include <string>

namespace forms {

// A standard single-line text box.
class TextBox : public Control {
public:
    TextBox(Container& parent, std::string name, const DesignRect& design, int tab_index);
    ~TextBox() override;

    std::string Text() const;
    void Text(const std::string& text);

private:
    struct Impl;
    TextBox(Container& parent, std::string name, const DesignRect& design, int tab_index, std::unique_ptr<Impl> impl);

    std::unique_ptr<Impl> m_impl;
};

}  // namespace forms

#pragma once
#include "platform/forms/Control.h"

#include <memory>
#include <string>

namespace forms {

class Label;

// A standard single-line text box.
class TextBox : public Control {
public:
    TextBox(Container& parent, std::string name, const DesignRect& design, int tab_index);
    ~TextBox() override;

    std::string Text() const;
    void Text(const std::string& text);
    // Ties the label that tells what to type to the box: assistive technologies name the box by
    // the label's caption, without its closing colon.
    void LabelledBy(const Label& label);

private:
    struct Impl;
    TextBox(Container& parent, std::string name, const DesignRect& design, int tab_index, std::unique_ptr<Impl> impl);

    std::unique_ptr<Impl> m_impl;
};

}  // namespace forms

/*
 * A two-state check box whose state and caption live in the toolkit widgets, kept out of this
 * header behind Impl.
 */
#pragma once
#include "platform/forms/Control.h"

#include <memory>
#include <string>

namespace forms {

enum class CheckValue { Unchecked = 0, Checked = 1 };

class CheckBox : public Control {
public:
    CheckBox(Container& parent, std::string name, const DesignRect& design, int tab_index, const std::string& caption);
    ~CheckBox() override;

    std::string Caption() const;
    CheckValue Value() const;
    void Value(CheckValue value);

private:
    struct Impl;
    // Takes a finished Impl, because the Control base needs its widget before m_impl is set.
    CheckBox(Container& parent, std::string name, const DesignRect& design, int tab_index, const std::string& caption, std::unique_ptr<Impl> impl);

    std::unique_ptr<Impl> m_impl;
};

}  // namespace forms

#pragma once
#include "platform/forms/Control.h"

#include <memory>
#include <string>
#include <vector>

namespace forms {

// A drop-down list: the user can only pick one of its items; it starts with none selected.
class ComboBox : public Control {
public:
    ComboBox(Container& parent, std::string name, const DesignRect& design, int tab_index,
             const std::vector<std::string>& items);
    ~ComboBox() override;

    // The selected item's text, empty when none is selected.
    std::string Text() const;
    // Selects the item with that text; a text that is no item leaves the selection as it is.
    void Text(const std::string& text);
    int ListCount() const;
    std::string List(int index) const;
    int ListIndex() const;

private:
    struct Impl;
    ComboBox(Container& parent, std::string name, const DesignRect& design, int tab_index, const std::vector<std::string>& items, std::unique_ptr<Impl> impl);

    std::unique_ptr<Impl> m_impl;
};

}  // namespace forms

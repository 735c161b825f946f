#pragma once
#include "platform/forms/Control.h"

#include <memory>
#include <string>

namespace forms {

enum class AutoSize { Off, On };

// Text drawn on its container's surface with a transparent background. With AutoSize on, the
// label is always exactly as large as its text.
class Label : public Control {
public:
    Label(Container& parent, std::string name, const DesignRect& design, int tab_index, const std::string& caption,
          AutoSize auto_size = AutoSize::Off);
    ~Label() override;

    std::string Caption() const;
    void Caption(const std::string& text);
    double Width() const override;
    double Height() const override;

private:
    struct Impl;
    Label(Container& parent, std::string name, const DesignRect& design, int tab_index, const std::string& caption,
          AutoSize auto_size, std::unique_ptr<Impl> impl);
    double natural_size(bool width) const;
    void style_changed() override;

    std::unique_ptr<Impl> m_impl;
    AutoSize m_auto_size;
};

}  // namespace forms

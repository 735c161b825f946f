#pragma once
#include "platform/forms/Form.h"

#include <memory>

namespace forms::detail {

// The frame that the move and size loops show where the window would go, while full-window
// dragging is off: a hollow rectangle above every window that lets the pointer through.
class Outline {
public:
    Outline();
    Outline(const Outline&) = delete;
    Outline& operator=(const Outline&) = delete;
    ~Outline();

    void show(const forms::ScreenRect& rect);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace forms::detail

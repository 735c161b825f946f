#pragma once
#include <gdk/gdk.h>

namespace forms::detail {

// Mouse buttons and shift keys as the forms runtime numbers them.
inline int button_number(guint button)
{
    switch (button) {
    case 1: return 1;  // left
    case 2: return 4;  // middle
    case 3: return 2;  // right
    default: return 0;
    }
}

inline int shift_state(guint state)
{
    return ((state & GDK_SHIFT_MASK) ? 1 : 0) | ((state & GDK_CONTROL_MASK) ? 2 : 0) |
           ((state & GDK_MOD1_MASK) ? 4 : 0);
}

}  // namespace forms::detail

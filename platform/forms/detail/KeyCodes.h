#pragma once
#include "platform/forms/KeyCodeConstants.h"

#include <gdk/gdk.h>

namespace forms::detail {

// The key code of a key the window's KeyDown reports, by the toolkit's key value; 0 for every
// other key.
inline int key_code(guint keyval)
{
    if (keyval >= GDK_KEY_F1 && keyval <= GDK_KEY_F24)
        return vbKeyF1 + static_cast<int>(keyval - GDK_KEY_F1);
    if (keyval >= GDK_KEY_0 && keyval <= GDK_KEY_9)
        return vbKey0 + static_cast<int>(keyval - GDK_KEY_0);
    if (keyval >= GDK_KEY_KP_0 && keyval <= GDK_KEY_KP_9)
        return vbKeyNumpad0 + static_cast<int>(keyval - GDK_KEY_KP_0);
    switch (keyval) {
    case GDK_KEY_Escape: return vbKeyEscape;
    case GDK_KEY_KP_Add: return vbKeyAdd;
    case GDK_KEY_KP_Subtract: return vbKeySubtract;
    case GDK_KEY_plus:
    case GDK_KEY_equal: return vbKeyOemPlus;
    case GDK_KEY_minus: return vbKeyOemMinus;
    default: return 0;
    }
}

}  // namespace forms::detail

#pragma once
#include "platform/win32/Types.h"

namespace forms { class Form; }

namespace win32::detail {

// A window of the program is named by its Form's address, which is even; a window of another
// program (an X window) by its id shifted left with the lowest bit set. The desktop is the
// X id 0, which names no real window.
inline constexpr HWND DesktopHandle = 1;

inline bool is_foreign(HWND window) { return (window & 1) != 0; }
inline HWND foreign_handle(unsigned long xid) { return static_cast<HWND>(xid << 1) | 1; }
inline unsigned long foreign_xid(HWND window) { return static_cast<unsigned long>(window) >> 1; }

// The live window of the program the handle names, or null.
forms::Form* form_of(HWND window);

}  // namespace win32::detail

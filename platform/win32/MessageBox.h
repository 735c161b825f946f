#pragma once
#include "platform/win32/Types.h"

namespace win32 {

inline constexpr UINT MB_OK = 0;
inline constexpr UINT MB_YESNO = 4;
inline constexpr int IDOK = 1;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// A modal message box owned by the window (0: none), without an icon.
int MessageBoxA(HWND owner, const char* text, const char* caption, UINT type);

}  // namespace win32

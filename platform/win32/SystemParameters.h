#pragma once
#include "platform/win32/Types.h"

namespace win32 {

inline constexpr UINT SPI_SETDRAGFULLWINDOWS = 37;

// Only SPI_SETDRAGFULLWINDOWS is known: it sets whether this program's own move and size loops
// move the window live (1) or show an outline (0). The desktop's settings are never written.
BOOL SystemParametersInfoA(UINT action, UINT param, void* pv_param, UINT win_ini);

}  // namespace win32

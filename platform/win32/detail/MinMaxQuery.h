#pragma once
#include "platform/forms/Form.h"
#include "platform/win32/WindowProcedure.h"

namespace win32::detail {

// Asks the window's procedure chain for WM_GETMINMAXINFO, the record filled beforehand with the
// answer of a window that sets no limits of its own.
MINMAXINFO ask_min_max_info(HWND window);

// Where the maximised window goes: at the answered position from the work area's origin, at the
// answered size as far as the work area holds it.
forms::ScreenRect maximized_rect(HWND window);

}  // namespace win32::detail

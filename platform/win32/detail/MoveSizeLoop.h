#pragma once
#include "platform/win32/WindowProcedure.h"

namespace forms { class Form; }

namespace win32::detail {

// The modal move loop (HTCAPTION) or size loop (a sizing hit-test code) of a window. It takes
// the pointer and runs a nested main loop, so timers and other events go on, until a mouse
// button is released; then it returns. The window follows the pointer, or while full-window
// dragging is off an outline does and the window takes its new place or size at the release.
// Nothing happens when no button is held, for a window that is not in the normal state, for any
// other code, or while another loop runs.
void run_move_size_loop(forms::Form& form, WPARAM hit_test);

}  // namespace win32::detail

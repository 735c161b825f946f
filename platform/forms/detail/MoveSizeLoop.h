#pragma once
#include "platform/forms/Form.h"

namespace forms::detail {

// The modal move loop (no edges) or size loop (the edges that follow the pointer) of a window. It
// takes the pointer and the keyboard and runs a nested main loop, so timers and other events go
// on, until a mouse button is released; then it returns. The window follows the pointer, or while
// full-window dragging is off an outline does and the window takes its new place or size at the
// release. Escape ends the loop with the window back where and how big it was; no key reaches a
// control meanwhile. Nothing happens when no button is held, for a window that is not in the
// normal state, or while another loop runs.
void run_move_size_loop(Form& form, const Edges& edges);

// Whether the loops move and size the window live (true, the start) or show an outline.
void set_drag_full_windows(bool live);

}  // namespace forms::detail

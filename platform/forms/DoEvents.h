#pragma once

namespace forms {

// Processes every window event waiting for the GUI thread, then returns without waiting for more.
// One pass dispatches at most 10000 times, so a source that stays ready cannot hold it.
void DoEvents();

}  // namespace forms

#pragma once

namespace frame_testing {

enum class WindowManager { None, Openbox, Mutter };

// Gives this test program an X server of its own, so that its pointer input and its window
// manager touch no other test: starts Xvfb on a free display (and openbox or mutter on it when asked) and
// points DISPLAY at it. A child that a death test starts again finds the display already set
// and uses it. False when they could not be started.
bool start_private_display(WindowManager window_manager);
// Ends the servers this program started; a program that dies ends them too.
void end_private_display();

}  // namespace frame_testing

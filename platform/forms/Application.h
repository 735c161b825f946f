#pragma once

namespace forms::Application {

// Selects the X11 backend and connects to the display. False when there is no display.
bool Initialize(int& argc, char**& argv);
// Runs the message loop until Quit.
int Run();
void Quit(int exit_code);

}  // namespace forms::Application

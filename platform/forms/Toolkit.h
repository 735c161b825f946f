#pragma once

namespace forms::Toolkit {

// Selects the X11 backend and connects to the display. False when there is no display.
bool Initialize(int& argc, char**& argv);
// Runs the message loop; the program ends when its form unloads.
int Run();

}  // namespace forms::Toolkit

#pragma once
#include "platform/forms/Color.h"

namespace screen_reading {

// The colour of a pixel on the screen, read back from the X server.
forms::Color screen_pixel(int x, int y);

}  // namespace screen_reading

#pragma once
#include "platform/forms/Color.h"

namespace test_support {

// The colour of a pixel on the screen, read back from the X server.
forms::Color screen_pixel(int x, int y);

}  // namespace test_support

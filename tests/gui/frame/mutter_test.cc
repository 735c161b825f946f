// Under mutter, whose restore puts a window back where it was only when it did the maximise.
#include "tests/gui/frame/FrameTesting.h"

#include <gtest/gtest.h>

TEST(Mutter, RestoreReturnsToTheEarlierPlace)
{
    const forms::ScreenRect Start{300, 200, 1199, 797}, Desktop{0, 0, 1920, 1080};
    ASSERT_NO_FATAL_FAILURE(frame_testing::expect_move_maximise_and_restore(Start, Desktop));
}

// Under mutter, whose restore puts a window back where it was only when it did the maximise.
#include "tests/gui/frame/FrameTesting.h"

#include <gtest/gtest.h>

TEST(Mutter, RestoreReturnsToTheEarlierPlace)
{
    ASSERT_NO_FATAL_FAILURE(frame_testing::expect_move_maximise_and_restore());
}

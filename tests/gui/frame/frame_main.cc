#include "platform/forms/App.h"
#include "platform/forms/Toolkit.h"
#include "tests/gui/frame/PrivateDisplay.h"
#include "varnok/settings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#ifndef FRAME_TEST_WINDOW_MANAGER
#error "FRAME_TEST_WINDOW_MANAGER names the window manager the tests run under"
#endif

// The frame tests move the real pointer and may run a window manager: they get an X server of
// their own.
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Death tests start the program again rather than forking a process with toolkit threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    if (!frame_testing::start_private_display(frame_testing::WindowManager::FRAME_TEST_WINDOW_MANAGER)) {
        std::fputs("frame tests: could not start Xvfb (and the window manager)\n", stderr);
        frame_testing::end_private_display();
        return 1;
    }
    if (!forms::Toolkit::Initialize(argc, argv)) {
        std::fputs("frame tests: no display\n", stderr);
        frame_testing::end_private_display();
        return 1;
    }
    forms::App::Title(std::string(settings::AppTitle));
    const int result = RUN_ALL_TESTS();
    std::fflush(nullptr);
    // The toolkit still holds its connection: end at once rather than through exit handlers that
    // might touch the display after its server is gone.
    frame_testing::end_private_display();
    std::_Exit(result);
}

#include "platform/forms/App.h"
#include "platform/forms/Toolkit.h"
#include "tests/gui/browser/BrowserTesting.h"
#include "tests/support/RecordingDesktop.h"
#include "varnok/settings.h"

#include <gtest/gtest.h>

#include <cstdio>

// The desktop's settings are read once the toolkit starts, so its home is made before.
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    test_support::make_desktop_home();
    if (!forms::Toolkit::Initialize(argc, argv)) {
        std::fputs("The browser tests need a display: run them under xvfb-run -a\n", stderr);
        return 1;
    }
    forms::App::Title(std::string(settings::AppTitle));
    const int result = RUN_ALL_TESTS();
    test_support::remove_desktop_home();
    return result;
}

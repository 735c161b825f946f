#include "platform/forms/App.h"
#include "platform/forms/Toolkit.h"
#include "varnok/settings.h"

#include <gtest/gtest.h>

#include <cstdio>

// GUI tests run the real window system: they need a display (./test provides one).
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (!forms::Toolkit::Initialize(argc, argv)) {
        std::fputs("GUI tests need a display: run them under xvfb-run -a\n", stderr);
        return 1;
    }
    forms::App::Title(std::string(settings::AppTitle));
    return RUN_ALL_TESTS();
}

/*
 * Starts the toolkit first and returns 1 when there is no display; otherwise Main shows the window
 * and the toolkit's loop runs, its result being the exit code.
 */
#include "platform/forms/App.h"
#include "platform/forms/Toolkit.h"
#include "platform/webbrowser/RenderingPath.h"
#include "startup/入口函数.h"
#include "varnok/settings.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (!forms::Toolkit::Initialize(argc, argv)) {
        std::fputs("varnok: no display to open the window on; without a desktop, start it as: xvfb-run -a ./run\n",
                   stderr);
        return 1;
    }
    web::TakeRenderingPath();
    forms::App::Title(std::string(settings::AppTitle));
    Main();
    return forms::Toolkit::Run();
}

#pragma once
// WebKit's way of drawing pages, chosen once at start for the system the program runs on.
//
// WebKit's default renderer shares buffers with the GPU (DMA-BUF). With a GPU behind it, that is
// the fastest path. Without one (software GL, no render node, a remote or virtual X server) its
// fallback draws a canvas game several times slower than WebKit's software path, so there the
// software path is taken. VARNOK_RENDERER=hardware|software overrides the choice.
#include <string>

namespace web {

enum class RenderingPath { Hardware, Software };

// What the system reports about its graphics, gathered before the first view exists.
struct GraphicsReport {
    // VARNOK_RENDERER as given, empty when unset.
    std::string requested;
    bool render_node = false;
    // The display is reached through the network (a host before the colon of its name).
    bool remote_display = false;
    // The X server offers direct rendering (DRI2 or DRI3): it has a GPU of its own. A virtual
    // server such as Xvfb offers neither.
    bool direct_rendering = false;
    // The name of the GL driver the render node leads to, empty when the system does not say.
    std::string gl_driver;
};

struct RenderingChoice {
    RenderingPath path = RenderingPath::Hardware;
    // Why, in a few words, for the line on standard error.
    std::string reason;
};

RenderingChoice choose_rendering_path(const GraphicsReport& report);

// Gathers the report, takes the path it leads to and says which in one line on standard error.
// Call after the display is open and before the first web view is made.
void TakeRenderingPath();

}  // namespace web

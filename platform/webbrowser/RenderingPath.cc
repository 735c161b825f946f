/*
 * Decides whether WebKit draws pages with its GPU buffer renderer or without it, and passes a
 * software choice on through the process environment. The facts are gathered first into a plain
 * report, and the choice is then made from that report alone, without touching the system. Both
 * halves test the requested value first, and the driver name last, because gathering skips
 * whatever an earlier answer has made needless.
 */
#include "platform/webbrowser/RenderingPath.h"

#include <epoxy/egl.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace web {

namespace {

// Its data() goes straight to getenv, so it must stay a view of a whole string literal, which ends
// in a null character.
constexpr std::string_view RendererVariable = "VARNOK_RENDERER";

// Matches whole names only. An empty name, meaning the driver is unknown, gives false and so
// counts as hardware.
bool is_software_driver(const std::string& driver)
{
    for (const std::string_view software : {"swrast", "kms_swrast", "llvmpipe", "softpipe"})
        if (driver == software)
            return true;
    return false;
}

bool has_render_node()
{
    std::error_code error;
    // With the error code passed in, a missing or unreadable /dev/dri gives an end iterator
    // instead of an exception, and the answer is false.
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error))
        if (entry.path().filename().string().starts_with("renderD"))
            return true;
    return false;
}

// ":0" and "unix:0" are local; "host:10.0" (an ssh-forwarded or network display) is not.
bool is_remote_display(std::string_view name)
{
    // Searching from the end finds the colon before the display number even when the host part has
    // colons itself. For "host:10.0" the host is "host", so the display is remote; a name without
    // a colon, or with a path before it, is local.
    const auto colon = name.rfind(':');
    if (colon == std::string_view::npos || colon == 0)
        return false;
    const std::string_view host = name.substr(0, colon);
    return host != "unix" && !host.starts_with('/');
}

bool offers_direct_rendering(GdkDisplay* display)
{
    // Only an X server can lack these extensions, so any other kind of display passes.
    if (!GDK_IS_X11_DISPLAY(display))
        return true;
    Display* xdisplay = gdk_x11_display_get_xdisplay(display);
    int opcode = 0, event = 0, error = 0;
    return XQueryExtension(xdisplay, "DRI3", &opcode, &event, &error) ||
           XQueryExtension(xdisplay, "DRI2", &opcode, &event, &error);
}

// The driver Mesa picks for rendering without a window: the render node's, or its software
// rasteriser where the node has no GL of its own. Other GL stacks do not say, and are taken as
// hardware.
bool has_extension(EGLDisplay display, std::string_view name)
{
    const char* list = eglQueryString(display, EGL_EXTENSIONS);
    if (!list)
        return false;
    // Compares whole space-separated names, since a plain substring search would also accept a
    // longer name that contains this one. For "A B" the first pass tests "A" and leaves "B"; the
    // second finds no space, tests "B" and ends the loop.
    for (std::string_view rest = list; !rest.empty();) {
        const auto end = rest.find(' ');
        if (rest.substr(0, end) == name)
            return true;
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    return false;
}

std::string surfaceless_gl_driver()
{
    // Without a display the query returns the client extensions, which can be read before anything
    // is initialised.
    if (!has_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless"))
        return {};
    EGLDisplay display = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr))
        return {};
    // The name is copied before eglTerminate, since the driver's string need not outlive the
    // display.
    std::string driver;
    if (has_extension(display, "EGL_MESA_query_driver"))
        if (const char* name = eglGetDisplayDriverName(display))
            driver = name;
    eglTerminate(display);
    return driver;
}

GraphicsReport gather_report()
{
    GraphicsReport report;
    if (const char* requested = std::getenv(RendererVariable.data()))
        report.requested = requested;
    // The probes are skipped and their fields keep their defaults, which is harmless because
    // choose_rendering_path returns on these same two values before reading them. Any other value
    // falls through to the probes.
    if (report.requested == "hardware" || report.requested == "software")
        return report;
    GdkDisplay* display = gdk_display_get_default();
    report.render_node = has_render_node();
    report.remote_display = display && is_remote_display(gdk_display_get_name(display));
    report.direct_rendering = display && offers_direct_rendering(display);
    // Starting a GL driver costs some milliseconds; it is asked only where all else points to a GPU.
    if (report.render_node && !report.remote_display && report.direct_rendering)
        report.gl_driver = surfaceless_gl_driver();
    return report;
}

}  // namespace

// The first test that applies also supplies the reason, so a remote display on a machine without a
// render node is reported as "no GPU render node".
RenderingChoice choose_rendering_path(const GraphicsReport& report)
{
    if (report.requested == "hardware")
        return {RenderingPath::Hardware, "VARNOK_RENDERER=hardware"};
    if (report.requested == "software")
        return {RenderingPath::Software, "VARNOK_RENDERER=software"};
    if (!report.render_node)
        return {RenderingPath::Software, "no GPU render node"};
    if (report.remote_display)
        return {RenderingPath::Software, "remote display"};
    if (!report.direct_rendering)
        return {RenderingPath::Software, "virtual X server without direct rendering"};
    if (is_software_driver(report.gl_driver))
        return {RenderingPath::Software, "software GL (" + report.gl_driver + ")"};
    return {RenderingPath::Hardware, "GPU render node"};
}

void TakeRenderingPath()
{
    const GraphicsReport report = gather_report();
    // Only the software path changes the environment, replacing any earlier value; on the hardware
    // path a setting already there stays in force.
    const RenderingChoice choice = choose_rendering_path(report);
    // WebKit reads these when it makes its first view and hands them on to its web processes.
    if (choice.path == RenderingPath::Software)
        setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "1", 1);
    const bool unknown_request = !report.requested.empty() && report.requested != "hardware" &&
                                 report.requested != "software";
    std::fprintf(stderr, "varnok: pages drawn on the %s path (%s)%s\n",
                 choice.path == RenderingPath::Software ? "software" : "hardware", choice.reason.c_str(),
                 unknown_request ? "; VARNOK_RENDERER takes hardware or software" : "");
}

}  // namespace web

/*
 * Builds a desktop panel from raw Xlib calls on a connection of its own, so that the window
 * manager sees it as another client's window. The constructor sets the dock type and the reserved
 * strip before it maps the window, because a window manager reads these properties when it starts
 * managing a window.
 */
#include "tests/gui/frame/DockWindow.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace frame_testing {

DockWindow::DockWindow(DockEdge edge, const forms::ScreenRect& geometry) : m_display(XOpenDisplay(nullptr))
{
    // Without a connection m_window stays 0, and so does xid().
    if (!m_display)
        return;
    XSetWindowAttributes attributes{};
    attributes.background_pixel = BlackPixel(m_display, DefaultScreen(m_display));
    m_window = XCreateWindow(m_display, DefaultRootWindow(m_display), geometry.x, geometry.y, geometry.width,
                             geometry.height, 0, CopyFromParent, InputOutput, CopyFromParent, CWBackPixel, &attributes);
    Atom dock = XInternAtom(m_display, "_NET_WM_WINDOW_TYPE_DOCK", False);
    XChangeProperty(m_display, m_window, XInternAtom(m_display, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32,
                    PropModeReplace, reinterpret_cast<unsigned char*>(&dock), 1);
    // left, right, top, bottom (DockEdge's order), then the start and end of each along its edge.
    long strut[12] = {};
    const int side = static_cast<int>(edge);
    const long reserved[] = {geometry.x + geometry.width, DisplayWidth(m_display, DefaultScreen(m_display)) - geometry.x,
                             geometry.y + geometry.height, DisplayHeight(m_display, DefaultScreen(m_display)) - geometry.y};
    const bool upright = edge == DockEdge::Left || edge == DockEdge::Right;
    // A top panel at 0,0 of 1920 by 30 has side 2: strut[2] is 30, and its span along the edge,
    // strut[8] to strut[9], is 0 to 1919, the end included.
    strut[side] = reserved[side];
    strut[4 + 2 * side] = upright ? geometry.y : geometry.x;
    strut[5 + 2 * side] = upright ? geometry.y + geometry.height - 1 : geometry.x + geometry.width - 1;
    XChangeProperty(m_display, m_window, XInternAtom(m_display, "_NET_WM_STRUT_PARTIAL", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<unsigned char*>(strut), 12);
    XMapWindow(m_display, m_window);
    XSync(m_display, False);
}

DockWindow::~DockWindow()
{
    if (!m_display)
        return;
    if (m_window)
        XDestroyWindow(m_display, m_window);
    XSync(m_display, False);
    XCloseDisplay(m_display);
}

}  // namespace frame_testing

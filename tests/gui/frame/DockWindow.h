#pragma once
#include "platform/forms/Form.h"

struct _XDisplay;

namespace frame_testing {

// In the order of _NET_WM_STRUT_PARTIAL's sides.
enum class DockEdge { Left, Right, Top, Bottom };

// A desktop panel of another program: a dock window on its own X connection that reserves its
// own thickness along one edge of the screen (_NET_WM_STRUT_PARTIAL), shown while it lives.
class DockWindow {
public:
    DockWindow(DockEdge edge, const forms::ScreenRect& geometry);
    DockWindow(const DockWindow&) = delete;
    DockWindow& operator=(const DockWindow&) = delete;
    ~DockWindow();

    unsigned long xid() const { return m_window; }

private:
    _XDisplay* m_display;
    unsigned long m_window = 0;
};

}  // namespace frame_testing

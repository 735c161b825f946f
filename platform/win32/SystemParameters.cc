#include "platform/win32/SystemParameters.h"

namespace win32 {

namespace {

bool g_drag_full_windows = true;

}  // namespace

BOOL SystemParametersInfoA(UINT action, UINT param, void*, UINT)
{
    if (action != SPI_SETDRAGFULLWINDOWS)
        return 0;
    g_drag_full_windows = param != 0;
    return 1;
}

bool drag_full_windows() { return g_drag_full_windows; }

}  // namespace win32

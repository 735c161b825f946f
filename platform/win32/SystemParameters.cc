/*
 * Switches live window dragging for the program's own loops; any other action returns 0.
 */
#include "platform/win32/SystemParameters.h"

#include "platform/forms/detail/MoveSizeLoop.h"

namespace win32 {

BOOL SystemParametersInfoA(UINT action, UINT param, void*, UINT)
{
    if (action != SPI_SETDRAGFULLWINDOWS)
        return 0;
    // Any nonzero param means live.
    forms::detail::set_drag_full_windows(param != 0);
    return 1;
}

}  // namespace win32

#include "platform/win32/WindowProcedure.h"

#include "platform/forms/Form.h"
#include "platform/win32/detail/Desktop.h"
#include "platform/win32/detail/Handles.h"
#include "platform/win32/detail/MinMaxQuery.h"
#include "platform/win32/detail/MoveSizeLoop.h"

#include <gtkmm/window.h>

#include <algorithm>

namespace win32 {

namespace {

// Each window keeps its current procedure with its native window, so it goes with the window.
constexpr const char* ProcedureKey = "varnok-window-procedure";

// The largest size an X window can have: no tracking limit.
constexpr LONG UnlimitedSize = 32767;

// The procedure every window starts with.
LRESULT default_procedure(HWND window, UINT message, WPARAM wparam, LPARAM)
{
    if (message == WM_NCLBUTTONDOWN)
        if (forms::Form* form = detail::form_of(window))
            detail::run_move_size_loop(*form, wparam);
    return 0;
}

WNDPROC procedure_of(forms::Form& form)
{
    const auto* stored = static_cast<const WNDPROC*>(g_object_get_data(G_OBJECT(form.window().gobj()), ProcedureKey));
    return stored ? *stored : &default_procedure;
}

MINMAXINFO ask_with_work_area(HWND window, const forms::ScreenRect& area)
{
    MINMAXINFO info;
    info.ptMaxSize = POINT{area.width, area.height};
    info.ptMaxTrackSize = POINT{UnlimitedSize, UnlimitedSize};
    SendMessageA(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    return info;
}

}  // namespace

LRESULT SendMessageA(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    forms::Form* form = detail::form_of(window);
    return form ? procedure_of(*form)(window, message, wparam, lparam) : 0;
}

WNDPROC SetWindowLongA(HWND window, int index, WNDPROC procedure)
{
    forms::Form* form = detail::form_of(window);
    if (index != GWL_WNDPROC || !procedure || !form)
        return nullptr;
    const WNDPROC replaced = procedure_of(*form);
    g_object_set_data_full(G_OBJECT(form->window().gobj()), ProcedureKey, new WNDPROC(procedure),
                           [](gpointer stored) { delete static_cast<WNDPROC*>(stored); });
    return replaced;
}

LRESULT CallWindowProcA(WNDPROC procedure, HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    return procedure ? procedure(window, message, wparam, lparam) : 0;
}

namespace detail {

MINMAXINFO ask_min_max_info(HWND window) { return ask_with_work_area(window, work_area()); }

forms::ScreenRect maximized_rect(HWND window)
{
    const forms::ScreenRect area = work_area();
    const MINMAXINFO info = ask_with_work_area(window, area);
    return forms::ScreenRect{area.x + info.ptMaxPosition.x, area.y + info.ptMaxPosition.y,
                             std::clamp<int>(info.ptMaxSize.x, 1, std::max(1, area.width)),
                             std::clamp<int>(info.ptMaxSize.y, 1, std::max(1, area.height))};
}

}  // namespace detail

}  // namespace win32

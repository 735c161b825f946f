/*
 * Translates between numeric window messages and the typed WindowMessage that forms work with.
 * SendMessageA decodes a message for the form's current procedure; a WNDPROC installed by
 * SetWindowLongA sits there inside ProgramProcedure, which encodes the message again. Such a
 * procedure passes a message on by giving CallWindowProcA the pointer it replaced, and for the
 * first one installed that is own_procedure, which decodes once more and calls the form's default.
 */
#include "platform/win32/WindowProcedure.h"

#include "platform/forms/Form.h"

#include <optional>

namespace win32 {

namespace {

using forms::Edges;
using forms::WindowMessage;

struct FramePart {
    WPARAM hit_test;
    Edges edges;
};

// Both lookups read this table, so a code survives the trip there and back: 13 becomes left and
// top, and those edges become 13 again.
constexpr FramePart FrameParts[] = {
    {HTCAPTION, {}},
    {HTLEFT, {.left = true}},
    {HTRIGHT, {.right = true}},
    {HTTOP, {.top = true}},
    {HTTOPLEFT, {.left = true, .top = true}},
    {HTTOPRIGHT, {.top = true, .right = true}},
    {HTBOTTOM, {.bottom = true}},
    {HTBOTTOMLEFT, {.left = true, .bottom = true}},
    {HTBOTTOMRIGHT, {.right = true, .bottom = true}},
};

std::optional<Edges> edges_of(WPARAM hit_test)
{
    for (const auto& part : FrameParts)
        if (part.hit_test == hit_test)
            return part.edges;
    // No value means an unknown code, unlike the caption's entry, which is a value with no edge
    // set.
    return std::nullopt;
}

WPARAM hit_test_of(const Edges& edges)
{
    for (const auto& part : FrameParts)
        if (part.edges == edges)
            return part.hit_test;
    return 0;
}

void write_limits(const forms::SizeLimits& limits, MINMAXINFO& info)
{
    info.ptMaxPosition = POINT{limits.max_x, limits.max_y};
    info.ptMaxSize = POINT{limits.max_width, limits.max_height};
    info.ptMinTrackSize = POINT{limits.min_track_width, limits.min_track_height};
    info.ptMaxTrackSize = POINT{limits.max_track_width, limits.max_track_height};
}

// The values are positional and must follow the member order of SizeLimits.
forms::SizeLimits read_limits(const MINMAXINFO& info)
{
    return forms::SizeLimits{info.ptMaxPosition.x, info.ptMaxPosition.y, info.ptMaxSize.x, info.ptMaxSize.y,
                             info.ptMinTrackSize.x, info.ptMinTrackSize.y, info.ptMaxTrackSize.x, info.ptMaxTrackSize.y};
}

// Hands a message in the window's own words to its procedure; false for one it has no words for.
bool deliver(forms::Form& form, UINT message, WPARAM wparam, LPARAM lparam,
             const forms::WindowProcedure& procedure)
{
    if (message == WM_NCLBUTTONDOWN) {
        const auto edges = edges_of(wparam);
        if (edges)
            procedure(form, WindowMessage{.kind = WindowMessage::Kind::FramePress, .edges = *edges});
        return edges.has_value();
    }
    if (message == WM_GETMINMAXINFO && lparam) {
        auto& info = *reinterpret_cast<MINMAXINFO*>(lparam);
        // Starting from the caller's record keeps whatever limits the procedure leaves alone.
        forms::SizeLimits limits = read_limits(info);
        procedure(form, WindowMessage{.kind = WindowMessage::Kind::SizeLimits, .limits = &limits});
        write_limits(limits, info);
        return true;
    }
    return false;
}

// The procedure every window starts with: the window's own.
LRESULT own_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    // Calls the default directly: going through form->Procedure() would re-enter a program
    // procedure that forwards here, without end.
    if (forms::Form* form = forms::Form::from_handle(window))
        deliver(*form, message, wparam, lparam, &forms::Form::default_procedure);
    return 0;
}

// A procedure the program put in, spoken to in its own messages.
struct ProgramProcedure {
    WNDPROC procedure;

    void operator()(forms::Form& form, const WindowMessage& message) const
    {
        if (message.kind == WindowMessage::Kind::FramePress) {
            procedure(form.hWnd(), WM_NCLBUTTONDOWN, hit_test_of(message.edges), 0);
            return;
        }
        // Lives only for this call, so the procedure may change the record but must not keep its
        // address.
        MINMAXINFO info;
        write_limits(*message.limits, info);
        procedure(form.hWnd(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
        *message.limits = read_limits(info);
    }
};

}  // namespace

LRESULT SendMessageA(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (forms::Form* form = forms::Form::from_handle(window))
        deliver(*form, message, wparam, lparam, form->Procedure());
    return 0;
}

WNDPROC SetWindowLongA(HWND window, int index, WNDPROC procedure)
{
    forms::Form* form = forms::Form::from_handle(window);
    if (index != GWL_WNDPROC || !procedure || !form)
        return nullptr;
    const auto* current = form->Procedure().target<ProgramProcedure>();
    // Read out before the form's procedure is replaced below, while current still points to the
    // old one.
    const WNDPROC replaced = current ? current->procedure : &own_procedure;
    // The window's own procedure is put back unwrapped, so that a later call finds no
    // ProgramProcedure and reports own_procedure again.
    if (procedure == &own_procedure)
        form->Procedure(&forms::Form::default_procedure);
    else
        form->Procedure(ProgramProcedure{procedure});
    return replaced;
}

LRESULT CallWindowProcA(WNDPROC procedure, HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    return procedure ? procedure(window, message, wparam, lparam) : 0;
}

}  // namespace win32

#pragma once
#include "platform/forms/Color.h"
#include "platform/forms/Container.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Gtk { class Window; class Fixed; }

namespace forms {

enum class WindowStateValue { Normal = 0, Minimized = 1, Maximized = 2 };

// A rectangle on the screen, in screen pixels.
struct ScreenRect {
    int x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

// The edges of a window that follow the pointer in its size loop; none of them in its move loop.
struct Edges {
    bool left = false, top = false, right = false, bottom = false;
    friend bool operator==(const Edges&, const Edges&) = default;
};

// A window's size limits, in screen pixels: the place of the maximised window (counted from the
// origin of the work area) and its size, and the smallest and largest size a drag may give it.
struct SizeLimits {
    int max_x = 0, max_y = 0, max_width = 0, max_height = 0;
    int min_track_width = 0, min_track_height = 0, max_track_width = 0, max_track_height = 0;
};

class Form;

// What a window hands its procedure: a press on its frame (the edges to size; none for the
// title, which moves the window), or the size-limit query with the record to fill in.
struct WindowMessage {
    enum class Kind { FramePress, SizeLimits };
    Kind kind;
    Edges edges{};
    SizeLimits* limits = nullptr;
};
using WindowProcedure = std::function<void(Form& form, const WindowMessage& message)>;

// A top-level window without a system frame but with a taskbar button. It measures its own size
// and its children in twips.
class Form : public Container {
public:
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;
    ~Form() override;

    ScaleUnit ScaleMode() const override { return ScaleUnit::Twips; }
    Gtk::Fixed& child_area() override;

    // Outer size in twips.
    double Width() const;
    double Height() const;
    void Width(double twips);
    void Height(double twips);
    // Inner size in twips; the same as the outer size for a window without a frame.
    double ScaleWidth() const { return Width(); }
    double ScaleHeight() const { return Height(); }

    std::string Caption() const;
    void Caption(const std::string& text);
    void BackColor(Color color);
    Color BackColor() const { return m_back_color; }
    // Icon images by resource path, largest first.
    void Icon(const std::vector<std::string>& resource_paths);

    // Loads the window (raising Load once) and makes it visible.
    void Show();
    bool Loaded() const { return m_loaded; }
    bool Visible() const;

    // The state the window is really in, also after the window manager changed it. Where a
    // window manager runs, maximise and restore go through it, the maximised size limited as the
    // window's procedure answers; without one the window takes the place and size the procedure
    // answers (the monitor's work area unless it limits it), and normal gives back the place and
    // size it had before.
    WindowStateValue WindowState() const;
    void WindowState(WindowStateValue value);

    // Full screen: the window covers the whole monitor it is on, without the window manager's
    // panels, until it is set back; then it has the place, size and state it had before. The
    // window manager does it where one runs (it knows its panels), the window itself otherwise.
    void FullScreen(bool value);
    bool FullScreen() const;

    // Closes the window and ends the program at once with exit status 0: the program has this one
    // window, and nothing of it runs once the window is gone. The system's close command does the
    // same.
    [[noreturn]] void Unload();

    // A press on the window's own surface, not on a child: button (1 left, 2 right, 4 middle),
    // shift state, x and y in twips.
    std::function<void(int button, int shift, double x, double y)> MouseDown;
    // A key pressed anywhere in the window, before the control with the focus gets it: its key
    // code (KeyCodeConstants.h) and the shift state. Setting the
    // code to 0 keeps the key from the control.
    std::function<void(int& key_code, int shift)> KeyDown;
    // The window's size changed, or it was maximised or restored, by the program, the user or the
    // window manager.
    std::function<void()> Resize;

    // The window's handle: the one value that names this window to the platform's calls.
    std::intptr_t hWnd() const { return reinterpret_cast<std::intptr_t>(this); }
    // The live window the handle names, or null.
    static Form* from_handle(std::intptr_t handle);

    // The window's procedure. Every window starts with default_procedure, which runs the move or
    // size loop for a press on the frame and leaves the size limits as they come; a procedure put
    // in its place may hand messages on to it.
    const WindowProcedure& Procedure() const { return m_procedure; }
    void Procedure(WindowProcedure procedure);
    static void default_procedure(Form& form, const WindowMessage& message);
    // The limits the procedure answers, the record filled beforehand with the work area as the
    // maximised size and no tracking limits.
    SizeLimits size_limits();

    // For the platform layer.
    Gtk::Window& window();
    // The window's place and size on the screen.
    ScreenRect screen_rect() const;
    // Moves and sizes the window; its Width and Height report the new size at once.
    void place_on_screen(const ScreenRect& rect);

protected:
    // The window is created at its design client size, in twips, and centred when first shown.
    Form(double width_twips, double height_twips);
    // Called when the window loads, inside the first Show.
    virtual void on_load() {}
    // Stacks every container's children as they were added, the first one added in front.
    void finish_creation();

private:
    void on_configure(int width, int height);
    void on_window_state(unsigned changed, unsigned now);
    void limit_window_manager_size();
    ScreenRect maximized_rect();
    void raise_resize();
    void show_back_color_at_once();

    struct Impl;
    std::unique_ptr<Impl> m_impl;
    Color m_back_color{};
    bool m_loaded = false;
    double m_width, m_height;
    WindowStateValue m_state = WindowStateValue::Normal;
    bool m_iconified = false;
    bool m_window_managed_maximize = false;
    ScreenRect m_normal_rect;
    int m_configured_width = 0, m_configured_height = 0;
    WindowProcedure m_procedure = &Form::default_procedure;
};

}  // namespace forms

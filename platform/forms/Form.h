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

    // Minimised is the window manager's: it reports the state the window is really in.
    // Maximised is done here: the window takes the place and size its window procedure answers
    // (the monitor's work area unless the procedure limits it); normal gives back the place and
    // size the window had before it was maximised.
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

    // For the platform layer.
    Gtk::Window& window();
    // The window's place and size on the screen.
    ScreenRect screen_rect() const;
    // Moves and sizes the window; its Width and Height report the new size at once.
    void place_on_screen(const ScreenRect& rect);
    // The live window whose address the handle holds, or null.
    static Form* from_handle(std::intptr_t handle);

protected:
    // The window is created at its design client size, in twips, and centred when first shown.
    Form(double width_twips, double height_twips);
    // Called when the window loads, inside the first Show.
    virtual void on_load() {}
    // Stacks every container's children as they were added, the first one added in front.
    void finish_creation();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    Color m_back_color{};
    bool m_loaded = false;
    double m_width, m_height;
    WindowStateValue m_state = WindowStateValue::Normal;
    bool m_iconified = false;
    ScreenRect m_normal_rect;
};

}  // namespace forms

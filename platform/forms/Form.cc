#include "platform/forms/Form.h"

#include "platform/forms/Control.h"
#include "platform/forms/detail/Canvas.h"
#include "platform/forms/detail/Events.h"
#include "platform/forms/detail/KeyCodes.h"
#include "platform/forms/detail/Paint.h"
#include "platform/forms/detail/TabSequence.h"
#include "platform/win32/detail/MinMaxQuery.h"

#include <gdkmm/display.h>
#include <gdkmm/pixbuf.h>
#include <gdkmm/window.h>
#include <gtkmm/window.h>
#include <gdk/gdkx.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>

namespace forms {

struct Form::Impl {
    explicit Impl(Container& form) : tab_sequence(form) {}

    Gtk::Window window;
    detail::Canvas client{true};
    detail::TabSequence tab_sequence;
    bool full_screen = false;
    // Where the window was before it filled the screen.
    ScreenRect rect_before_full_screen;
};

namespace {

int whole_pixels(double twips) { return std::max(1, static_cast<int>(std::lround(twips / TwipsPerPixel))); }

// The windows that exist, so that a handle can be checked before it is used as a window.
std::set<const Form*>& live_forms()
{
    static std::set<const Form*> forms;
    return forms;
}

}  // namespace

Form::Form(double width_twips, double height_twips)
    : m_impl(std::make_unique<Impl>(*this)), m_width(width_twips), m_height(height_twips)
{
    live_forms().insert(this);
    auto& window = m_impl->window;
    window.set_decorated(false);
    window.set_position(Gtk::WIN_POS_CENTER);
    window.set_default_size(whole_pixels(width_twips), whole_pixels(height_twips));
    window.add(m_impl->client);
    m_impl->client.show();

    m_impl->client.signal_draw().connect([this](const Cairo::RefPtr<Cairo::Context>& cr) {
        const auto allocation = m_impl->client.get_allocation();
        detail::paint_color(cr, m_back_color, allocation.get_width(), allocation.get_height());
        return false;
    }, false);
    m_impl->client.signal_button_press_event().connect([this](GdkEventButton* event) {
        if (event->type != GDK_BUTTON_PRESS || event->window != m_impl->client.get_window()->gobj())
            return false;
        if (MouseDown)
            MouseDown(detail::button_number(event->button), detail::shift_state(event->state), event->x * TwipsPerPixel,
                      event->y * TwipsPerPixel);
        return true;
    });
    // The window manager, or the layer's own size loop, may change the size: the window reports
    // the size it really has.
    window.signal_configure_event().connect([this](GdkEventConfigure* event) {
        if (event->width != whole_pixels(m_width))
            m_width = event->width * TwipsPerPixel;
        if (event->height != whole_pixels(m_height))
            m_height = event->height * TwipsPerPixel;
        return false;
    }, false);
    window.signal_window_state_event().connect([this](GdkEventWindowState* event) {
        m_iconified = (event->new_window_state & GDK_WINDOW_STATE_ICONIFIED) != 0;
        return false;
    });
    window.signal_delete_event().connect([this](GdkEventAny*) -> bool { Unload(); });
    // Before the window's own handling, which hands the key to the control with the focus.
    window.signal_key_press_event().connect([this](GdkEventKey* event) {
        int key_code = detail::key_code(event->keyval);
        if (key_code == 0 || !KeyDown)
            return false;
        KeyDown(key_code, detail::shift_state(event->state));
        return key_code == 0;
    }, false);
    // Tab and Shift+Tab, and a web page that hands the focus back past its last or first element,
    // all ask the window to move the focus; it follows the window's one sequence.
    g_signal_connect(window.gobj(), "focus", G_CALLBACK(+[](GtkWidget* widget, GtkDirectionType direction,
                                                            gpointer tab_sequence) -> gboolean {
        if (direction != GTK_DIR_TAB_FORWARD && direction != GTK_DIR_TAB_BACKWARD)
            return FALSE;
        GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(widget));
        static_cast<detail::TabSequence*>(tab_sequence)->move_focus(focus, direction);
        return TRUE;
    }), &m_impl->tab_sequence);
}

Form::~Form() { live_forms().erase(this); }

Form* Form::from_handle(std::intptr_t handle)
{
    auto* form = reinterpret_cast<Form*>(handle);
    return live_forms().contains(form) ? form : nullptr;
}

Gtk::Fixed& Form::child_area() { return m_impl->client; }
Gtk::Window& Form::window() { return m_impl->window; }

double Form::Width() const { return m_width; }
double Form::Height() const { return m_height; }

void Form::Width(double twips)
{
    m_width = twips;
    m_impl->window.resize(whole_pixels(m_width), whole_pixels(m_height));
}

void Form::Height(double twips)
{
    m_height = twips;
    m_impl->window.resize(whole_pixels(m_width), whole_pixels(m_height));
}

std::string Form::Caption() const { return m_impl->window.get_title(); }
void Form::Caption(const std::string& text) { m_impl->window.set_title(text); }

void Form::BackColor(Color color)
{
    m_back_color = color;
    m_impl->client.queue_draw();
}

void Form::Icon(const std::vector<std::string>& resource_paths)
{
    std::vector<Glib::RefPtr<Gdk::Pixbuf>> images;
    for (const auto& path : resource_paths)
        images.push_back(Gdk::Pixbuf::create_from_resource(path));
    m_impl->window.set_icon_list(images);
}

void Form::Show()
{
    if (!m_loaded) {
        m_loaded = true;
        on_load();
    }
    m_impl->window.show();
}

bool Form::Visible() const { return m_impl->window.get_visible(); }

WindowStateValue Form::WindowState() const { return m_iconified ? WindowStateValue::Minimized : m_state; }

void Form::WindowState(WindowStateValue value)
{
    auto& window = m_impl->window;
    if (value == WindowStateValue::Minimized) {
        window.iconify();
        return;
    }
    if (m_iconified)
        window.deiconify();
    if (value == WindowStateValue::Maximized) {
        if (m_state == WindowStateValue::Normal)
            m_normal_rect = screen_rect();
        m_state = WindowStateValue::Maximized;
        place_on_screen(win32::detail::maximized_rect(reinterpret_cast<std::intptr_t>(this)));
    } else if (m_state == WindowStateValue::Maximized) {
        m_state = WindowStateValue::Normal;
        place_on_screen(m_normal_rect);
    }
}

bool Form::FullScreen() const { return m_impl->full_screen; }

void Form::FullScreen(bool value)
{
    auto& impl = *m_impl;
    if (value == impl.full_screen)
        return;
    impl.full_screen = value;
    const auto native = impl.window.get_window();
    GdkScreen* screen = impl.window.get_screen()->gobj();
    const bool managed = GDK_IS_X11_SCREEN(screen) &&
                         gdk_x11_screen_supports_net_wm_hint(screen, gdk_atom_intern_static_string("_NET_WM_STATE_FULLSCREEN"));
    if (value) {
        impl.rect_before_full_screen = screen_rect();
        GdkRectangle monitor{};
        gdk_monitor_get_geometry(native ? gdk_display_get_monitor_at_window(gdk_window_get_display(native->gobj()),
                                                                            native->gobj())
                                        : gdk_display_get_primary_monitor(gdk_display_get_default()),
                                 &monitor);
        // The window reports the screen's size at once, so that it can be laid out for it.
        m_width = monitor.width * TwipsPerPixel;
        m_height = monitor.height * TwipsPerPixel;
        if (managed)
            impl.window.fullscreen();
        else
            place_on_screen(ScreenRect{monitor.x, monitor.y, monitor.width, monitor.height});
    } else {
        const ScreenRect before = impl.rect_before_full_screen;
        m_width = before.width * TwipsPerPixel;
        m_height = before.height * TwipsPerPixel;
        if (managed)
            impl.window.unfullscreen();
        else
            place_on_screen(before);
    }
}

void Form::Unload()
{
    m_impl->window.hide();
    Gdk::Display::get_default()->flush();
    std::fflush(nullptr);
    std::_Exit(0);
}

ScreenRect Form::screen_rect() const
{
    int x = 0, y = 0;
    if (auto native = m_impl->window.get_window()) {
        native->get_origin(x, y);
        return ScreenRect{x, y, native->get_width(), native->get_height()};
    }
    m_impl->window.get_position(x, y);
    return ScreenRect{x, y, whole_pixels(m_width), whole_pixels(m_height)};
}

void Form::place_on_screen(const ScreenRect& rect)
{
    m_width = rect.width * TwipsPerPixel;
    m_height = rect.height * TwipsPerPixel;
    m_impl->window.move(rect.x, rect.y);
    m_impl->window.resize(whole_pixels(m_width), whole_pixels(m_height));
}

void Form::finish_creation()
{
    std::vector<Container*> pending{this};
    while (!pending.empty()) {
        Container* container = pending.back();
        pending.pop_back();
        container->restack();
        for (Control* child : container->children())
            if (auto* inner = dynamic_cast<Container*>(child))
                pending.push_back(inner);
    }
}

}  // namespace forms

#include "platform/forms/Form.h"

#include "platform/forms/Control.h"
#include "platform/forms/detail/Canvas.h"
#include "platform/forms/detail/Desktop.h"
#include "platform/forms/detail/Events.h"
#include "platform/forms/detail/KeyCodes.h"
#include "platform/forms/detail/MoveSizeLoop.h"
#include "platform/forms/detail/Paint.h"
#include "platform/forms/detail/TabSequence.h"

#include <gdkmm/cursor.h>
#include <gdkmm/display.h>
#include <gdkmm/pixbuf.h>
#include <gdkmm/window.h>
#include <gtkmm/window.h>
#include <gdk/gdkx.h>

#include <algorithm>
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

// The largest size an X window can have: no tracking limit.
constexpr int UnlimitedSize = 32767;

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
        on_configure(event->width, event->height);
        return false;
    }, false);
    window.signal_window_state_event().connect([this](GdkEventWindowState* event) {
        on_window_state(event->changed_mask, event->new_window_state);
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
    // Where the window and its controls set no pointer of their own they mean the default one, not
    // whatever lies behind the window (the X server's cross where no window manager runs): the
    // theme's, or the X server's arrow where the theme has none.
    window.signal_realize().connect([this] {
        auto display = m_impl->window.get_display();
        auto cursor = Gdk::Cursor::create(display, "default");
        m_impl->window.get_window()->set_cursor(cursor ? cursor : Gdk::Cursor::create(display, Gdk::LEFT_PTR));
        show_back_color_at_once();
    }, true);
}

Form::~Form() { live_forms().erase(this); }

Form* Form::from_handle(std::intptr_t handle)
{
    auto* form = reinterpret_cast<Form*>(handle);
    return live_forms().contains(form) ? form : nullptr;
}

void Form::Procedure(WindowProcedure procedure)
{
    if (procedure)
        m_procedure = std::move(procedure);
}

void Form::default_procedure(Form& form, const WindowMessage& message)
{
    if (message.kind == WindowMessage::Kind::FramePress)
        detail::run_move_size_loop(form, message.edges);
}

SizeLimits Form::size_limits()
{
    const ScreenRect area = detail::work_area();
    SizeLimits limits{.max_width = area.width,
                      .max_height = area.height,
                      .max_track_width = UnlimitedSize,
                      .max_track_height = UnlimitedSize};
    const WindowProcedure procedure = m_procedure;
    procedure(*this, WindowMessage{.kind = WindowMessage::Kind::SizeLimits, .limits = &limits});
    return limits;
}

// The window reports the size it really has, whoever changed it (the window manager, the layer's
// own size loop), keeping the fraction of a pixel its own Width and Height were given.
void Form::on_configure(int width, int height)
{
    if (width != whole_pixels(m_width))
        m_width = width * TwipsPerPixel;
    if (height != whole_pixels(m_height))
        m_height = height * TwipsPerPixel;
    if (width == m_configured_width && height == m_configured_height)
        return;
    const bool first = m_configured_width == 0;
    m_configured_width = width;
    m_configured_height = height;
    if (!first)
        raise_resize();
}

// The window manager's word on the state: minimised, and maximised or not, whoever asked for it.
void Form::on_window_state(unsigned changed, unsigned now)
{
    m_iconified = (now & GDK_WINDOW_STATE_ICONIFIED) != 0;
    if (!(changed & GDK_WINDOW_STATE_MAXIMIZED))
        return;
    const bool maximized = (now & GDK_WINDOW_STATE_MAXIMIZED) != 0;
    m_window_managed_maximize = maximized;
    const WindowStateValue state = maximized ? WindowStateValue::Maximized : WindowStateValue::Normal;
    if (state == m_state)
        return;
    m_state = state;
    raise_resize();
}

void Form::raise_resize()
{
    if (Resize)
        Resize();
}

// The window manager maximises to its work area within the window's largest size, which the
// window's procedure answers.
void Form::limit_window_manager_size()
{
    const ScreenRect area = detail::work_area();
    const SizeLimits limits = size_limits();
    GdkGeometry geometry{};
    geometry.max_width = std::clamp(limits.max_width, 1, UnlimitedSize);
    geometry.max_height = std::clamp(limits.max_height, 1, UnlimitedSize);
    if (limits.max_width >= area.width && limits.max_height >= area.height)
        geometry.max_width = geometry.max_height = UnlimitedSize;
    m_impl->window.set_geometry_hints(m_impl->window, geometry, Gdk::HINT_MAX_SIZE);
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
    show_back_color_at_once();
    m_impl->client.queue_draw();
}

// The X server fills what a resize newly exposes with the window's background at once, before
// the window and its web views have drawn there: the window's own colour, not black or white.
void Form::show_back_color_at_once()
{
    auto native = m_impl->window.get_window();
    if (!native)
        return;
    const GdkRGBA color{m_back_color.r / 255.0, m_back_color.g / 255.0, m_back_color.b / 255.0, 1.0};
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    gdk_window_set_background_rgba(native->gobj(), &color);
    G_GNUC_END_IGNORE_DEPRECATIONS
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
        if (detail::window_manager_running()) {
            m_state = WindowStateValue::Maximized;
            m_window_managed_maximize = true;
            limit_window_manager_size();
            window.maximize();
            return;
        }
        if (m_state == WindowStateValue::Normal)
            m_normal_rect = screen_rect();
        m_state = WindowStateValue::Maximized;
        place_on_screen(maximized_rect());
    } else if (m_state == WindowStateValue::Maximized) {
        m_state = WindowStateValue::Normal;
        if (m_window_managed_maximize)
            window.unmaximize();
        else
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

// At the answered position from the work area's origin, at the answered size as far as the work
// area holds it.
ScreenRect Form::maximized_rect()
{
    const ScreenRect area = detail::work_area();
    const SizeLimits limits = size_limits();
    return ScreenRect{area.x + limits.max_x, area.y + limits.max_y,
                      std::clamp(limits.max_width, 1, std::max(1, area.width)),
                      std::clamp(limits.max_height, 1, std::max(1, area.height))};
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

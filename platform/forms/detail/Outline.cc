/*
 * Draws a hollow frame as a popup window cut to shape. The constructor realizes the window, so its
 * native window exists before a shape is set on it. Each show() stores the rectangle, then moves,
 * resizes and reshapes that same window, and the draw handler paints from the stored rectangle.
 */
#include "platform/forms/detail/Outline.h"

#include <cairomm/region.h>
#include <gdkmm/window.h>
#include <gtkmm/window.h>

#include <algorithm>

namespace forms::detail {

namespace {

// Black, white, black: the frame shows on light and on dark backgrounds alike.
constexpr int Thickness = 3;

}  // namespace

struct Outline::Impl {
    Gtk::Window window{Gtk::WINDOW_POPUP};
    forms::ScreenRect rect;
};

Outline::Outline() : m_impl(std::make_unique<Impl>())
{
    auto& window = m_impl->window;
    window.set_name("move-size-outline");
    window.set_app_paintable(true);
    window.signal_draw().connect([this](const Cairo::RefPtr<Cairo::Context>& cr) {
        cr->set_source_rgb(0, 0, 0);
        cr->paint();
        cr->set_source_rgb(1, 1, 1);
        cr->set_line_width(1);
        // The half-pixel offsets centre the white line on the middle one of the three pixels: at
        // width 100 its sides lie at x 1.5 and 98.5, filling columns 1 and 98.
        cr->rectangle(1.5, 1.5, std::max(0, m_impl->rect.width - 3), std::max(0, m_impl->rect.height - 3));
        cr->stroke();
        return true;
    });
    gtk_widget_realize(GTK_WIDGET(window.gobj()));
    // The pointer passes through to what lies below.
    window.get_window()->input_shape_combine_region(Cairo::Region::create(), 0, 0);
}

Outline::~Outline() = default;

void Outline::show(const forms::ScreenRect& rect)
{
    m_impl->rect = rect;
    const int width = std::max(1, rect.width), height = std::max(1, rect.height);
    auto shape = Cairo::Region::create(Cairo::RectangleInt{0, 0, width, height});
    // With either side at 6 pixels or less there is no room for a hole, so the shape stays solid.
    if (width > 2 * Thickness && height > 2 * Thickness)
        shape->subtract(Cairo::RectangleInt{Thickness, Thickness, width - 2 * Thickness, height - 2 * Thickness});
    auto& window = m_impl->window;
    window.move(rect.x, rect.y);
    window.resize(width, height);
    window.get_window()->shape_combine_region(shape, 0, 0);
    window.show();
    window.queue_draw();
}

}  // namespace forms::detail

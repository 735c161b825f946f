#pragma once
#include "platform/forms/Color.h"

#include <cairomm/context.h>

namespace forms::detail {

// Fills the widget's own area: the context handed to a child may reach beyond it.
inline void paint_color(const Cairo::RefPtr<Cairo::Context>& cr, Color color, int width, int height)
{
    cr->save();
    cr->rectangle(0, 0, width, height);
    cr->clip();
    cr->set_source_rgb(color.r / 255.0, color.g / 255.0, color.b / 255.0);
    cr->paint();
    cr->restore();
}

}  // namespace forms::detail

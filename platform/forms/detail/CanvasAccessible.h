#pragma once
#include <glib-object.h>

namespace forms::detail {

// What assistive technologies see of a container's child area: the toolkit's container
// accessible, reported as showing only while some of it is seen on screen, and with a "click"
// action while its canvas has one.
GType canvas_accessible_type();

}  // namespace forms::detail

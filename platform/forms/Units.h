#pragma once

namespace forms {

// The unit in which a container measures its children.
enum class ScaleUnit { Twips, Pixels };

inline constexpr double TwipsPerPixel = 15.0;

// A control's design position and size, always in twips, whatever its container's unit.
struct DesignRect {
    double left = 0, top = 0, width = 0, height = 0;
};

}  // namespace forms

#pragma once
#include <string>

namespace forms {

// A font asked for by face name; an empty name keeps the platform's default face.
struct Font {
    std::string name;
    double size_points = 0;  // 0 keeps the default size
    int weight = 400;        // 700 is bold
};

}  // namespace forms

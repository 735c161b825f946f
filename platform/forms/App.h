#pragma once
#include <string>

namespace forms::App {

// The program file's name without its extension.
std::string EXEName();
// The application title, which captions message boxes shown without a caption.
const std::string& Title();
void Title(const std::string& title);

}  // namespace forms::App

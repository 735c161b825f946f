#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace win32 {

// Turns bytes in the character set of the current LC_CTYPE locale (this platform's stand-in for
// the ANSI code page) into UTF-8 text. Each byte that does not start a valid character of that
// set becomes U+FFFD; the conversion never fails.
std::string ansi_to_text(const std::vector<std::uint8_t>& bytes);

}  // namespace win32

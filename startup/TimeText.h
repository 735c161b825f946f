#pragma once
#include <string>
#include <string_view>

// The seconds since local midnight with their fraction, held as a single-precision number and
// written as single_to_text does, with the decimal separator of the current LC_NUMERIC locale.
// Each call reads the clock afresh.
std::string TimeText();

// A single-precision number written the classic way: at most seven significant digits, no
// thousands separator, no trailing zeros or trailing separator, a leading zero before the
// separator under one. Magnitudes from ten million up take the exponent form "1.234568E+07".
std::string single_to_text(float value, std::string_view decimal_separator);

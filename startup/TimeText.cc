/*
 * Formats a single by first rounding it to seven significant digits and letting the resulting
 * exponent choose plain or exponent form; the separator is swapped in last, because the helpers
 * look for a point. At 12:34:56.789 the clock gives 45296.789, exponent 4, hence two decimals:
 * "45296.79".
 */
#include "startup/TimeText.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <ctime>
#include <system_error>

namespace {

constexpr int SignificantDigits = 7;

std::string float_chars(float value, std::chars_format format, int precision)
{
    // Long enough for the smallest single, about 1.4E-45: plain_form then asks for 51 decimals, 54
    // characters with a minus sign.
    char buffer[64];
    const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof buffer, value, format, precision);
    return std::string(buffer, result.ptr);
}

// The decimal exponent of the value once rounded to seven significant digits.
int rounded_exponent(float value)
{
    const std::string scientific = float_chars(value, std::chars_format::scientific, SignificantDigits - 1);
    const std::size_t exponent_at = scientific.find('e') + 1;
    // from_chars rejects a plus sign, so the sign is skipped here and applied at the end.
    const std::size_t digits_at = exponent_at + 1;  // after the exponent's sign
    int exponent = 0;
    std::from_chars(scientific.data() + digits_at, scientific.data() + scientific.size(), exponent);
    return scientific[exponent_at] == '-' ? -exponent : exponent;
}

void drop_trailing_zeros(std::string& number)
{
    // Without a point the zeros belong to the integer: 1200000 must stay whole.
    if (number.find('.') == std::string::npos)
        return;
    number.erase(number.find_last_not_of('0') + 1);
    if (number.back() == '.')
        number.pop_back();
}

std::string exponent_form(float value)
{
    const std::string scientific = float_chars(value, std::chars_format::scientific, SignificantDigits - 1);
    const std::size_t exponent_at = scientific.find('e');
    std::string mantissa = scientific.substr(0, exponent_at);
    drop_trailing_zeros(mantissa);
    return mantissa + "E" + scientific.substr(exponent_at + 1);
}

// For an exponent below seven: as many decimals as leave seven significant digits.
std::string plain_form(float value, int exponent)
{
    std::string number = float_chars(value, std::chars_format::fixed, SignificantDigits - 1 - exponent);
    drop_trailing_zeros(number);
    return number;
}

}  // namespace

std::string single_to_text(float value, std::string_view decimal_separator)
{
    // Infinity and NaN have no exponent for rounded_exponent to read.
    if (!std::isfinite(value))
        return float_chars(value, std::chars_format::general, SignificantDigits);
    const int exponent = rounded_exponent(value);
    std::string number = exponent >= SignificantDigits ? exponent_form(value) : plain_form(value, exponent);
    const std::size_t point = number.find('.');
    if (point != std::string::npos)
        number.replace(point, 1, decimal_separator);
    return number;
}

std::string TimeText()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    // Below 86401 even with a leap second, so the text takes the plain form.
    const double seconds = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + now.tv_nsec / 1e9;
    return single_to_text(static_cast<float>(seconds), std::localeconv()->decimal_point);
}

// Single-precision numbers as text: for every bit pattern the text is at most seven significant
// digits that read back to the value as rounded, in plain form below ten million.
#include "startup/TimeText.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

int significant_digits(std::string_view mantissa)
{
    const std::size_t first = mantissa.find_first_of("123456789");
    if (first == std::string_view::npos)
        return 0;
    int count = 0;
    for (std::size_t at = first; at < mantissa.size(); ++at)
        count += mantissa[at] >= '0' && mantissa[at] <= '9';
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < sizeof(float) + 1)
        return 0;
    float value = 0;
    std::memcpy(&value, data, sizeof value);
    // A comma, a point or a two-byte separator, as locales have them.
    constexpr std::string_view Separators[] = {".", ",", "\xD9\xAB"};
    const std::string_view separator = Separators[data[sizeof value] % 3];
    std::string text = single_to_text(value, separator);
    if (!std::isfinite(value))
        return 0;

    const std::size_t separator_at = text.find(separator);
    if (separator_at != std::string::npos)
        text.replace(separator_at, separator.size(), ".");
    const std::size_t exponent_at = text.find('E');
    require((exponent_at != std::string::npos) == (std::fabs(value) >= 9999999.5f));
    const std::string mantissa = text.substr(0, exponent_at);
    require(significant_digits(mantissa) <= 7);
    if (mantissa.find('.') != std::string::npos)
        require(mantissa.back() != '0' && mantissa.back() != '.');
    require(mantissa.front() != '.' && (mantissa.size() < 2 || mantissa.substr(0, 2) != "-."));

    char* end = nullptr;
    const double read_back = std::strtod(text.c_str(), &end);
    require(end == text.c_str() + text.size());
    require(std::fabs(read_back - value) <= std::fabs(static_cast<double>(value)) * 5e-7 + 1e-300);
    return 0;
}

// The keyword tests on addresses and markup from pages: whatever the bytes, each answer is a
// question of what the text contains, so it survives text around it, and the scheme test
// ignores the case of the scheme only.
#include "browser/NewWindowRouting.h"
#include "browser/PageQuieting.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

std::string upper_case_ascii(std::string_view text)
{
    std::string upper(text);
    for (char& character : upper) {
        if (character >= 'a' && character <= 'z')
            character = static_cast<char>(character - 'a' + 'A');
    }
    return upper;
}

bool starts_with(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string surrounded = "x" + std::string(text) + "y";

    require(!opens_outside_the_box(text) || opens_outside_the_box(surrounded));
    require(!keeps_page_dialogs(text) || keeps_page_dialogs(surrounded));
    require(!silences_alerts(text) || silences_alerts(surrounded));

    const std::string upper = upper_case_ascii(text);
    require(has_web_scheme(text) == has_web_scheme(upper));
    require(has_web_scheme(text) == (starts_with(upper, "HTTP://") || starts_with(upper, "HTTPS://")));
    require(!has_web_scheme(surrounded));
    return 0;
}

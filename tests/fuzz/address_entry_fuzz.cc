// The address strip's check of typed text: any bytes give either one of its three messages or an
// address to load (holding http:// or starting with https://) that the check itself accepts
// unchanged.
#include "browser/AddressEntry.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string_view>

namespace {

const std::set<std::string_view> Messages = {"网址不能为空!", "网址不能有*号!", "网址不能有,号!"};

void require(bool condition)
{
    if (!condition)
        std::abort();
}

bool has_upper_case_ascii(std::string_view text)
{
    for (const char character : text) {
        if (character >= 'A' && character <= 'Z')
            return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view typed(reinterpret_cast<const char*>(data), size);
    const AddressEntry entry = check_typed_address(typed);
    if (!entry.message.empty()) {
        require(Messages.count(entry.message) == 1);
        require(entry.address.empty());
        return 0;
    }
    const std::string_view address = entry.address;
    require(address.find("http://") != std::string_view::npos || address.starts_with("https://"));
    require(address.find_first_of("*,") == std::string_view::npos);
    require(address.front() != ' ' && address.back() != ' ');
    require(!has_upper_case_ascii(address));
    require(address.size() <= typed.size() + 7);
    const AddressEntry again = check_typed_address(address);
    require(again.message.empty() && again.address == address);
    return 0;
}

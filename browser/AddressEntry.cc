#include "browser/AddressEntry.h"

namespace {

// Only the space character is trimmed: tabs and other white space stay part of the address.
std::string_view trim_spaces(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// ASCII letters only. Every other byte is kept as it is, so UTF-8 text stays valid and any byte
// sequence passes through unharmed.
std::string lower_case(std::string_view text)
{
    std::string lowered(text);
    for (char& character : lowered) {
        if (character >= 'A' && character <= 'Z')
            character = static_cast<char>(character - 'A' + 'a');
    }
    return lowered;
}

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

}  // namespace

AddressEntry check_typed_address(std::string_view typed)
{
    if (trim_spaces(typed).empty())
        return {"网址不能为空!", ""};
    std::string A = lower_case(trim_spaces(typed));
    if (contains(A, "*"))
        return {"网址不能有*号!", ""};
    if (contains(A, ","))
        return {"网址不能有,号!", ""};
    // A secure address is loaded as typed: with the prefix in front it could never load.
    if (!contains(A, "http://") && !A.starts_with("https://"))
        A = "http://" + A;
    return {"", A};
}

// The address strip's check and normalisation of a typed address.
#include "browser/AddressEntry.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// One typed text and what must come of it. In the cases below either message or address is empty:
// a refused text gives no address, and an accepted one no message.
struct Typed {
    const char* name;
    std::string text;
    std::string message;
    std::string address;
};

// GoogleTest finds this by overload and prints the case's name in failure output, in place of a
// dump of the struct.
void PrintTo(const Typed& typed, std::ostream* out) { *out << typed.name; }

class TypedAddress : public ::testing::TestWithParam<Typed> {};

TEST_P(TypedAddress, GivesTheMessageOrTheNormalisedAddress)
{
    const AddressEntry entry = check_typed_address(GetParam().text);
    EXPECT_EQ(entry.message, GetParam().message);
    EXPECT_EQ(entry.address, GetParam().address);
}

INSTANTIATE_TEST_SUITE_P(AddressEntry, TypedAddress,
    ::testing::Values(
        Typed{"nothing", "", "网址不能为空!", ""},
        Typed{"spaces_only", "      ", "网址不能为空!", ""},
        Typed{"capitals_and_spaces_without_scheme", "  Game.Example.TEST/Path?Q=A  ", "",
              "http://game.example.test/path?q=a"},
        Typed{"scheme_in_capitals", "HTTP://Game.Example/", "", "http://game.example/"},
        Typed{"scheme_only_inside", "game.example/go?to=Http://other.example", "",
              "game.example/go?to=http://other.example"},
        Typed{"secure_scheme", "https://game.example/", "", "https://game.example/"},
        Typed{"secure_scheme_in_capitals_with_spaces", "  HTTPS://Pay.Example/Top  ", "", "https://pay.example/top"},
        Typed{"secure_scheme_only_inside", "game.example/go?to=https://other.example", "",
              "http://game.example/go?to=https://other.example"},
        Typed{"star", "game.example/*", "网址不能有*号!", ""},
        Typed{"comma", "game.example/a,b", "网址不能有,号!", ""},
        Typed{"star_before_comma", ",game.example/*", "网址不能有*号!", ""},
        Typed{"inner_spaces_kept", " game example ", "", "http://game example"},
        Typed{"tabs_and_line_breaks_kept", "\tgame.example\n", "", "http://\tgame.example\n"},
        Typed{"tab_alone_is_not_empty", " \t ", "", "http://\t"},
        Typed{"ideographic_space_kept", "\xe3\x80\x80game.example", "", "http://\xe3\x80\x80game.example"},
        Typed{"letters_beyond_ascii_kept", "\xef\xbc\xa7\xc3\x84.\xe6\xb8\xb8\xe6\x88\x8f", "",
              "http://\xef\xbc\xa7\xc3\x84.\xe6\xb8\xb8\xe6\x88\x8f"},
        Typed{"control_characters_kept", std::string("\x01Game\x7f\0x", 8), "",
              std::string("http://\x01game\x7f\0x", 15)},
        Typed{"invalid_utf8_and_unpaired_surrogate_pass_through", "\xff\xc0Game\xed\xa0\x80", "",
              "http://\xff\xc0game\xed\xa0\x80"}),
    [](const auto& info) { return std::string(info.param.name); });

// 8 << 20 is 8388608 characters, so a length limit or a cut would show up in the comparison.
TEST(AddressEntry, MegabytesAreNormalisedWhole)
{
    const std::string typed = "   HTTP://Game.Example/?Q=" + std::string(8 << 20, 'Q') + "   ";
    const AddressEntry entry = check_typed_address(typed);
    EXPECT_EQ(entry.message, "");
    EXPECT_EQ(entry.address, "http://game.example/?q=" + std::string(8 << 20, 'q'));
    // A text of nothing but spaces is trimmed to empty at this size too, and gets the message for
    // an empty address.
    EXPECT_EQ(check_typed_address(std::string(8 << 20, ' ')).message, "网址不能为空!");
}

}  // namespace

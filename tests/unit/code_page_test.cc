/*
 * Checks how bytes in the character set of the current locale become UTF-8 text. Each case
 * switches LC_CTYPE, converts its bytes and compares the result, and the guard object puts the
 * locale back afterwards. The locale is state of the whole process, so a case that left it changed
 * would alter the ones after it.
 */
#include "platform/win32/CodePage.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

const std::string Replacement = "\uFFFD";

// Switches the character-set locale for one test and restores the one before.
class CharacterSetLocale {
public:
    // A null name only asks for the current locale. The answer is copied into a string because a
    // later setlocale call may overwrite the buffer it points to.
    explicit CharacterSetLocale(const char* name) : m_previous(std::setlocale(LC_CTYPE, nullptr))
    {
        // A locale that is not installed gives null and changes nothing; the test then stops at
        // its ASSERT instead of converting in the wrong character set.
        m_switched = std::setlocale(LC_CTYPE, name) != nullptr;
    }
    CharacterSetLocale(const CharacterSetLocale&) = delete;
    CharacterSetLocale& operator=(const CharacterSetLocale&) = delete;
    ~CharacterSetLocale() { std::setlocale(LC_CTYPE, m_previous.c_str()); }
    bool switched() const { return m_switched; }

private:
    std::string m_previous;
    bool m_switched = false;
};

std::string repeated(const std::string& piece, int times)
{
    std::string text;
    for (int count = 0; count < times; ++count)
        text += piece;
    return text;
}

struct Conversion {
    const char* name;
    const char* locale;
    std::string bytes;
    std::string text;
};

class AnsiToText : public testing::TestWithParam<Conversion> {};

TEST_P(AnsiToText, ConvertsFromTheLocalesCharacterSet)
{
    const CharacterSetLocale locale(GetParam().locale);
    ASSERT_TRUE(locale.switched()) << GetParam().locale;
    // Built from the iterators and not from a C string, so NUL bytes inside the input are kept.
    const std::vector<std::uint8_t> bytes(GetParam().bytes.begin(), GetParam().bytes.end());
    EXPECT_EQ(win32::ansi_to_text(bytes), GetParam().text);
}

// Every byte that cannot be decoded gives one replacement character of its own, not one for the
// whole broken sequence: the two bytes of an unfinished character give two, and an encoded
// surrogate gives three. In the C locale bytes from 0x80 up count as undecodable, so the three
// UTF-8 bytes of one Chinese character give three. The long case turns 12000 bytes into 18000, as
// each 0xff grows to three bytes. The s suffix keeps NUL bytes in the literals.
INSTANTIATE_TEST_SUITE_P(
    CodePage, AnsiToText,
    testing::Values(Conversion{"AsciiInTheCLocale", "C", "ok", "ok"},
                    Conversion{"NulBytesStay", "C", "o\0k"s, "o\0k"s},
                    Conversion{"HighBytesInTheCLocale", "C", "\xffok\x80", Replacement + "ok" + Replacement},
                    Conversion{"ChineseInTheCLocale", "C", "中", repeated(Replacement, 3)},
                    Conversion{"ChineseInUtf8", "C.UTF-8", "中文ok", "中文ok"},
                    Conversion{"NulBytesStayInUtf8", "C.UTF-8", "\0o\0\xffk\0"s, "\0o\0"s + Replacement + "k\0"s},
                    Conversion{"InvalidByteInUtf8", "C.UTF-8", "o\xffk", "o" + Replacement + "k"},
                    Conversion{"UnfinishedAtTheEnd", "C.UTF-8", "ok\xe4\xb8", "ok" + repeated(Replacement, 2)},
                    Conversion{"LongerThanOneBuffer", "C.UTF-8", repeated("中\xff", 3000),
                               repeated("中" + Replacement, 3000)},
                    Conversion{"Empty", "C.UTF-8", "", ""},
                    Conversion{"PastTheLastCodePointInUtf8", "C.UTF-8", "\xf4\x99\x99\x99ok",
                               repeated(Replacement, 4) + "ok"},
                    Conversion{"SurrogateInUtf8", "C.UTF-8", "\xed\xa0\x80", repeated(Replacement, 3)},
                    Conversion{"OverlongInUtf8", "C.UTF-8", "\xc0\xaf\xe0\x80\xaf", repeated(Replacement, 5)},
                    Conversion{"LastCodePointInUtf8", "C.UTF-8", "\xf4\x8f\xbf\xbf", "\xf4\x8f\xbf\xbf"}),
    [](const testing::TestParamInfo<Conversion>& info) { return std::string(info.param.name); });

}  // namespace

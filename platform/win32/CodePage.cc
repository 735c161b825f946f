#include "platform/win32/CodePage.h"

#include <iconv.h>
#include <langinfo.h>

#include <cerrno>
#include <string_view>

namespace win32 {
namespace {

constexpr std::string_view ReplacementCharacter = "\xEF\xBF\xBD";

// Owns one iconv conversion descriptor from the given character set to UTF-8.
class Converter {
public:
    explicit Converter(const char* character_set) : m_descriptor(iconv_open("UTF-8", character_set)) {}
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    ~Converter()
    {
        if (valid())
            iconv_close(m_descriptor);
    }

    bool valid() const { return m_descriptor != reinterpret_cast<iconv_t>(-1); }
    iconv_t descriptor() const { return m_descriptor; }

private:
    iconv_t m_descriptor;
};

// For a system without a converter for its own character set (a trimmed gconv install):
// ASCII stays, every other byte is replaced.
std::string ascii_to_text(const std::vector<std::uint8_t>& bytes)
{
    std::string text;
    for (const std::uint8_t byte : bytes) {
        if (byte < 0x80)
            text += static_cast<char>(byte);
        else
            text += ReplacementCharacter;
    }
    return text;
}

// The length of the well-formed UTF-8 character at the start of the bytes, or 0 when none
// starts there: a stray continuation byte, an overlong form, a surrogate, a code past U+10FFFF
// or a sequence cut short.
std::size_t utf8_character_length(const std::uint8_t* bytes, std::size_t left)
{
    const std::uint8_t lead = bytes[0];
    if (lead < 0x80)
        return 1;
    const std::size_t length = lead < 0xC2 ? 0 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF5 ? 4 : 0;
    if (length == 0 || length > left)
        return 0;
    char32_t code = lead & (0x7F >> length);
    for (std::size_t next = 1; next < length; ++next) {
        if ((bytes[next] & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (bytes[next] & 0x3F);
    }
    constexpr char32_t Smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < Smallest[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
        return 0;
    return length;
}

// glibc's converter from UTF-8 lets four-byte forms past U+10FFFF through unchanged, so text
// already in UTF-8 is checked here instead.
std::string utf8_to_text(const std::vector<std::uint8_t>& bytes)
{
    std::string text;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::size_t length = utf8_character_length(bytes.data() + at, bytes.size() - at);
        if (length == 0) {
            text += ReplacementCharacter;
            ++at;
            continue;
        }
        text.append(reinterpret_cast<const char*>(bytes.data() + at), length);
        at += length;
    }
    return text;
}

bool is_utf8_codeset(std::string_view codeset) { return codeset == "UTF-8" || codeset == "utf8" || codeset == "UTF8"; }

}  // namespace

std::string ansi_to_text(const std::vector<std::uint8_t>& bytes)
{
    const char* codeset = nl_langinfo(CODESET);
    if (is_utf8_codeset(codeset))
        return utf8_to_text(bytes);
    const Converter converter(codeset);
    if (!converter.valid())
        return ascii_to_text(bytes);

    std::string text;
    // iconv takes a non-const input pointer but does not write through it.
    char* input = const_cast<char*>(reinterpret_cast<const char*>(bytes.data()));
    std::size_t input_left = bytes.size();
    char buffer[4096];
    while (input_left > 0) {
        char* output = buffer;
        std::size_t output_left = sizeof buffer;
        const std::size_t result = iconv(converter.descriptor(), &input, &input_left, &output, &output_left);
        text.append(buffer, static_cast<std::size_t>(output - buffer));
        // E2BIG only means the buffer is full. Anything else is an invalid or unfinished
        // sequence at the input position: replace its first byte and go on after it.
        if (result == static_cast<std::size_t>(-1) && errno != E2BIG) {
            text += ReplacementCharacter;
            ++input;
            --input_left;
        }
    }
    return text;
}

}  // namespace win32

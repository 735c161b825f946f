#include "platform/win32/CodePage.h"

#include <glib.h>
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

// Text already in UTF-8 is checked by GLib, which replaces each byte that does not start a
// well-formed character (also overlong forms, surrogates and codes past U+10FFFF, which glibc's
// converter lets through). GLib counts a NUL byte as invalid, yet it is a character of every
// character set here, so the runs between NUL bytes are checked one by one and the NULs stay.
void append_valid_utf8(std::string& text, std::string_view run)
{
    if (run.empty())
        return;
    gchar* valid = g_utf8_make_valid(run.data(), static_cast<gssize>(run.size()));
    text += valid;
    g_free(valid);
}

std::string utf8_to_text(const std::vector<std::uint8_t>& bytes)
{
    std::string_view rest(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::string text;
    for (;;) {
        const std::size_t nul = rest.find('\0');
        append_valid_utf8(text, rest.substr(0, nul));
        if (nul == std::string_view::npos)
            return text;
        text += '\0';
        rest.remove_prefix(nul + 1);
    }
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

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

}  // namespace

std::string ansi_to_text(const std::vector<std::uint8_t>& bytes)
{
    const Converter converter(nl_langinfo(CODESET));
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

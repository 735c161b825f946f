// The probe's reading of a server's body: any bytes become valid UTF-8 text, in the C locale and
// in a UTF-8 one, and an ASCII answer present in the bytes is always found in the text.
#include "platform/win32/CodePage.h"
#include "startup/入口函数.h"

#include <glib.h>

#include <clocale>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

// GLib's check stops at a NUL byte, which is a character like any other here.
bool is_utf8(const std::string& text)
{
    std::size_t at = 0;
    for (;;) {
        const std::size_t nul = text.find('\0', at);
        const std::size_t end = nul == std::string::npos ? text.size() : nul;
        if (!g_utf8_validate(text.data() + at, static_cast<gssize>(end - at), nullptr))
            return false;
        if (nul == std::string::npos)
            return true;
        at = nul + 1;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The first byte chooses the locale; the rest is the body.
    std::setlocale(LC_ALL, (data[0] & 1) != 0 ? "C.UTF-8" : "C");
    const std::vector<std::uint8_t> body(data + 1, data + size);
    const std::string text = win32::ansi_to_text(body);
    require(is_utf8(text));
    require(text.size() >= body.size());
    const std::string_view raw(reinterpret_cast<const char*>(body.data()), body.size());
    require(raw.find("ok") == std::string_view::npos || body_carries_answer(body, "ok"));
    return 0;
}

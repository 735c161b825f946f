/*
 * Names the program after its running executable and keeps one application title, empty until set.
 */
#include "platform/forms/App.h"

#include <filesystem>
#include <system_error>

namespace forms::App {

namespace {

std::string& title()
{
    static std::string value;
    return value;
}

}  // namespace

std::string EXEName()
{
    std::error_code error;
    // With an error code, an unreadable link gives the fixed name below rather than an exception.
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string("varnok") : program.stem().string();
}

const std::string& Title() { return title(); }
void Title(const std::string& value) { title() = value; }

}  // namespace forms::App

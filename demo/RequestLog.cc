/*
 * Formats a request as one line and sends it to standard output or to a file. The constructor
 * settles the target once, and record writes through m_stream without asking which it is. That
 * pointer may refer to the object's own m_file, so the object must stay where it was built.
 */
#include "demo/RequestLog.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <stdexcept>

namespace demo {
namespace {

std::string local_time_now()
{
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // Taken from the same instant as the seconds, so the two parts cannot disagree when a second
    // rolls over.
    const auto milliseconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[32];
    const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    char fraction[8];
    std::snprintf(fraction, sizeof fraction, ".%03lld", static_cast<long long>(milliseconds));
    return std::string(text, length) + fraction;
}

// Keeps a log line one line of space-separated fields whatever bytes a client sent.
std::string printable(const std::string& text)
{
    std::string result;
    // Read as unsigned so that a byte such as 0xE4 gives "%E4" and not a negative number; a space
    // gives "%20". A "%" passes unchanged, so escapes sent by the client stay as they were.
    for (const unsigned char character : text) {
        if (character > ' ' && character < 0x7f) {
            result += static_cast<char>(character);
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", character);
            result += escaped;
        }
    }
    // An empty field would vanish between the spaces and shift the ones after it.
    return result.empty() ? "-" : result;
}

}  // namespace

RequestLog::RequestLog(const std::string& path) : m_stream(&std::cout)
{
    if (path.empty())
        return;
    m_file.open(path, std::ios::out | std::ios::trunc);
    if (!m_file)
        throw std::runtime_error("cannot write the log file " + path);
    m_stream = &m_file;
}

void RequestLog::record(const std::string& client, const std::string& method, const std::string& target,
                        unsigned status, const std::string& server)
{
    *m_stream << local_time_now() << ' ' << printable(client) << ' ' << printable(method) << ' '
              << printable(target) << ' ' << status << ' ' << printable(server) << std::endl;
}

}  // namespace demo

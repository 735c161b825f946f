#pragma once
#include <fstream>
#include <ostream>
#include <string>

namespace demo {

// One line per answered request, flushed at once so that a test can read the log while the
// server runs:
//   TIME CLIENT METHOD TARGET STATUS SERVER
// TIME is local time with milliseconds (2025-01-31T12:34:56.789), CLIENT the client's address,
// TARGET the path with its query as received, SERVER the address and port that took the
// connection (it tells the primary, fallback and host-keyword addresses apart).
class RequestLog {
public:
    // An empty path writes to standard output; a file is created or truncated.
    explicit RequestLog(const std::string& path);

    void record(const std::string& client, const std::string& method, const std::string& target,
                unsigned status, const std::string& server);

private:
    std::ofstream m_file;
    std::ostream* m_stream;
};

}  // namespace demo

#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace http {

// A failure of the request object (resolution, connection, time-out, a bad call order).
struct RequestError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The HTTP request object: time-outs, Open, send, waitForResponse and responseBody. Open in
// asynchronous mode makes send start the transfer and return; waitForResponse carries it on
// until it has ended. In synchronous mode send itself runs the transfer to its end.
// Redirects are followed (at most 10, http and https only).
class WinHttpRequest {
public:
    // A response body is cut off at this size; a larger answer cannot exhaust memory.
    static constexpr std::size_t MaxBodyBytes = 1 << 20;

    WinHttpRequest();
    WinHttpRequest(const WinHttpRequest&) = delete;
    WinHttpRequest& operator=(const WinHttpRequest&) = delete;
    ~WinHttpRequest();

    // Milliseconds: name resolution, connection, sending, receiving; 0 or less is no limit of
    // ours (curl keeps its own ceiling of 300 s on connecting). They apply from the next send.
    // Resolution and connection each limit their own step, one after the other; sending and
    // receiving limit how long the transfer may go without moving a byte.
    void setTimeouts(long resolve_ms, long connect_ms, long send_ms, long receive_ms);
    // Starts a new request and drops any earlier one. The method is an upper-case word.
    void Open(const std::string& method, const std::string& url, bool async);
    void send();
    // Timeout in seconds, -1 for none. True when the response is complete, false when the wait's
    // own time ran out first. Throws RequestError when the request failed.
    bool waitForResponse(long timeout_seconds = -1);
    // At most MaxBodyBytes: the first part of a longer body.
    const std::vector<std::uint8_t>& responseBody() const;
    long Status() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace http

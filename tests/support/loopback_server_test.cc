// Proves the loopback test server: routes, headers, request log, held requests and raw answers,
// seen from a plain socket client so that nothing of the server's own HTTP stack judges it.

#include "tests/support/LoopbackServer.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using test_support::LoopbackRequest;
using test_support::LoopbackResponse;
using test_support::LoopbackServer;

// A single TCP connection that sends one GET and collects the reply as raw bytes, status line and
// headers included, so the tests can compare exactly what was sent.
class Connection {
public:
    Connection(const std::string& address, unsigned port) : m_fd(socket(AF_INET, SOCK_STREAM, 0))
    {
        sockaddr_in where{};
        where.sin_family = AF_INET;
        where.sin_port = htons(static_cast<uint16_t>(port));
        inet_pton(AF_INET, address.c_str(), &where.sin_addr);
        // Throwing makes a refused connection fail the test at once instead of showing up later as
        // an empty reply.
        if (connect(m_fd, reinterpret_cast<sockaddr*>(&where), sizeof where) != 0)
            throw std::runtime_error("cannot connect to " + address);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { close(m_fd); }

    void send_get(const std::string& target)
    {
        // "Connection: close" asks the server to close after its answer, which is how
        // read_until_closed knows that the reply is complete.
        const std::string request = "GET " + target + " HTTP/1.1\r\nHost: test\r\nConnection: close\r\n\r\n";
        // MSG_NOSIGNAL turns a write to a closed connection into an error result; otherwise
        // SIGPIPE would end the test program. A failed ASSERT leaves only this method, not the
        // calling test.
        ASSERT_EQ(send(m_fd, request.data(), request.size(), MSG_NOSIGNAL), static_cast<ssize_t>(request.size()));
    }

    // Reads until the server closes the connection; false when the limit passes first.
    bool read_until_closed(std::chrono::milliseconds limit)
    {
        // The deadline is fixed once and the remaining time worked out again for each poll, so a
        // server that sends in small pieces cannot stretch the limit.
        const auto deadline = std::chrono::steady_clock::now() + limit;
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            pollfd readable{m_fd, POLLIN, 0};
            if (left.count() <= 0 || poll(&readable, 1, static_cast<int>(left.count())) <= 0)
                return false;
            char buffer[4096];
            const ssize_t count = recv(m_fd, buffer, sizeof buffer, 0);
            // Zero is an orderly close. An error such as a reset also ends the connection and
            // counts as closed, with the bytes read so far kept.
            if (count <= 0)
                return true;
            m_received.append(buffer, static_cast<std::size_t>(count));
        }
    }

    const std::string& received() const { return m_received; }

private:
    int m_fd;
    std::string m_received;
};

// Makes a new connection for each request and returns the whole reply. A missed limit is recorded
// as a failure, yet the bytes received until then still come back for the caller's own checks.
std::string fetch(const LoopbackServer& server, const std::string& address, const std::string& target)
{
    Connection connection(address, server.port());
    connection.send_get(target);
    EXPECT_TRUE(connection.read_until_closed(5s)) << target;
    return connection.received();
}

TEST(LoopbackServer, AnswersByPathAndLogsRequestsInOrder)
{
    LoopbackServer server("127.0.0.2");
    ASSERT_NE(server.port(), 0u);
    EXPECT_EQ(server.base_url(), "http://127.0.0.2:" + std::to_string(server.port()) + "/");
    server.serve("/softmain/net.asp", 500, "text/plain", "ok");
    // The handler leaves the status alone, and the cases below expect 200 for it.
    server.handle("/echo", [](const LoopbackRequest& request, LoopbackResponse& response) {
        response.content_type = "text/html";
        response.body = request.method + "|" + request.path + "|" + request.query;
    });

    struct Case {
        std::string target;
        std::string status_line;
        std::string body;
    };
    // The first case shows that the query plays no part in choosing the route, and the last that a
    // trailing slash makes another path. Since each body begins with the blank line that ends the
    // headers, a match at the end of the reply proves the body whole, with nothing before or after
    // it.
    const Case cases[] = {
        {"/softmain/net.asp?45296.13", "HTTP/1.1 500", "\r\n\r\nok"},
        {"/echo?a=1&b=2", "HTTP/1.1 200", "\r\n\r\nGET|/echo|a=1&b=2"},
        {"/echo", "HTTP/1.1 200", "\r\n\r\nGET|/echo|"},
        {"/softmain/net.asp/", "HTTP/1.1 404", "\r\n\r\nnot found"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.target);
        const std::string reply = fetch(server, "127.0.0.2", test.target);
        EXPECT_TRUE(reply.starts_with(test.status_line)) << reply;
        EXPECT_TRUE(reply.ends_with(test.body)) << reply;
    }
    // fetch waits for each reply before the next request starts, so the order in the log is fixed.
    // The request that got 404 is logged as well, which makes four.
    EXPECT_TRUE(server.wait_for_requests(4, 1s));
    const std::vector<std::string> expected{"GET /softmain/net.asp?45296.13", "GET /echo?a=1&b=2", "GET /echo",
                                            "GET /softmain/net.asp/"};
    EXPECT_EQ(server.requests(), expected);
}

TEST(LoopbackServer, EveryAnswerForbidsCachingAndCarriesTheHeadersOfItsPath)
{
    LoopbackServer server;
    EXPECT_EQ(server.url("/page.html"), "http://127.0.0.1:" + std::to_string(server.port()) + "/page.html");
    server.serve_html("/page.html", "<p>page</p>");
    server.serve("/protected", {401, "text/html", "refused", {{"WWW-Authenticate", "Basic realm=\"game\""}}});

    struct Case {
        std::string target;
        std::string status_line;
        std::vector<std::string> header_lines;
        std::string body;
    };
    // The three cases cover a page, an answer with a header of its own and a path without a route,
    // so the caching rule is checked on the built-in 404 too.
    const Case cases[] = {
        {"/page.html", "HTTP/1.1 200", {"Content-Type: text/html"}, "\r\n\r\n<p>page</p>"},
        {"/protected", "HTTP/1.1 401", {"WWW-Authenticate: Basic realm=\"game\""}, "\r\n\r\nrefused"},
        {"/missing", "HTTP/1.1 404", {}, "\r\n\r\nnot found"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.target);
        const std::string reply = fetch(server, "127.0.0.1", test.target);
        EXPECT_TRUE(reply.starts_with(test.status_line)) << reply;
        // The line breaks on both sides make this match a full header line and not a part of a
        // longer one.
        EXPECT_NE(reply.find("\r\nCache-Control: no-store\r\n"), std::string::npos) << reply;
        for (const std::string& line : test.header_lines)
            EXPECT_NE(reply.find("\r\n" + line + "\r\n"), std::string::npos) << line << " in " << reply;
        EXPECT_TRUE(reply.ends_with(test.body)) << reply;
    }
}

TEST(LoopbackServer, HeldRequestGetsNoAnswerAndItsConnectionClosesAtStop)
{
    LoopbackServer server;
    server.hold("/slow");
    Connection connection("127.0.0.1", server.port());
    connection.send_get("/slow?1");
    // Waiting for the log entry makes sure that the server has the request; without it, the
    // silence checked next could just mean that the request had not arrived.
    ASSERT_TRUE(server.wait_for_requests(1, 5s));
    EXPECT_FALSE(connection.read_until_closed(100ms)) << "a held request must stay unanswered";

    const auto stop_started = std::chrono::steady_clock::now();
    server.stop();
    // stop has to end the held connection itself. The 2 s bound catches a stop that waits for the
    // held request to finish.
    EXPECT_LT(std::chrono::steady_clock::now() - stop_started, 2s);
    EXPECT_TRUE(connection.read_until_closed(5s));
    // The connection closes without a single byte, so the client sees neither an error page nor a
    // partial answer.
    EXPECT_EQ(connection.received(), "");
    EXPECT_EQ(server.requests(), std::vector<std::string>{"GET /slow?1"});
}

TEST(LoopbackServer, RawAnswerIsSentAsIsThenTheConnectionCloses)
{
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The first answer promises 100 bytes and carries 12, which a client sees as a broken
    // transfer. The second closes without sending anything.
    const Case cases[] = {
        {"body cut short", "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nok, and then"},
        {"empty reply", ""},
    };
    LoopbackServer server;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // The same path is set again on each round, so the second case also shows that a later
        // answer replaces the earlier one.
        server.send_raw_and_close("/raw", test.bytes);
        EXPECT_EQ(fetch(server, "127.0.0.1", "/raw"), test.bytes);
    }
    // The first 12 characters are the protocol version and the status code, as in "HTTP/1.1 404".
    EXPECT_EQ(fetch(server, "127.0.0.1", "/other").substr(0, 12), "HTTP/1.1 404") << "other paths still served";
}

// No request is made, so the wait can only end by its timeout, and it has to return false rather
// than hang.
TEST(LoopbackServer, WaitForRequestsGivesUpAtItsTimeout)
{
    LoopbackServer server;
    EXPECT_FALSE(server.wait_for_requests(1, 50ms));
    EXPECT_TRUE(server.requests().empty());
}

TEST(LoopbackServer, RefusesOtherAddressesAndTakenPorts)
{
    // Addresses that cannot be used are told apart from a busy port by the exception type. The
    // IPv6 loopback address is refused too.
    EXPECT_THROW(LoopbackServer("0.0.0.0"), std::invalid_argument);
    EXPECT_THROW(LoopbackServer("192.168.1.1"), std::invalid_argument);
    EXPECT_THROW(LoopbackServer("::1"), std::invalid_argument);
    LoopbackServer first;
    EXPECT_THROW(LoopbackServer("127.0.0.1", first.port()), std::runtime_error);
    LoopbackServer other_address("127.0.0.3", first.port());
    EXPECT_EQ(other_address.port(), first.port());
}

}  // namespace

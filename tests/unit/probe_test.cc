// The content-server probe and the HTTP request object under it, against real servers on
// loopback: a raw socket server that plays a script per request, so that hostile answers
// (silence, a cut-off body, endless bytes) are as real as well-behaved ones.
#include "platform/http/WinHttpRequest.h"
#include "startup/入口函数.h"
#include "tests/support/FullListener.h"
#include "tests/support/Timing.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <charconv>
#include <chrono>
#include <ctime>
#include <functional>
#include <mutex>
#include <regex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::milliseconds;
using namespace std::chrono_literals;
using namespace std::string_literals;
using test_support::FullListener;

// Taken from the request object's own limit, so that the body sizes and offsets below stay exactly
// at, before or behind that limit if it changes.
constexpr std::size_t Mebibyte = http::WinHttpRequest::MaxBodyBytes;

// Sole owner of a descriptor, closed on destruction. Copying is disabled because two owners would
// close the same number twice, and the second close could hit a descriptor opened in between. A
// negative value from a failed call is accepted and not closed, so whoever creates one must check
// get().
class FileDescriptor {
public:
    explicit FileDescriptor(int descriptor) : m_descriptor(descriptor) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor()
    {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
    }
    int get() const { return m_descriptor; }

private:
    int m_descriptor;
};

// Returns a socket that is bound but not listening, and the caller has to close it. ScriptedServer
// goes on to listen on it, while RefusingPort leaves it as it is.
int loopback_socket_on_free_port()
{
    const int descriptor = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The port stays zero, which asks the kernel to pick a free one; port_of reads it back
    // afterwards. Tests running at the same time therefore do not compete for a fixed port.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (descriptor < 0 || ::bind(descriptor, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        throw std::runtime_error("cannot bind a loopback socket");
    return descriptor;
}

int port_of(int descriptor)
{
    sockaddr_in address{};
    socklen_t length = sizeof address;
    ::getsockname(descriptor, reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
}

std::string base_url_for(int port)
{
    return "http://127.0.0.1:" + std::to_string(port) + "/softmain/";
}

// False when the peer has gone.
bool send_all(int connection, std::string_view bytes)
{
    while (!bytes.empty()) {
        // Without MSG_NOSIGNAL, writing to a connection the client has closed would raise SIGPIPE
        // and end the whole test program. Here it is an ordinary error, which several scripts use
        // as their sign to stop.
        const ssize_t sent = ::send(connection, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent <= 0)
            return false;
        // A send may take only part of the bytes, so the loop goes on with what is left.
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

// Waits for the given time unless the server is being stopped; false when it is.
bool pause_unless_stopped(int stop, Milliseconds duration)
{
    pollfd watch{stop, POLLIN, 0};
    // Only a poll that runs out of time returns 0. The stop descriptor is never read, so once
    // signalled it stays readable and every later pause ends at once too.
    return ::poll(&watch, 1, static_cast<int>(duration.count())) == 0;
}

// The length is only announced, not checked against what follows. Tests use this to promise more
// than they send: head(200, 100) with ten bytes of body makes a cut-off answer.
std::string head(int status, std::size_t content_length)
{
    return "HTTP/1.1 " + std::to_string(status) + " Status\r\nContent-Length: " + std::to_string(content_length) +
           "\r\nConnection: close\r\n\r\n";
}

std::string response(int status, std::string_view body)
{
    return head(status, body.size()) + std::string(body);
}

// Serves requests one after another on its own thread. Each request head is read and its
// target recorded; then the script gets the connection, which is closed when the script returns.
class ScriptedServer {
public:
    // The script also gets a descriptor that becomes readable when the server is being stopped.
    using Script = std::function<void(int connection, int stop)>;

    // The thread starts last, when the socket is already listening and all members are built. A
    // client may connect as soon as the constructor returns, since the kernel queues connections
    // until serve accepts them.
    explicit ScriptedServer(Script script)
        : m_listener(loopback_socket_on_free_port()), m_stop(::eventfd(0, EFD_CLOEXEC)),
          m_script(std::move(script))
    {
        if (::listen(m_listener.get(), 16) != 0 || m_stop.get() < 0)
            throw std::runtime_error("cannot start the test server");
        m_thread = std::thread([this] { serve(); });
    }

    // The join waits for a running script to return, so a script that pauses has to watch the stop
    // descriptor, or the test hangs here. The members are destroyed only after the thread has
    // ended.
    ~ScriptedServer()
    {
        // An eventfd takes writes of a 64-bit integer, and any value above zero makes it readable.
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(m_stop.get(), &one, sizeof one);
        m_thread.join();
    }

    std::string base_url() const { return base_url_for(port_of(m_listener.get())); }

    // Returns a copy made under the lock, because the server thread may be adding a target at the
    // same moment.
    std::vector<std::string> request_targets() const
    {
        std::lock_guard lock(m_mutex);
        return m_targets;
    }

private:
    void serve()
    {
        for (;;) {
            pollfd watch[2] = {{m_listener.get(), POLLIN, 0}, {m_stop.get(), POLLIN, 0}};
            // The stop descriptor is looked at before the listener, so a connection still queued
            // when the server is being stopped is not served.
            if (::poll(watch, 2, -1) < 0 || (watch[1].revents & POLLIN) != 0)
                return;
            // Lives for one round of the loop and closes when the script has returned. That close
            // is what ends a body sent without a length, or cuts off one that is shorter than
            // announced.
            const FileDescriptor connection(::accept4(m_listener.get(), nullptr, nullptr, SOCK_CLOEXEC));
            if (connection.get() >= 0 && read_request_head(connection.get()))
                m_script(connection.get(), m_stop.get());
        }
    }

    // Collects bytes until the blank line that ends a request head, since a head may arrive in
    // pieces. If the client closes or sends nothing for five seconds, it returns false: no target
    // is recorded and the script does not run.
    bool read_request_head(int connection)
    {
        std::string received;
        while (received.find("\r\n\r\n") == std::string::npos && received.size() < 65536) {
            pollfd watch{connection, POLLIN, 0};
            char buffer[4096];
            if (::poll(&watch, 1, 5000) <= 0)
                return false;
            const ssize_t count = ::recv(connection, buffer, sizeof buffer, 0);
            if (count <= 0)
                return false;
            received.append(buffer, static_cast<std::size_t>(count));
        }
        // For "GET /softmain/ HTTP/1.1" the first space is at 3, so the target starts at 4; the
        // next space is at 14, which gives the ten characters "/softmain/".
        const std::size_t target_at = received.find(' ') + 1;
        std::lock_guard lock(m_mutex);
        // Recorded before the script runs, so a client that has received any answer can rely on
        // finding its target in the list.
        m_targets.push_back(received.substr(target_at, received.find(' ', target_at) - target_at));
        return true;
    }

    FileDescriptor m_listener;
    FileDescriptor m_stop;
    // Called on the server thread alone, one connection at a time, so a script can keep a plain
    // counter of its own without a lock.
    Script m_script;
    // Guards m_targets; mutable so that the const getter can lock it.
    mutable std::mutex m_mutex;
    std::vector<std::string> m_targets;
    std::thread m_thread;
};

ScriptedServer::Script replying(std::string bytes)
{
    // The result of the send is ignored because the client may rightly hang up early, as it does
    // once it has read its limit of a large body.
    return [bytes = std::move(bytes)](int connection, int) { send_all(connection, bytes); };
}

ScriptedServer::Script staying_silent()
{
    // Thirty seconds is longer than any time-out tested against this script, so the client gives
    // up first; stopping the server cuts the pause short.
    return [](int, int stop) { pause_unless_stopped(stop, 30s); };
}

// A port with a socket bound to it but not listening: every connection is refused at once.
class RefusingPort {
public:
    // Holding the socket for the object's lifetime keeps the kernel from giving the port to
    // another program that might listen on it.
    RefusingPort() : m_socket(loopback_socket_on_free_port()) {}
    std::string base_url() const { return base_url_for(port_of(m_socket.get())); }

private:
    FileDescriptor m_socket;
};

double elapsed_ms(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

using test_support::seconds_since_local_midnight;

// The time text of a probe target "/softmain/net.asp?TIME"; the tests run in the C locale.
double probe_seconds(const std::string& target)
{
    // Without a question mark, find gives npos and adding 1 wraps to 0, so the whole target is
    // parsed. It starts with a slash, the parse fails, and the result stays at -1.
    const std::string time_text = target.substr(target.find('?') + 1);
    double seconds = -1;
    std::from_chars(time_text.data(), time_text.data() + time_text.size(), seconds);
    return seconds;
}

std::string as_text(const std::vector<std::uint8_t>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

std::vector<std::uint8_t> get(const std::string& url, http::WinHttpRequest& request)
{
    // Opened as asynchronous and waited for without a time of its own, so the limits set on the
    // request are what can end it.
    request.Open("GET", url, true);
    request.send();
    request.waitForResponse();
    return request.responseBody();
}

// Asks for the address and expects the request to give up with an error after at least
// at_least_ms and within a second.
void expect_given_up(const std::string& url, http::WinHttpRequest& request, double at_least_ms)
{
    const auto start = Clock::now();
    // Giving up has to show as an exception; a wait that merely returned false would lead on to
    // responseBody instead.
    EXPECT_THROW(get(url, request), http::RequestError);
    EXPECT_GE(elapsed_ms(start), at_least_ms);
    EXPECT_LT(elapsed_ms(start), 1000);
}

// ---- The request object ----

TEST(WinHttpRequest, KeepsTheFirstMebibyteOfAnEndlessBodyAndStopsReading)
{
    // Far more than the socket buffers are expected to hold, so the server can send it all only if
    // the client really reads it.
    constexpr std::size_t offered = 64 * Mebibyte;
    std::atomic<std::size_t> sent_bytes = 0;
    {
        // The inner block matters: leaving it joins the server thread, so sent_bytes has its final
        // value when it is compared below.
        ScriptedServer server([&](int connection, int) {
            const std::string chunk(64 * 1024, 'a');
            if (!send_all(connection, head(200, offered)))
                return;
            // Normally ends when the client closes the connection and send_all fails. A chunk is
            // counted only once it has been sent in full.
            while (sent_bytes < offered && send_all(connection, chunk))
                sent_bytes += chunk.size();
        });
        http::WinHttpRequest request;
        const auto start = Clock::now();
        const std::vector<std::uint8_t> body = get(server.base_url(), request);
        EXPECT_LT(elapsed_ms(start), 3000);
        EXPECT_EQ(body, std::vector<std::uint8_t>(Mebibyte, 'a'));
        EXPECT_EQ(request.Status(), 200);
    }
    EXPECT_LT(sent_bytes, offered) << "the client read the whole body";
}

TEST(WinHttpRequest, KeepsABodyOfExactlyTheLimitWhole)
{
    // The two bytes "ok" bring the body to exactly the limit, so losing even the last byte would
    // show.
    const std::string body(Mebibyte - 2, 'x');
    ScriptedServer server(replying(response(200, body + "ok")));
    http::WinHttpRequest request;
    EXPECT_EQ(as_text(get(server.base_url(), request)), body + "ok");
}

TEST(WinHttpRequest, GivesUpAfterTheLongerOfSendAndReceiveTimeOutsOfSilence)
{
    ScriptedServer server(staying_silent());
    http::WinHttpRequest request;
    // The four limits are for name resolution, connection, sending and receiving, in milliseconds.
    // With 200 and 400 for the last two, the longer one counts; giving up at 200 would miss the
    // floor of 390, which leaves 10 ms for timer rounding.
    request.setTimeouts(5000, 5000, 200, 400);
    expect_given_up(server.base_url(), request, 390);
}

TEST(WinHttpRequest, ATrickleOfBytesIsNotSilence)
{
    ScriptedServer server([](int connection, int stop) {
        const std::string body = "abcdefgh";
        send_all(connection, head(200, body.size()));
        // Eight letters with 150 ms before each take about 1200 ms, three times the 400 ms limit,
        // while no single gap comes near it. The request succeeds only if each arrival starts the
        // silence afresh.
        for (const char letter : body) {
            if (!pause_unless_stopped(stop, 150ms) || !send_all(connection, std::string(1, letter)))
                return;
        }
    });
    http::WinHttpRequest request;
    request.setTimeouts(5000, 5000, 400, 400);
    EXPECT_EQ(as_text(get(server.base_url(), request)), "abcdefgh");
}

// A loopback address resolves at once, so the whole wait is the connection's own.
TEST(WinHttpRequest, LimitsTheConnectionToItsOwnTimeOut)
{
    FullListener listener;
    http::WinHttpRequest request;
    // Only the connection's limit is below a second, so giving up within the second that
    // expect_given_up allows can be due to no other limit.
    request.setTimeouts(3000, 300, 5000, 5000);
    expect_given_up(listener.base_url(), request, 290);
}

TEST(WinHttpRequest, FollowsARedirectAndKeepsTheLastBodyOnly)
{
    // The counter lives inside the script and lasts across connections: the first request gets the
    // redirect, later ones the final page. The redirect has a body of its own, "moved", which must
    // not end up in front of "final".
    ScriptedServer server([served = 0](int connection, int) mutable {
        if (served++ == 0)
            send_all(connection, "HTTP/1.1 302 Found\r\nLocation: /final\r\nContent-Length: 5\r\n"
                                 "Connection: close\r\n\r\nmoved");
        else
            send_all(connection, response(200, "final"));
    });
    http::WinHttpRequest request;
    EXPECT_EQ(as_text(get(server.base_url(), request)), "final");
    EXPECT_EQ(request.Status(), 200);
    EXPECT_EQ(server.request_targets(), (std::vector<std::string>{"/softmain/", "/final"}));
}

TEST(WinHttpRequest, AWaitWithItsOwnTimeEndsEarlyAndTheRequestGoesOn)
{
    // The answer comes after 1500 ms, between the end of the one-second wait and the request's own
    // limits.
    ScriptedServer server([](int connection, int stop) {
        if (pause_unless_stopped(stop, 1500ms))
            send_all(connection, response(404, "late"));
    });
    http::WinHttpRequest request;
    request.Open("GET", server.base_url(), true);
    request.send();
    const auto start = Clock::now();
    // False means that the time given to this wait, in seconds, has run out. It is not an error
    // and does not cancel the request.
    EXPECT_FALSE(request.waitForResponse(1));
    EXPECT_GE(elapsed_ms(start), 990);
    // Until the response is complete there is no body to hand out, not even an empty one.
    EXPECT_THROW(request.responseBody(), http::RequestError);
    // The second wait picks up the same request without another send, and a 404 counts as a
    // response like any other.
    EXPECT_TRUE(request.waitForResponse());
    EXPECT_EQ(as_text(request.responseBody()), "late");
    EXPECT_EQ(request.Status(), 404);
}

TEST(WinHttpRequest, RefusesCallsOutOfOrder)
{
    // The required order is Open, send, waitForResponse, responseBody. Nothing goes out on the
    // network here, since the only send comes before a successful Open.
    http::WinHttpRequest request;
    EXPECT_THROW(request.send(), http::RequestError);
    EXPECT_THROW(request.Open("get", "http://127.0.0.1/", true), http::RequestError);
    // A line break inside the method would otherwise start a header line of its own in the
    // request.
    EXPECT_THROW(request.Open("GET\r\nX:", "http://127.0.0.1/", true), http::RequestError);
    request.Open("GET", "http://127.0.0.1/", true);
    EXPECT_THROW(request.waitForResponse(), http::RequestError);
    EXPECT_THROW(request.responseBody(), http::RequestError);
}

TEST(WinHttpRequest, ReachesOnlyHttpAndHttps)
{
    http::WinHttpRequest request;
    // Open accepts the address; the scheme is refused only on send.
    request.Open("GET", "file:///etc/hostname", false);
    EXPECT_THROW(request.send(), http::RequestError);
}

// ---- The probe ----

struct ProbeAnswer {
    const char* name;
    int status;
    std::string body;
    // Whether CheckNet should return the address it was given; otherwise it returns an empty
    // string.
    bool answered;
};

class ProbeAnswers : public testing::TestWithParam<ProbeAnswer> {};

TEST_P(ProbeAnswers, DecideOnTheBodyAlone)
{
    ScriptedServer server(replying(response(GetParam().status, GetParam().body)));
    const std::string expected = GetParam().answered ? server.base_url() : "";
    EXPECT_EQ(CheckNet(server.base_url(), "ok"), expected);
    // One request per probe, whatever the answer: a page without "ok" is not asked for again.
    EXPECT_EQ(server.request_targets().size(), 1u);
}

// The rows vary status and body separately: error pages with "ok" count, a 200 without it does
// not. The match is case-sensitive and ignores word borders. The s suffix on the invalid text
// keeps its final zero byte, which a plain literal would lose on conversion to a string.
INSTANTIATE_TEST_SUITE_P(
    CheckNet, ProbeAnswers,
    testing::Values(ProbeAnswer{"Ok", 200, "ok", true},
                    ProbeAnswer{"NotFoundPageWithOk", 404, "<html><body>Not found. ok</body></html>", true},
                    ProbeAnswer{"ServerErrorPageWithOk", 500, "<h1>Internal error</h1><p>ok</p>", true},
                    ProbeAnswer{"CapitalsOnly", 200, "OK", false},
                    ProbeAnswer{"InsideALongerWord", 200, "book", true},
                    ProbeAnswer{"InvalidTextAroundOk", 200, "\xff\xfe\x80ok\xc3\x28\x00"s, true},
                    ProbeAnswer{"EmptyBody", 200, "", false}),
    [](const testing::TestParamInfo<ProbeAnswer>& info) { return std::string(info.param.name); });

// ok_at is the offset of the "o" in a body of otherwise only "x".
struct LargeBody {
    const char* name;
    std::size_t ok_at;
    bool answered;
};

class ProbeOfALargeBody : public testing::TestWithParam<LargeBody> {};

// Only the first mebibyte of a several-mebibyte body is read, and the probe does not wait for the rest.
TEST_P(ProbeOfALargeBody, DecidesOnTheFirstMebibyte)
{
    // Five times the limit, so the server still has most of the body to send when the probe has
    // read enough.
    std::string body(5 * Mebibyte, 'x');
    body.replace(GetParam().ok_at, 2, "ok");
    ScriptedServer server(replying(response(200, body)));
    const std::string expected = GetParam().answered ? server.base_url() : "";
    const auto start = Clock::now();
    EXPECT_EQ(CheckNet(server.base_url(), "ok"), expected);
    EXPECT_LT(elapsed_ms(start), 2000);
}

// The offsets close in on the limit. At Mebibyte - 2 the "k" is the last byte kept; at Mebibyte -
// 1 the "o" is kept but the "k" is cut off, so there is no match.
INSTANTIATE_TEST_SUITE_P(CheckNet, ProbeOfALargeBody,
                         testing::Values(LargeBody{"OkAtTheStart", 0, true},
                                         LargeBody{"OkEndingTheFirstMebibyte", Mebibyte - 2, true},
                                         LargeBody{"OkAcrossTheLimit", Mebibyte - 1, false},
                                         LargeBody{"OkAfterTheFirstMebibyte", Mebibyte, false}),
                         [](const testing::TestParamInfo<LargeBody>& info) { return std::string(info.param.name); });

TEST(CheckNet, AsksForNetAspWithTheTimeTextAsTheWholeQuery)
{
    ScriptedServer server(replying(response(200, "ok")));
    // The clock is read on both sides of the probe, so the time in the query must lie between the
    // two readings.
    const double before = seconds_since_local_midnight();
    ASSERT_EQ(CheckNet(server.base_url(), "ok"), server.base_url());
    const double after = seconds_since_local_midnight();
    // The seconds start again from zero at midnight, so the range would be empty if the day
    // changed in between.
    if (after < before)
        GTEST_SKIP() << "ran across midnight";

    const std::vector<std::string> targets = server.request_targets();
    ASSERT_EQ(targets.size(), 1u);
    // The whole target has to match, which rules out further parameters, a sign, or a number
    // written with an exponent.
    EXPECT_TRUE(std::regex_match(targets[0], std::regex(R"(/softmain/net\.asp\?[0-9]+(\.[0-9]+)?)"))) << targets[0];
    // A single-precision number of seconds near the day's end is exact to about 8 ms.
    EXPECT_GE(probe_seconds(targets[0]), before - 0.01);
    EXPECT_LE(probe_seconds(targets[0]), after + 0.01);
}

TEST(CheckNet, ARefusedConnectionFailsAtOnce)
{
    RefusingPort port;
    const auto start = Clock::now();
    EXPECT_EQ(CheckNet(port.base_url(), "ok"), "");
    // The bound lies far below the connection time-out, so it shows that a refusal is reported
    // directly and not waited out.
    EXPECT_LT(elapsed_ms(start), 1000);
}

TEST(CheckNet, AServerThatNeverAnswersIsGivenUpAfterTheReceiveTimeOut)
{
    ScriptedServer server(staying_silent());
    const auto start = Clock::now();
    EXPECT_EQ(CheckNet(server.base_url(), "ok"), "");
    // The bounds leave room around a limit of about five seconds: the probe must neither give up
    // early nor wait for a second time-out.
    EXPECT_GE(elapsed_ms(start), 4500);
    EXPECT_LT(elapsed_ms(start), 7000);
}

TEST(CheckNet, AServerThatNeverTakesTheConnectionIsGivenUpAfterTheConnectionTimeOut)
{
    FullListener listener;
    const auto start = Clock::now();
    EXPECT_EQ(CheckNet(listener.base_url(), "ok"), "");
    EXPECT_GE(elapsed_ms(start), 4900);
    EXPECT_LT(elapsed_ms(start), 6000);
}

// A connection closed before the announced length has arrived is a failed receive, even when
// the part that came contains the answer: the page was not delivered.
TEST(CheckNet, ABodyCutOffByTheServerIsNoAnswer)
{
    ScriptedServer server(replying(head(200, 100) + "ok, and th"));
    EXPECT_EQ(CheckNet(server.base_url(), "ok"), "");
}

// Without a length the body ends with the connection, so closing is the regular end.
TEST(CheckNet, ABodyEndedByClosingTheConnectionIsWhole)
{
    // The regular close after "ok" must not be taken for the cut-off of the test above; the
    // difference is that no length was announced here.
    ScriptedServer server(replying("HTTP/1.0 200 OK\r\n\r\nok"));
    EXPECT_EQ(CheckNet(server.base_url(), "ok"), server.base_url());
}

TEST(CheckNet, ATricklingServerIsGivenUpOnceTheFourTimeOutsHavePassed)
{
    ScriptedServer server([](int connection, int stop) {
        // The "ok" arrives at once, yet the probe must return nothing, because the announced
        // length is never reached.
        send_all(connection, head(200, Mebibyte) + "ok");
        // A byte every 500 ms keeps the connection from ever counting as silent, so only a limit
        // on the total time can end the probe, after about 20 seconds. The loop ends when the
        // client has gone or the server is stopped.
        while (pause_unless_stopped(stop, 500ms) && send_all(connection, "."))
            ;
    });
    const auto start = Clock::now();
    EXPECT_EQ(CheckNet(server.base_url(), "ok"), "");
    EXPECT_GE(elapsed_ms(start), 19500);
    EXPECT_LT(elapsed_ms(start), 22000);
}

// Closing with a zero linger time sends a reset instead of the regular end of the connection.
void reset_connection(int connection)
{
    // The option only prepares the reset, which is sent when serve closes the connection after the
    // script returns.
    const linger abortive{1, 0};
    ::setsockopt(connection, SOL_SOCKET, SO_LINGER, &abortive, sizeof abortive);
}

TEST(CheckNet, AResetConnectionFailsAtOnce)
{
    // With empty text nothing is sent, so the reset comes before even a status line. The second
    // case also shows that an "ok" already received does not count when the connection breaks.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"before any answer", ""},
        {"in the middle of the body", head(200, 100) + "ok, and th"},
    };
    for (const auto& [when, bytes_first] : cases) {
        SCOPED_TRACE(when);
        ScriptedServer server([bytes = bytes_first](int connection, int) {
            send_all(connection, bytes);
            reset_connection(connection);
        });
        const auto start = Clock::now();
        EXPECT_EQ(CheckNet(server.base_url(), "ok"), "");
        EXPECT_LT(elapsed_ms(start), 1000);
    }
}

// ---- The server choice ----

class SelectServerTest : public testing::Test {
protected:
    // ServerUrl is a global that SelectServer writes. Clearing it before each test ensures that a
    // value found there was set by that test, and clearing it afterwards leaves nothing behind for
    // others.
    void SetUp() override { ServerUrl.clear(); }
    void TearDown() override { ServerUrl.clear(); }
};

TEST_F(SelectServerTest, ThePrimaryAnswersAndTheFallbackGetsNoRequest)
{
    ScriptedServer primary(replying(response(200, "ok")));
    ScriptedServer fallback(replying(response(200, "ok")));
    SelectServer(primary.base_url(), fallback.base_url());
    EXPECT_EQ(ServerUrl, primary.base_url());
    EXPECT_EQ(primary.request_targets().size(), 1u);
    // The fallback would have answered too, so its empty list shows that it was not asked at all,
    // not merely passed over.
    EXPECT_TRUE(fallback.request_targets().empty());
}

TEST_F(SelectServerTest, TheFallbackIsTriedAtOnceWhenThePrimaryRefuses)
{
    RefusingPort primary;
    ScriptedServer fallback(replying(response(200, "ok")));
    const auto start = Clock::now();
    SelectServer(primary.base_url(), fallback.base_url());
    EXPECT_LT(elapsed_ms(start), 1000);
    EXPECT_EQ(ServerUrl, fallback.base_url());
}

TEST_F(SelectServerTest, EachProbeReadsTheClockForItsOwnQuery)
{
    // The primary takes 200 ms to say no, so the fallback's probe starts that much later. The
    // time text is single precision: late in the day its steps are nearly 8 ms.
    ScriptedServer primary([](int connection, int stop) {
        // The primary's "no" is a complete page without "ok", so the fallback's probe starts right
        // after it, with no time-out in between.
        if (pause_unless_stopped(stop, 200ms))
            send_all(connection, response(200, "no"));
    });
    ScriptedServer fallback(replying(response(200, "ok")));
    SelectServer(primary.base_url(), fallback.base_url());
    ASSERT_EQ(ServerUrl, fallback.base_url());

    // The use of at makes a missing request fail the test with an exception instead of reading
    // past the end of the list.
    const double primary_seconds = probe_seconds(primary.request_targets().at(0));
    const double fallback_seconds = probe_seconds(fallback.request_targets().at(0));
    if (fallback_seconds < primary_seconds)
        GTEST_SKIP() << "ran across midnight";
    // The true gap is at least 0.2 s. Rounding can move each of the two times by at most one step
    // of about 0.008 s, which leaves 0.184 s, above the bound. A query text reused for both probes
    // would give 0.
    EXPECT_GE(fallback_seconds - primary_seconds, 0.17);
}

}  // namespace

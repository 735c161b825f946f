// Runs the built varnok-demo-server on a free port and checks its answers and its log from outside.

#include <gtest/gtest.h>
#include <libsoup/soup.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// Handed to posix_spawn so that the server inherits the test's environment.
extern char** environ;

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr std::array Addresses{"127.0.0.1", "127.0.0.2", "127.0.0.3"};
// Holds a second "?" and an "&", so it shows whether a query is kept whole after the first "?" and
// escaped when it is put into a page.
constexpr const char* StatsQuery = "url=https://127.0.0.1:8472/z_stat.php?id=1280001&web_id=1280001";

// Polls a condition every few milliseconds until it holds or the deadline passes.
bool wait_until(std::chrono::milliseconds limit, const std::function<bool()>& condition)
{
    // The steady clock keeps a change of the system time from stretching or cutting the wait. The
    // condition is tested before the deadline, so it is tried at least once, even with a limit of
    // zero.
    const auto deadline = Clock::now() + limit;
    while (!condition()) {
        if (Clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

sockaddr_in socket_address(const char* address, unsigned port)
{
    sockaddr_in result{};
    result.sin_family = AF_INET;
    result.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, address, &result.sin_addr);
    return result;
}

// Binds (and closes again) a socket; reports the port it got.
bool try_bind(const char* address, unsigned port, unsigned* bound_port = nullptr)
{
    const int socket_fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in where = socket_address(address, port);
    bool bound = bind(socket_fd, reinterpret_cast<sockaddr*>(&where), sizeof where) == 0;
    socklen_t length = sizeof where;
    // With port 0 the kernel picks a free port during bind, and only getsockname can tell which
    // one it was.
    if (bound && bound_port && getsockname(socket_fd, reinterpret_cast<sockaddr*>(&where), &length) == 0)
        *bound_port = ntohs(where.sin_port);
    close(socket_fd);
    return bound;
}

// A port that is free on all three addresses at the moment of asking.
unsigned free_port()
{
    for (int attempt = 0; attempt < 20; ++attempt) {
        unsigned port = 0;
        // The kernel chooses the port on the first address, and the same number is then tried on
        // the other two. If either is taken, the next attempt starts over with a new port.
        if (try_bind(Addresses[0], 0, &port) && try_bind(Addresses[1], port) && try_bind(Addresses[2], port))
            return port;
    }
    // Zero means that no common port was found; SetUp turns it into a failure.
    return 0;
}

// Opens a bare TCP connection and sends no request, so polling with it adds no line to the
// server's log.
bool can_connect(const char* address, unsigned port)
{
    const int socket_fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in where = socket_address(address, port);
    const bool connected = connect(socket_fd, reinterpret_cast<sockaddr*>(&where), sizeof where) == 0;
    close(socket_fd);
    return connected;
}

// Splitting at white space is enough, because the log escapes any space inside a field.
std::vector<std::string> split_fields(const std::string& line)
{
    std::vector<std::string> fields;
    std::istringstream stream(line);
    for (std::string field; stream >> field;)
        fields.push_back(field);
    return fields;
}

struct Answer {
    unsigned status = 0;
    std::string content_type;
    std::string cache_control;
    std::string body;
};

// Gives a test its own server process, port and log file. m_pid and m_exit_status together
// describe the child being watched, so code that changes one has to bring the other into line, as
// the test with two servers does.
class DemoServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test programs that run at the same time from sharing a log file.
        m_log_path = testing::TempDir() + "varnok-demo-" + std::to_string(getpid()) + ".log";
        // The null proxy resolver makes requests go straight to the loopback addresses, even where
        // a system proxy is configured.
        m_session = soup_session_new_with_options("timeout", 10, "proxy-resolver", nullptr, nullptr);
        // A port found free can be taken before the server binds it; then the server exits and
        // the next port is tried.
        for (int attempt = 0; attempt < 3 && !m_ready; ++attempt) {
            m_port = free_port();
            ASSERT_NE(m_port, 0u);
            m_pid = start_server(m_port);
            // The exit is checked a second time because the wait also ends when the server has
            // quit, for example because its port was taken. Another program listening there could
            // otherwise pass for ours.
            m_ready = wait_until(10s, [this] { return server_exited() || listening_everywhere(); }) &&
                      !server_exited();
        }
        ASSERT_TRUE(m_ready) << "the demo server did not start listening";
    }

    void TearDown() override
    {
        // False when a test has already stopped the server itself, so it is not signalled twice.
        if (m_ready) {
            EXPECT_EQ(stop_server(SIGTERM), 0);
        }
        g_object_unref(m_session);
        std::remove(m_log_path.c_str());
    }

    pid_t start_server(unsigned port)
    {
        const std::string port_text = std::to_string(port);
        std::vector<std::string> arguments{VARNOK_DEMO_SERVER, "--port", port_text, "--log", m_log_path};
        // argv points into the strings of arguments, which therefore must stay alive and unchanged
        // until the spawn call returns. The null pointer at the end marks the end of the list.
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        pid_t pid = -1;
        EXPECT_EQ(posix_spawn(&pid, VARNOK_DEMO_SERVER, nullptr, nullptr, argv.data(), environ), 0);
        // A value of -1 means that the child has not been waited for yet, so server_exited will
        // ask about the new one.
        m_exit_status = -1;
        return pid;
    }

    bool server_exited()
    {
        // A child can be waited for only once, so the first result is kept and later calls answer
        // from it.
        if (m_exit_status >= 0)
            return true;
        int status = 0;
        // With WNOHANG, waitpid returns 0 while the child still runs; only its own process id
        // means that it has ended.
        if (waitpid(m_pid, &status, WNOHANG) != m_pid)
            return false;
        // A death by signal is reported the way shells do it, as 128 plus the number: SIGKILL,
        // which is 9, gives 137. Such a value cannot be mistaken for the expected 0.
        m_exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return true;
    }

    bool listening_everywhere() const
    {
        // The addresses are bound one by one, so an open first one does not mean that the others
        // are ready.
        for (const char* address : Addresses) {
            if (!can_connect(address, m_port))
                return false;
        }
        return true;
    }

    // Sends the signal and returns the exit status, or -1 when the server does not end in time.
    int stop_server(int signal_number)
    {
        // Cleared before the signal goes out, so TearDown leaves the server alone whatever the
        // result here.
        m_ready = false;
        kill(m_pid, signal_number);
        if (wait_until(5s, [this] { return server_exited(); }))
            return m_exit_status;
        // SIGKILL cannot be caught or ignored, so the blocking wait after it ends and leaves no
        // zombie process behind.
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
        return -1;
    }

    // Blocks until the whole answer is in. A 404 or 405 is an ordinary answer here; only a failed
    // transfer, such as a refused connection or a timeout, is reported as a test failure.
    Answer request(const char* method, const std::string& address, const std::string& target)
    {
        const std::string url = "http://" + address + ":" + std::to_string(m_port) + target;
        SoupMessage* message = soup_message_new(method, url.c_str());
        EXPECT_NE(message, nullptr) << url;
        Answer answer;
        if (!message)
            return answer;
        GError* error = nullptr;
        GBytes* body = soup_session_send_and_read(m_session, message, nullptr, &error);
        if (body) {
            gsize size = 0;
            const auto* data = static_cast<const char*>(g_bytes_get_data(body, &size));
            // GLib may return a null pointer for an empty body, and assign must not be given one.
            answer.body.assign(data ? data : "", size);
            g_bytes_unref(body);
        } else {
            ADD_FAILURE() << url << ": " << error->message;
            g_error_free(error);
        }
        answer.status = soup_message_get_status(message);
        SoupMessageHeaders* headers = soup_message_get_response_headers(message);
        const char* content_type = soup_message_headers_get_one(headers, "Content-Type");
        const char* cache_control = soup_message_headers_get_one(headers, "Cache-Control");
        answer.content_type = content_type ? content_type : "";
        answer.cache_control = cache_control ? cache_control : "";
        // The header values belong to the message, so they are copied into the answer before it is
        // released.
        g_object_unref(message);
        return answer;
    }

    Answer get(const std::string& target, const std::string& address = Addresses[0])
    {
        return request("GET", address, target);
    }

    // Opens the file anew on each call, so lines written since the last call are seen.
    std::vector<std::string> log_lines() const
    {
        std::ifstream log(m_log_path);
        std::vector<std::string> lines;
        for (std::string line; std::getline(log, line);)
            lines.push_back(line);
        return lines;
    }

    std::string port_text() const { return std::to_string(m_port); }

    unsigned m_port = 0;
    pid_t m_pid = -1;
    int m_exit_status = -1;
    bool m_ready = false;
    std::string m_log_path;
    SoupSession* m_session = nullptr;
};

TEST_F(DemoServerTest, ProbeAnswersOkOnEveryAddress)
{
    for (const char* address : Addresses) {
        SCOPED_TRACE(address);
        // The query takes no part in choosing the answer, so the probe may carry a changing
        // number.
        const Answer answer = get("/softmain/net.asp?45296.13", address);
        EXPECT_EQ(answer.status, 200u);
        EXPECT_EQ(answer.body, "ok");
        EXPECT_EQ(answer.content_type, "text/plain; charset=utf-8");
        EXPECT_EQ(answer.cache_control, "no-store");
    }
}

TEST_F(DemoServerTest, GamePageExercisesEveryDialogAndWindowRoute)
{
    const Answer answer = get("/softmain/wd/qlbzmain.asp?t=45296.13", Addresses[1]);
    EXPECT_EQ(answer.status, 200u);
    EXPECT_EQ(answer.content_type, "text/html; charset=utf-8");
    EXPECT_EQ(answer.cache_control, "no-store");
    // The two parts that contain the port match only if the server has put its real port in place
    // of the placeholder.
    const std::string expected_parts[] = {
        "confirm(",
        "alert(",
        "window.onbeforeunload = function",
        "typeof window.showModalDialog !== 'function'",
        "window.showModalDialog(",
        "window.open('/softmain/wd/popup.asp')",
        "window.open('http://127.0.0.1:" + port_text() + "/pay/checkout.asp')",
        "href=\"/taobao/item.asp\" target=\"_blank\"",
        "href=\"/varnok.example/news.asp\" target=\"_blank\"",
        "<iframe src=\"/softmain/wd/frame.asp\"",
        "href=\"http://127.0.0.3:" + port_text() + "/softmain/wd/qlbzmain.asp\"",
        "href=\"/softmain/wd/quiet.asp\"",
        "<canvas",
    };
    for (const std::string& part : expected_parts)
        EXPECT_NE(answer.body.find(part), std::string::npos) << part;
    EXPECT_EQ(answer.body.find("id=end_"), std::string::npos) << "the game page must keep its alerts";
    EXPECT_EQ(answer.body.find("{{"), std::string::npos) << "a placeholder was left unfilled";
    // Looks at src attributes alone: the page's links may name full addresses, since nothing is
    // loaded from them until they are clicked.
    EXPECT_EQ(answer.body.find("src=\"http"), std::string::npos) << "the page must load nothing from outside";
}

TEST_F(DemoServerTest, QuietPageCarriesTheAlertMarker)
{
    const Answer answer = get("/softmain/wd/quiet.asp");
    EXPECT_EQ(answer.status, 200u);
    // Tests the bytes as sent, so the page source itself has to write the id without quotes.
    EXPECT_NE(answer.body.find("id=end_"), std::string::npos);
}

TEST_F(DemoServerTest, AnswersEachAddressWithItsPage)
{
    struct Case {
        const char* method;
        std::string target;
        unsigned status;
        const char* text;
    };
    // The two 404 targets are near misses: one has a letter too many for an exact path, the other
    // lacks the slash that ends the prefix. The POST names a path that would answer a GET, which
    // shows that the method is checked first. The statistics text expects "&amp;" because the
    // query is escaped.
    const Case cases[] = {
        {"GET", "/softmain/wd/popup.asp", 200, "世界地图"},
        {"GET", "/softmain/wd/frame.asp", 200, "公告"},
        {"GET", "/tongji.asp?" + std::string(StatsQuery), 200, "z_stat.php?id=1280001&amp;web_id=1280001"},
        {"GET", "/pay/checkout.asp", 200, "Payment"},
        {"GET", "/taobao/item.asp", 200, "Shop"},
        {"GET", "/varnok.example/news.asp", 200, "Varnok website"},
        {"GET", "/softmain/wd/qlbzmain.aspx", 404, "Not found"},
        {"GET", "/pay", 404, "Not found"},
        {"POST", "/softmain/net.asp?1", 405, "Method not allowed"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(std::string(test.method) + " " + test.target);
        const Answer answer = request(test.method, Addresses[0], test.target);
        EXPECT_EQ(answer.status, test.status);
        EXPECT_EQ(answer.content_type, "text/html; charset=utf-8");
        EXPECT_EQ(answer.cache_control, "no-store");
        EXPECT_NE(answer.body.find(test.text), std::string::npos);
        EXPECT_EQ(answer.body.find("{{"), std::string::npos);
    }
    // A case checks one text only, so the title of the statistics page needs a request of its own.
    EXPECT_NE(get("/tongji.asp?" + std::string(StatsQuery)).body.find("statistics relay"), std::string::npos);
}

TEST_F(DemoServerTest, LogsOneLinePerRequestInArrivalOrder)
{
    struct Case {
        const char* address;
        std::string target;
        const char* status;
    };
    const Case cases[] = {
        {Addresses[0], "/softmain/net.asp?45296.13", "200"},
        {Addresses[1], "/softmain/wd/qlbzmain.asp?t=45296.2", "200"},
        {Addresses[2], "/softmain/missing.asp", "404"},
        {Addresses[0], "/tongji.asp?" + std::string(StatsQuery), "200"},
    };
    // A request returns only when its answer has arrived, so the next one cannot overtake it and
    // the log must follow the order of the cases.
    for (const Case& test : cases)
        get(test.target, test.address);

    // Read while the server runs: each line must be flushed as it is written.
    const std::vector<std::string> lines = log_lines();
    // An assertion that ends the test, since the loop below uses the line number as an index into
    // cases.
    ASSERT_EQ(lines.size(), std::size(cases));
    const std::regex time_pattern(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3})");
    for (std::size_t index = 0; index < lines.size(); ++index) {
        SCOPED_TRACE(lines[index]);
        const std::vector<std::string> fields = split_fields(lines[index]);
        // Ends the test on a short line before fields up to index 5 are read.
        ASSERT_EQ(fields.size(), 6u);
        EXPECT_TRUE(std::regex_match(fields[0], time_pattern));
        // The system picks the client's source address, so only its loopback prefix is certain.
        EXPECT_TRUE(fields[1].starts_with("127."));
        EXPECT_EQ(fields[2], "GET");
        // These targets contain only characters that the log leaves unescaped, so they come back
        // exactly as sent.
        EXPECT_EQ(fields[3], cases[index].target);
        EXPECT_EQ(fields[4], cases[index].status);
        EXPECT_EQ(fields[5], std::string(cases[index].address) + ":" + port_text());
    }
}

TEST_F(DemoServerTest, ExitsCleanlyOnInterrupt)
{
    // A process that SIGINT kills would give 128 + 2 = 130, so 0 proves that the server handled
    // the signal and ended by itself.
    EXPECT_EQ(stop_server(SIGINT), 0);
}

TEST_F(DemoServerTest, SecondServerOnTheSamePortFailsAndLeavesTheLogAlone)
{
    get("/softmain/net.asp?1");
    // The helpers watch whatever m_pid names, so the first server's id is set aside while the
    // second one is observed.
    const pid_t first = m_pid;
    m_pid = start_server(m_port);
    ASSERT_TRUE(wait_until(5s, [this] { return server_exited(); }));
    // Failing to bind must end the second server with status 1; a crash would show as 128 or more.
    EXPECT_EQ(m_exit_status, 1);
    m_pid = first;
    // Without this reset the status of the second server would stand for the first: stop_server in
    // TearDown would return 1 at once instead of waiting for the exit.
    m_exit_status = -1;
    EXPECT_EQ(get("/softmain/net.asp?2").body, "ok") << "the first server goes on serving";
    // One line from before the second start and one from after it. Had the second server truncated
    // the shared file, the earlier line would be gone.
    EXPECT_EQ(log_lines().size(), 2u);
}

}  // namespace

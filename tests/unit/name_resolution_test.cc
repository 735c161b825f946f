// The probe's limit on name resolution, on its own: run by run_with_silent_name_server.sh, where
// names are asked of a name server on loopback that this test holds open and never answers, so
// resolution hangs as it does when the player's name server has gone away.
#include "platform/http/WinHttpRequest.h"
#include "startup/入口函数.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/Timing.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>

namespace {

// A name that no hosts file holds, on a port nothing listens on: only resolution can hold it up.
const std::string StalledUrl = "http://stalled-name.test:9/softmain/";

// True when names are asked of loopback alone, as the runner sets it up: never of a real name server.
bool names_go_to_loopback_alone()
{
    std::ifstream config("/etc/resolv.conf");
    std::string servers;
    for (std::string line; std::getline(config, line);)
        if (line.starts_with("nameserver"))
            servers += line + "\n";
    return servers == "nameserver 127.0.0.1\n";
}

// Takes the name server's port on loopback and reads nothing: every query waits for its answer.
class SilentNameServer {
public:
    SilentNameServer() : m_socket(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0))
    {
        if (!names_go_to_loopback_alone())
            throw std::runtime_error("names are not asked of 127.0.0.1 alone (run through run_with_silent_name_server.sh)");
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(53);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (m_socket < 0 || ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            throw std::runtime_error(std::string("cannot hold the name server's port: ") + std::strerror(errno) +
                                     " (run through run_with_silent_name_server.sh)");
    }
    SilentNameServer(const SilentNameServer&) = delete;
    SilentNameServer& operator=(const SilentNameServer&) = delete;
    ~SilentNameServer() { ::close(m_socket); }

private:
    int m_socket;
};

class NameResolution : public testing::Test {
protected:
    void SetUp() override { ServerUrl.clear(); }
    void TearDown() override { ServerUrl.clear(); }

    SilentNameServer m_name_server;
};

// The resolution's limit is its own: shorter than the connection's, it is the one that ends the
// request.
TEST_F(NameResolution, IsGivenUpAfterItsOwnTimeOut)
{
    http::WinHttpRequest request;
    request.setTimeouts(300, 3000, 3000, 3000);
    request.Open("GET", StalledUrl, true);
    const test_support::Stopwatch stopwatch;
    try {
        request.send();
        request.waitForResponse(10);
        ADD_FAILURE() << "the request did not fail";
    } catch (const http::RequestError& error) {
        EXPECT_NE(std::string(error.what()).find("name resolution took over 300 ms"), std::string::npos)
            << error.what();
    }
    EXPECT_GE(stopwatch.elapsed_ms(), 290);
    EXPECT_LT(stopwatch.elapsed_ms(), 1500);
}

TEST_F(NameResolution, ThePrimaryIsGivenUpAfterFiveSecondsAndTheFallbackAnswers)
{
    test_support::LoopbackServer fallback;
    fallback.serve("/softmain/net.asp", 200, "text/plain", "ok");
    const std::string fallback_url = fallback.url("/softmain/");
    const test_support::Stopwatch stopwatch;
    SelectServer(StalledUrl, fallback_url);
    const auto took = stopwatch.elapsed_ms();
    EXPECT_EQ(ServerUrl, fallback_url);
    EXPECT_GE(took, 4900);
    EXPECT_LT(took, 6500);
    EXPECT_EQ(fallback.requests().size(), 1u);
}

}  // namespace

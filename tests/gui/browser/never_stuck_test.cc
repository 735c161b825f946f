// The player's loads always reach the network: past a page stuck in a script loop, and to a
// secure address typed as it stands.
#include "tests/gui/GuiTesting.h"
#include "tests/gui/browser/BrowserTesting.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <ostream>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;
using browser_testing::content_server;
using browser_testing::GameBoxTest;
using browser_testing::page_url;
using browser_testing::requests_for;

// How the player leaves the stuck page: 刷新游戏, or another address through the address strip.
struct Leave {
    const char* name;
    bool typed;
};

void PrintTo(const Leave& value, std::ostream* out) { *out << value.name; }

class StuckPage : public GameBoxTest, public ::testing::WithParamInterface<Leave> {};

// The page tells the server it is about to loop, then loops for good; asked for again, it is a
// plain page.
TEST_P(StuckPage, ThePlayersLoadReachesTheServerAndThePageComesBack)
{
    const std::string path = std::string("/stuck/") + GetParam().name + ".html";
    const std::string looping = std::string("/stuck/") + GetParam().name + "-looping";
    auto served = std::make_shared<std::atomic<int>>(0);
    content_server().handle(path, [served, looping](const test_support::LoopbackRequest&,
                                                    test_support::LoopbackResponse& response) {
        response.content_type = "text/html";
        response.body = ++*served == 1 ? "<script>var x = new XMLHttpRequest(); x.open('GET', '" + looping +
                                             "', false); x.send(); for (;;) {}</script>"
                                       : "<p>the game again</p>";
    });
    content_server().serve(looping, 200, "text/plain", "looping");
    content_server().serve("/stuck/elsewhere.html", 200, "text/html", "<p>elsewhere</p>");
    const std::string stuck = page_url(path);
    box().WebBrowser1.Navigate(stuck);
    ASSERT_TRUE(gui_testing::run_until([&] { return requests_for(looping) == 1; }));

    const std::string target = GetParam().typed ? page_url("/stuck/elsewhere.html") : stuck;
    if (GetParam().typed) {
        box().U_TxTURL.Text(target);
        click(box().进入平台);
    } else {
        click(box().Command4);
    }
    const std::string expected_text = target == stuck ? "the game again" : "elsewhere";
    std::string text;
    EXPECT_TRUE(gui_testing::run_until([&] {
        text = evaluate(box().WebBrowser1, "document.body ? document.body.innerText : ''");
        return text == expected_text;
    }, 15s)) << requests_for(path) << " requests for the page, " << requests_for("/stuck/elsewhere.html")
             << " for the other one, at " << box().WebBrowser1.LocationURL() << " showing " << text;
    // The ended process was not reloaded by itself on top of the player's load.
    EXPECT_EQ(requests_for(path), target == stuck ? 2u : 1u);
    EXPECT_EQ(game_log().script_dialogs, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Browser, StuckPage,
    ::testing::Values(Leave{"refresh", false}, Leave{"typed_address", true}),
    [](const auto& info) { return std::string(info.param.name); });

// A listener on a free loopback port that keeps the first byte a client sends.
class FirstByteListener {
public:
    FirstByteListener()
    {
        m_socket = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (bind(m_socket, reinterpret_cast<sockaddr*>(&address), length) != 0 || listen(m_socket, 4) != 0 ||
            getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error("cannot listen on loopback");
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { serve(); });
    }
    ~FirstByteListener()
    {
        m_thread.join();
        close(m_socket);
    }
    unsigned port() const { return m_port; }
    int first_byte() const { return m_first_byte; }

private:
    // One connection, within 20 s; the client's first byte, or -1.
    void serve()
    {
        pollfd waiting{m_socket, POLLIN, 0};
        if (poll(&waiting, 1, 20000) != 1)
            return;
        const int client = accept(m_socket, nullptr, nullptr);
        pollfd reading{client, POLLIN, 0};
        unsigned char byte = 0;
        if (poll(&reading, 1, 10000) == 1 && read(client, &byte, 1) == 1)
            m_first_byte = byte;
        close(client);
    }

    int m_socket = -1;
    unsigned m_port = 0;
    std::atomic<int> m_first_byte{-1};
    std::thread m_thread;
};

TEST_F(GameBoxTest, ATypedSecureAddressIsLoadedAsTypedOverTls)
{
    FirstByteListener listener;
    const std::string address = "https://127.0.0.1:" + std::to_string(listener.port()) + "/pay/top.html";
    box().U_TxTURL.Text("  HTTPS://127.0.0.1:" + std::to_string(listener.port()) + "/Pay/Top.html ");
    click(box().进入平台);

    EXPECT_TRUE(gui_testing::run_until([&] { return box().U_TxTURL.Text() == address; })) << box().U_TxTURL.Text();
    // A TLS connection opens with a handshake record.
    constexpr int HandshakeRecord = 0x16;
    EXPECT_TRUE(gui_testing::run_until([&] { return listener.first_byte() == HandshakeRecord; }, 20s))
        << "first byte: " << listener.first_byte();
    // The failed secure load is left behind for the tests that follow.
    load(page_url("/softmain/wd/qlbzmain.asp"));
}

}  // namespace

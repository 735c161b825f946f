#pragma once
#include <atomic>
#include <chrono>
#include <cstddef>
#include <string>
#include <thread>
#include <vector>

namespace hostile_testing {

// A TCP server on 127.0.0.1 that misbehaves on purpose, on a thread of its own. It either
// resets every connection it accepts, or answers each request with bytes that trickle out a few
// at a time and keeps the connection open.
class HostileServer {
public:
    // Closes every connection as soon as it is accepted, with a reset instead of an orderly end.
    static constexpr std::size_t Resets = 0;

    // With bytes_per_tick 0 (Resets) the server resets; otherwise, once a request comes, it
    // writes `at_once` at once and then bytes_per_tick bytes of `trickled` every tick.
    HostileServer(std::size_t bytes_per_tick, std::string at_once = {}, std::string trickled = {},
                  std::chrono::milliseconds tick = std::chrono::seconds(1));
    HostileServer(const HostileServer&) = delete;
    HostileServer& operator=(const HostileServer&) = delete;
    ~HostileServer();

    // "http://127.0.0.1:PORT/"
    std::string base_url() const;
    std::size_t connections_accepted() const { return m_accepted; }
    // Requests that the trickle began to answer.
    std::size_t requests_answered() const { return m_answered; }
    // Bytes of the trickled part written so far on the connection answered last, and whether the
    // client still holds that connection open.
    std::size_t trickled_bytes() const { return m_trickled; }
    bool client_connected() const { return m_client_connected; }

private:
    struct Client {
        int fd;
        bool answering;    // from the first bytes of its request on
        std::size_t sent;  // of the trickled part
    };

    void run();
    void accept_connection();
    void trickle_once();
    void answer(Client& client);
    void drop(Client& client);

    std::size_t m_bytes_per_tick;
    std::string m_at_once;
    std::string m_trickled_text;
    std::chrono::milliseconds m_tick;
    int m_listener = -1;
    int m_stop[2] = {-1, -1};
    unsigned m_port = 0;
    std::vector<Client> m_clients;  // used on the server's thread only, newest last
    std::atomic<std::size_t> m_accepted{0};
    std::atomic<std::size_t> m_answered{0};
    std::atomic<std::size_t> m_trickled{0};
    std::atomic<bool> m_client_connected{false};
    std::thread m_thread;
};

}  // namespace hostile_testing

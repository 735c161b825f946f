/*
 * Serves loopback connections from one background thread, which owns the client list and waits for
 * everything in a single poll loop. The constructor opens the listener and the stop pipe before
 * starting that thread; the destructor writes to the pipe, joins, and only then closes
 * descriptors. An accepted connection is either reset at once or listed, and its first bytes bring
 * the fixed text, then a piece of the trickled text per tick. Other threads see progress only
 * through the atomic counters.
 */
#include "tests/gui/hostile/HostileServer.h"

#include <algorithm>
#include <cerrno>
#include <stdexcept>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace hostile_testing {

namespace {

int listen_on_loopback(unsigned& port)
{
    const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The port in the zeroed address is 0, so bind lets the kernel pick a free one and getsockname
    // reads it back.
    if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        listen(listener, 64) != 0 || getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("the hostile server cannot listen on 127.0.0.1");
    port = ntohs(address.sin_port);
    return listener;
}

// With a zero linger time, close sends a reset and drops what was not yet read or sent.
void close_with_reset(int fd)
{
    const linger abort_on_close{1, 0};
    setsockopt(fd, SOL_SOCKET, SO_LINGER, &abort_on_close, sizeof abort_on_close);
    close(fd);
}

bool write_all(int fd, const char* bytes, std::size_t size)
{
    while (size > 0) {
        // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a closed peer
        // into an error return instead of a SIGPIPE that would end the test program.
        const ssize_t written = send(fd, bytes, size, MSG_NOSIGNAL);
        if (written <= 0)
            return false;
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

}  // namespace

HostileServer::HostileServer(std::size_t bytes_per_tick, std::string at_once, std::string trickled,
                             std::chrono::milliseconds tick)
    : m_bytes_per_tick(bytes_per_tick), m_at_once(std::move(at_once)), m_trickled_text(std::move(trickled)),
      m_tick(tick)
{
    m_listener = listen_on_loopback(m_port);
    if (pipe(m_stop) != 0) {
        close(m_listener);
        throw std::runtime_error("the hostile server cannot make its stop pipe");
    }
    m_thread = std::thread(&HostileServer::run, this);
}

HostileServer::~HostileServer()
{
    const char stop = 's';
    // Without this byte the join below could wait forever, so an interrupted write is tried again.
    while (write(m_stop[1], &stop, 1) < 0 && errno == EINTR) {
    }
    m_thread.join();
    for (Client& client : m_clients)
        close(client.fd);
    close(m_listener);
    close(m_stop[0]);
    close(m_stop[1]);
}

std::string HostileServer::base_url() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/"; }

// Waits for connections, for what clients send and for the stop request; the trickle goes on at
// every tick. A connection opened ahead of its request gets nothing until the request comes.
void HostileServer::run()
{
    auto next_tick = std::chrono::steady_clock::now() + m_tick;
    for (;;) {
        std::vector<pollfd> watched{{m_stop[0], POLLIN, 0}, {m_listener, POLLIN, 0}};
        // Client i sits at watched[i + 2]. A client that trickle_once dropped is still listed with
        // fd -1, which poll ignores.
        for (const Client& client : m_clients)
            watched.push_back({client.fd, POLLIN, 0});
        const auto wait =
            std::chrono::duration_cast<std::chrono::milliseconds>(next_tick - std::chrono::steady_clock::now());
        poll(watched.data(), watched.size(), static_cast<int>(std::max<long long>(0, wait.count())));
        if (watched[0].revents)
            return;
        if (watched[1].revents & POLLIN)
            accept_connection();
        // A connection accepted just above has no entry in watched yet; it went to the end of
        // m_clients, so the earlier indices still match.
        for (std::size_t at = 2; at < watched.size(); ++at) {
            if (!watched[at].revents)
                continue;
            char request[4096];
            Client& client = m_clients[at - 2];
            if (read(client.fd, request, sizeof request) <= 0)
                drop(client);
            else if (!client.answering)
                answer(client);
        }
        std::erase_if(m_clients, [](const Client& client) { return client.fd < 0; });
        if (std::chrono::steady_clock::now() >= next_tick) {
            trickle_once();
            // Adding to the due time keeps the schedule after a delay: with a 1 s tick due at 1 s
            // but reached at 3.5 s, three passes trickle at once and the next waits until 4 s.
            next_tick += m_tick;
        }
    }
}

void HostileServer::accept_connection()
{
    const int fd = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0)
        return;
    ++m_accepted;
    if (m_bytes_per_tick == Resets) {
        close_with_reset(fd);
        return;
    }
    m_clients.push_back({fd, false, 0});
}

void HostileServer::answer(Client& client)
{
    client.answering = true;
    ++m_answered;
    m_trickled = 0;
    // Set before the write, so that a drop on failure leaves it false.
    m_client_connected = true;
    if (!write_all(client.fd, m_at_once.data(), m_at_once.size()))
        drop(client);
}

void HostileServer::trickle_once()
{
    for (Client& client : m_clients) {
        if (client.fd < 0 || !client.answering || client.sent >= m_trickled_text.size())
            continue;
        // Ten bytes at four per tick go out as 4, 4 and 2.
        const std::size_t size = std::min(m_bytes_per_tick, m_trickled_text.size() - client.sent);
        if (!write_all(client.fd, m_trickled_text.data() + client.sent, size)) {
            drop(client);
            continue;
        }
        client.sent += size;
        m_trickled = client.sent;
    }
}

void HostileServer::drop(Client& client)
{
    if (client.answering)
        m_client_connected = false;
    close(client.fd);
    // Only marked here, because callers are still walking m_clients; run erases it later.
    client.fd = -1;
}

}  // namespace hostile_testing

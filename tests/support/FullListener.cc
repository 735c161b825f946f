/*
 * Connects a socket to a listener in the same process and never accepts it, so that the listener's
 * queue stays full until both are closed.
 */
#include "tests/support/FullListener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace test_support {

FullListener::FullListener()
    : m_listener(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)), m_filler(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0))
{
    // The port stays 0, so bind picks a free one; getsockname then writes it into address for
    // connect to use.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (m_listener < 0 || m_filler < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
        ::listen(m_listener, 0) != 0 || ::connect(m_filler, reinterpret_cast<sockaddr*>(&address), length) != 0) {
        // The destructor does not run when a constructor throws, so the sockets are closed here.
        close_sockets();
        throw std::runtime_error("cannot fill a listener's queue");
    }
}

FullListener::~FullListener() { close_sockets(); }

void FullListener::close_sockets()
{
    // A socket that could not be created is -1 and is skipped.
    for (const int socket : {m_filler, m_listener})
        if (socket >= 0)
            ::close(socket);
}

std::string FullListener::base_url() const
{
    sockaddr_in address{};
    socklen_t length = sizeof address;
    ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
    return "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/softmain/";
}

}  // namespace test_support

#pragma once
#include <libsoup/soup.h>

#include <string>

namespace demo {

class DemoSite;
class RequestLog;

// The HTTP side of the demo: a SoupServer on the default main context that hands every request
// to the site and writes one log line per answer.
class DemoServer {
public:
    explicit DemoServer(const DemoSite& site);
    DemoServer(const DemoServer&) = delete;
    DemoServer& operator=(const DemoServer&) = delete;
    ~DemoServer();

    // Throws std::runtime_error when the address cannot be bound (for example, the port is taken).
    void listen(const std::string& address, unsigned port);
    // Starts answering; requests that arrive before wait for it.
    void serve(RequestLog& log);

private:
    static void on_request(SoupServer* server, SoupServerMessage* message, const char* path, GHashTable* query,
                           gpointer self);
    void answer(SoupServerMessage* message);

    const DemoSite& m_site;
    RequestLog* m_log = nullptr;
    SoupServer* m_server;
};

}  // namespace demo

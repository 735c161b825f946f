#pragma once
#include <libsoup/soup.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace test_support {

struct LoopbackRequest {
    std::string method;
    std::string path;
    std::string query;
    bool has_query = false;
    std::string body;    // as sent, a form's fields for a POST
    std::string cookie;  // the Cookie header, empty without one

    // The path, then "?" and the query when the request had one ("/net.asp?123").
    std::string target() const;
};

struct LoopbackResponse {
    unsigned status = 200;
    std::string content_type = "text/plain";
    std::string body;
    // Headers beside the ones every answer carries, as name and value.
    std::vector<std::pair<std::string, std::string>> headers;
};

// An HTTP server for tests on a loopback address, run by a SoupServer on its own thread and
// main context, so that the test's thread may block in synchronous calls while it serves.
// Paths are matched exactly; the query is not part of the match; an unknown path gets a 404.
// Every answer says "Cache-Control: no-store": a test may change what a path serves, and a
// browser must ask again rather than show what it kept.
class LoopbackServer {
public:
    using Handler = std::function<void(const LoopbackRequest&, LoopbackResponse&)>;

    // Port 0 takes any free port. Throws std::invalid_argument for an address outside
    // 127.0.0.0/8 and std::runtime_error when the address cannot be bound.
    explicit LoopbackServer(const std::string& address = "127.0.0.1", unsigned port = 0);
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;
    ~LoopbackServer();

    unsigned port() const { return m_port; }
    // "http://ADDRESS:PORT/"
    std::string base_url() const;
    // The full address of a path ("/page.html") on this server.
    std::string url(const std::string& path) const;

    // The handler runs on the server's thread.
    void handle(const std::string& path, Handler handler);
    void serve(const std::string& path, LoopbackResponse response);
    void serve(const std::string& path, unsigned status, const std::string& content_type, const std::string& body);
    void serve_html(const std::string& path, const std::string& body) { serve(path, 200, "text/html", body); }
    // Accepts the request and never answers it; its connection is closed at stop().
    void hold(const std::string& path);
    // Writes these bytes as the whole answer and closes the connection: a body cut short, a
    // malformed answer, or with no bytes an empty reply.
    void send_raw_and_close(const std::string& path, const std::string& bytes);

    // "METHOD target" of every request so far, in arrival order.
    std::vector<std::string> requests() const;
    // True once at least count requests have arrived, false when the timeout passes first.
    bool wait_for_requests(std::size_t count, std::chrono::milliseconds timeout) const;

    // Stops serving, closes every connection and joins the thread. Safe to call twice.
    void stop();

private:
    enum class Behaviour { Answer, Hold, RawAndClose };
    struct Route {
        Behaviour behaviour = Behaviour::Answer;
        Handler handler;
        std::string raw_bytes;
    };

    void run(const std::string& address, unsigned port, std::promise<unsigned> bound);
    void add_route(const std::string& path, Route route);
    static void on_request(SoupServer* server, SoupServerMessage* message, const char* path, GHashTable* query,
                           gpointer self);
    void answer(SoupServerMessage* message);
    void close_held_connections();

    std::string m_address;
    unsigned m_port = 0;
    GMainContext* m_context;
    GMainLoop* m_loop;
    std::thread m_thread;

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_arrived;
    std::map<std::string, Route> m_routes;
    std::vector<std::string> m_requests;
    // Connections taken over from the server for held requests; used on the server's thread only.
    std::vector<GIOStream*> m_held;
};

}  // namespace test_support

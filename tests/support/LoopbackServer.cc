/*
 * Runs a small HTTP server on a thread of its own and answers from a table of routes that tests
 * fill in. The constructor starts the thread and waits until it reports the bound port or the
 * failure to bind. Each request is recorded, matched to a route and then answered, held open or
 * cut off with raw bytes. The routes and the request list are shared between threads under one
 * mutex, while held connections stay with the server's thread. Stopping quits the loop from inside
 * its own context and joins the thread, after which the loop and context can be released.
 */
#include "tests/support/LoopbackServer.h"

#include <gtest/gtest.h>

#include <exception>
#include <stdexcept>

namespace test_support {
namespace {

// 127.0.0.0/8, written as a dotted IPv4 address.
bool is_loopback(const std::string& address)
{
    // Only numeric addresses parse, so a host name such as "localhost" is refused too.
    GInetAddress* parsed = g_inet_address_new_from_string(address.c_str());
    if (!parsed)
        return false;
    const bool loopback = g_inet_address_get_family(parsed) == G_SOCKET_FAMILY_IPV4 &&
                          g_inet_address_get_is_loopback(parsed);
    g_object_unref(parsed);
    return loopback;
}

// Reads the port back from the listening server, since a requested port of 0 does not tell which
// one was taken. The caller owns both the list and its URIs, so both are freed.
unsigned bound_port(SoupServer* server)
{
    GSList* uris = soup_server_get_uris(server);
    const unsigned port = uris ? static_cast<unsigned>(g_uri_get_port(static_cast<GUri*>(uris->data))) : 0;
    g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
    return port;
}

gboolean quit_loop(gpointer loop)
{
    g_main_loop_quit(static_cast<GMainLoop*>(loop));
    return G_SOURCE_REMOVE;
}

}  // namespace

std::string LoopbackRequest::target() const
{
    return has_query ? path + "?" + query : path;
}

LoopbackServer::LoopbackServer(const std::string& address, unsigned port)
    : m_address(address), m_context(g_main_context_new()), m_loop(g_main_loop_new(m_context, FALSE))
{
    // The loop and context already exist here, and the destructor will not run after a throw, so
    // they are released by hand.
    if (!is_loopback(address)) {
        g_main_loop_unref(m_loop);
        g_main_context_unref(m_context);
        throw std::invalid_argument("a test server listens on loopback only, not on " + address);
    }
    // The promise carries either the port or an exception out of run. Waiting for it means port()
    // and the URLs are valid once the constructor returns.
    std::promise<unsigned> bound;
    std::future<unsigned> bound_future = bound.get_future();
    m_thread = std::thread(&LoopbackServer::run, this, address, port, std::move(bound));
    try {
        m_port = bound_future.get();
    } catch (...) {
        // run is on its way out after a failed bind. It must be joined first: it still uses the
        // context, and destroying a joinable std::thread ends the program.
        m_thread.join();
        g_main_loop_unref(m_loop);
        g_main_context_unref(m_context);
        throw;
    }
}

LoopbackServer::~LoopbackServer()
{
    // The thread uses the loop and context until it is joined, so this comes before their release.
    stop();
    g_main_loop_unref(m_loop);
    g_main_context_unref(m_context);
}

std::string LoopbackServer::base_url() const { return url("/"); }

std::string LoopbackServer::url(const std::string& path) const
{
    return "http://" + m_address + ":" + std::to_string(m_port) + path;
}

void LoopbackServer::handle(const std::string& path, Handler handler)
{
    add_route(path, {Behaviour::Answer, std::move(handler), {}});
}

void LoopbackServer::serve(const std::string& path, LoopbackResponse response)
{
    handle(path, [response = std::move(response)](const LoopbackRequest&, LoopbackResponse& answer) {
        answer = response;
    });
}

void LoopbackServer::serve(const std::string& path, unsigned status, const std::string& content_type,
                           const std::string& body)
{
    serve(path, LoopbackResponse{status, content_type, body, {}});
}

void LoopbackServer::hold(const std::string& path)
{
    add_route(path, {Behaviour::Hold, {}, {}});
}

void LoopbackServer::send_raw_and_close(const std::string& path, const std::string& bytes)
{
    add_route(path, {Behaviour::RawAndClose, {}, bytes});
}

void LoopbackServer::add_route(const std::string& path, Route route)
{
    // Taken because tests may change routes while the server answers. A path that already has a
    // route gets the new one.
    const std::lock_guard lock(m_mutex);
    m_routes[path] = std::move(route);
}

std::vector<std::string> LoopbackServer::requests() const
{
    const std::lock_guard lock(m_mutex);
    return m_requests;
}

bool LoopbackServer::wait_for_requests(std::size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(m_mutex);
    // The condition is checked before waiting and after each wake-up, so requests that came before
    // the call count as well.
    return m_arrived.wait_for(lock, timeout, [&] { return m_requests.size() >= count; });
}

void LoopbackServer::stop()
{
    // After the first join the thread is no longer joinable, which lets the destructor call this
    // again after a test has.
    if (!m_thread.joinable())
        return;
    // A source rather than a direct quit: it also works when the loop has not started running yet.
    GSource* source = g_idle_source_new();
    g_source_set_callback(source, quit_loop, m_loop, nullptr);
    g_source_attach(source, m_context);
    g_source_unref(source);
    m_thread.join();
}

void LoopbackServer::run(const std::string& address, unsigned port, std::promise<unsigned> bound)
{
    // The server attaches its sources to the thread's default context, so this must come before it
    // is created and starts listening.
    g_main_context_push_thread_default(m_context);
    SoupServer* server = soup_server_new("server-header", "varnok-test-server", nullptr);
    soup_server_add_handler(server, nullptr, &LoopbackServer::on_request, this, nullptr);

    GInetAddress* host = g_inet_address_new_from_string(address.c_str());
    GSocketAddress* where = g_inet_socket_address_new(host, static_cast<guint16>(port));
    g_object_unref(host);
    GError* error = nullptr;
    const bool listening = soup_server_listen(server, where, SoupServerListenOptions(0), &error);
    g_object_unref(where);

    if (listening) {
        // Releases the constructor before the loop runs. A client that connects in between waits
        // in the socket's queue.
        bound.set_value(bound_port(server));
        g_main_loop_run(m_loop);
        // The loop has ended, so no request can add to the held list while it is emptied.
        close_held_connections();
    } else {
        bound.set_exception(std::make_exception_ptr(std::runtime_error(
            "cannot listen on " + address + ":" + std::to_string(port) + ": " + error->message)));
        g_error_free(error);
    }
    soup_server_disconnect(server);
    g_object_unref(server);
    // Lets the closed connections finish their own clean-up before the context goes.
    for (int round = 0; round < 1000 && g_main_context_iteration(m_context, FALSE); ++round) {
    }
    g_main_context_pop_thread_default(m_context);
}

void LoopbackServer::on_request(SoupServer*, SoupServerMessage* message, const char*, GHashTable*, gpointer self)
{
    static_cast<LoopbackServer*>(self)->answer(message);
}

void LoopbackServer::answer(SoupServerMessage* message)
{
    GUri* uri = soup_server_message_get_uri(message);
    const char* query = g_uri_get_query(uri);
    // A null query and an empty one differ: "/a?" has a query that is empty, and target() gives
    // "/a?" back, not "/a".
    LoopbackRequest request{soup_server_message_get_method(message), g_uri_get_path(uri), query ? query : "",
                            query != nullptr, {}, {}};
    SoupMessageBody* body = soup_server_message_get_request_body(message);
    if (body && body->data)
        request.body.assign(body->data, static_cast<std::size_t>(body->length));
    if (const char* cookie = soup_message_headers_get_one(soup_server_message_get_request_headers(message), "Cookie"))
        request.cookie = cookie;
    Route route{Behaviour::Answer, {}, {}};
    {
        const std::lock_guard lock(m_mutex);
        // Recorded before the route is looked up, so requests for unknown paths are listed too.
        m_requests.push_back(request.method + " " + request.target());
        // The route is copied so that the handler runs without the lock; a handler may then call
        // the server's own methods without deadlock.
        const auto found = m_routes.find(request.path);
        if (found != m_routes.end())
            route = found->second;
    }
    m_arrived.notify_all();

    if (route.behaviour == Behaviour::Hold) {
        // The stolen stream now belongs to m_held, and keeping it open leaves the client waiting.
        m_held.push_back(soup_server_message_steal_connection(message));
        return;
    }
    if (route.behaviour == Behaviour::RawAndClose) {
        // Taking the stream away from libsoup lets the bytes go out as they are, with no status
        // line or headers added.
        GIOStream* stream = soup_server_message_steal_connection(message);
        g_output_stream_write_all(g_io_stream_get_output_stream(stream), route.raw_bytes.data(),
                                  route.raw_bytes.size(), nullptr, nullptr, nullptr);
        g_io_stream_close(stream, nullptr, nullptr);
        g_object_unref(stream);
        return;
    }

    // Stands when no route was found; with a handler it is replaced by a fresh 200 response.
    LoopbackResponse response{404, "text/plain", "not found", {}};
    if (route.handler) {
        response = LoopbackResponse{};
        // An exception must not pass through libsoup's C frames, so it becomes a test failure and
        // a 500 answer.
        try {
            route.handler(request, response);
        } catch (const std::exception& failure) {
            ADD_FAILURE() << "handler for " << request.path << " threw: " << failure.what();
            response = {500, "text/plain", failure.what(), {}};
        }
    }
    SoupMessageHeaders* headers = soup_server_message_get_response_headers(message);
    soup_message_headers_replace(headers, "Cache-Control", "no-store");
    // Applied after Cache-Control, so a route that names that header replaces the default.
    for (const auto& [name, value] : response.headers)
        soup_message_headers_replace(headers, name.c_str(), value.c_str());
    soup_server_message_set_status(message, response.status, nullptr);
    // The body is copied because response is gone when this returns, while libsoup sends the data
    // later.
    soup_server_message_set_response(message, response.content_type.c_str(), SOUP_MEMORY_COPY,
                                     response.body.data(), response.body.size());
}

void LoopbackServer::close_held_connections()
{
    for (GIOStream* stream : m_held) {
        if (stream) {
            g_io_stream_close(stream, nullptr, nullptr);
            g_object_unref(stream);
        }
    }
    m_held.clear();
}

}  // namespace test_support

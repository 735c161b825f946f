/*
 * Connects libsoup to the demo site: a request is split into method, path and query, answered by
 * the site, copied into the libsoup message and logged. The constructor only creates the server;
 * listen binds one address per call, and serve then installs the handler that starts the
 * answering. The site and the log are not owned, so both must outlive the serving.
 */
#include "demo/DemoServer.h"

#include "demo/DemoSite.h"
#include "demo/RequestLog.h"

#include <memory>
#include <stdexcept>

namespace demo {
namespace {

std::string address_text(GSocketAddress* address)
{
    // The type check is false for a null address as well, which therefore also gives "-".
    if (!G_IS_INET_SOCKET_ADDRESS(address))
        return "-";
    auto* inet = G_INET_SOCKET_ADDRESS(address);
    const std::unique_ptr<gchar, decltype(&g_free)> host(
        g_inet_address_to_string(g_inet_socket_address_get_address(inet)), g_free);
    return std::string(host.get()) + ":" + std::to_string(g_inet_socket_address_get_port(inet));
}

}  // namespace

DemoServer::DemoServer(const DemoSite& site)
    : m_site(site), m_server(soup_server_new("server-header", "varnok-demo-server", nullptr))
{
}

DemoServer::~DemoServer()
{
    soup_server_disconnect(m_server);
    g_object_unref(m_server);
}

void DemoServer::listen(const std::string& address, unsigned port)
{
    GInetAddress* host = g_inet_address_new_from_string(address.c_str());
    if (!host)
        throw std::runtime_error("not an IP address: " + address);
    GSocketAddress* socket_address = g_inet_socket_address_new(host, static_cast<guint16>(port));
    // The socket address keeps its own reference to the host, so this one can go whether or not
    // listening succeeds.
    g_object_unref(host);
    GError* error = nullptr;
    const gboolean listening = soup_server_listen(m_server, socket_address, SoupServerListenOptions(0), &error);
    g_object_unref(socket_address);
    if (!listening) {
        const std::string message = error->message;
        g_error_free(error);
        throw std::runtime_error("cannot listen on " + address + ":" + std::to_string(port) + ": " + message);
    }
}

void DemoServer::serve(RequestLog& log)
{
    // Set before the handler is added, because answer uses the pointer without a check.
    m_log = &log;
    // A null path makes this the handler for all paths. It keeps the raw this pointer, so the
    // object must stay where it is.
    soup_server_add_handler(m_server, nullptr, &DemoServer::on_request, this, nullptr);
}

void DemoServer::on_request(SoupServer*, SoupServerMessage* message, const char*, GHashTable*, gpointer self)
{
    static_cast<DemoServer*>(self)->answer(message);
}

void DemoServer::answer(SoupServerMessage* message)
{
    GUri* uri = soup_server_message_get_uri(message);
    const std::string method = soup_server_message_get_method(message);
    const std::string path = g_uri_get_path(uri);
    const char* query = g_uri_get_query(uri);
    const DemoResponse response = m_site.answer(method, path, query ? query : "");

    soup_server_message_set_status(message, response.status, nullptr);
    SoupMessageHeaders* headers = soup_server_message_get_response_headers(message);
    // Set before the site's own headers, so that a header of the same name in the response
    // replaces it.
    soup_message_headers_replace(headers, "Cache-Control", "no-store");
    for (const auto& [name, value] : response.headers)
        soup_message_headers_replace(headers, name.c_str(), value.c_str());
    // The body belongs to the local response, which is gone when this method returns, so libsoup
    // has to take a copy.
    soup_server_message_set_response(message, response.content_type.c_str(), SOUP_MEMORY_COPY,
                                     response.body.data(), response.body.size());

    // Written before the answer goes out, so a client that has its answer finds the line.
    const char* client = soup_server_message_get_remote_host(message);
    // The "?" is put back whenever a query is present, even an empty one, so the target reads as
    // it was received.
    m_log->record(client ? client : "-", method, query ? path + "?" + query : path, response.status,
                 address_text(soup_server_message_get_local_address(message)));
}

}  // namespace demo

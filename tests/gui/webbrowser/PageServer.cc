#include "tests/gui/webbrowser/PageServer.h"

#include <future>
#include <stdexcept>

PageServer::PageServer() : m_context(g_main_context_new()), m_loop(g_main_loop_new(m_context, FALSE))
{
    std::promise<unsigned> port;
    std::future<unsigned> listening = port.get_future();
    m_thread = std::thread([this, &port] { run(port); });
    // Waits until run() has reported its port, so url() works once the constructor returns.
    m_port = listening.get();
}

PageServer::~PageServer()
{
    // Queued as a source, the quit still takes effect if the thread has not entered its loop yet;
    // a direct call then would be lost.
    g_main_context_invoke(
        m_context, [](gpointer loop) {
            g_main_loop_quit(static_cast<GMainLoop*>(loop));
            return G_SOURCE_REMOVE;
        },
        m_loop);
    m_thread.join();
    g_main_loop_unref(m_loop);
    g_main_context_unref(m_context);
}

void PageServer::run(std::promise<unsigned>& port)
{
    // Soup listens on the thread-default context, so this comes first; otherwise the loop below
    // would never see a request.
    g_main_context_push_thread_default(m_context);
    SoupServer* server = soup_server_new(nullptr, nullptr);
    soup_server_add_handler(server, nullptr, &PageServer::on_request, this, nullptr);
    GError* error = nullptr;
    // Port 0 lets the system choose a free port, which is read back from the server's URI.
    if (soup_server_listen_local(server, 0, SOUP_SERVER_LISTEN_IPV4_ONLY, &error)) {
        GSList* uris = soup_server_get_uris(server);
        port.set_value(static_cast<unsigned>(g_uri_get_port(static_cast<GUri*>(uris->data))));
        g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
        g_main_loop_run(m_loop);
    } else {
        port.set_exception(std::make_exception_ptr(std::runtime_error(error->message)));
        g_error_free(error);
    }
    soup_server_disconnect(server);
    g_object_unref(server);
    g_main_context_pop_thread_default(m_context);
}

void PageServer::serve(const std::string& path, Page page)
{
    const std::lock_guard lock(m_mutex);
    m_pages[path] = std::move(page);
}

std::string PageServer::url(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

void PageServer::on_request(SoupServer*, SoupServerMessage* message, const char* path, GHashTable*, gpointer self)
{
    auto& server = *static_cast<PageServer*>(self);
    // Stays the answer for a path without a stored page.
    Page page{404, "text/plain", "not found", ""};
    {
        const std::lock_guard lock(server.m_mutex);
        if (auto found = server.m_pages.find(path); found != server.m_pages.end())
            page = found->second;
    }
    SoupMessageHeaders* headers = soup_server_message_get_response_headers(message);
    soup_message_headers_replace(headers, "Cache-Control", "no-store");
    if (const auto colon = page.extra_header.find(": "); colon != std::string::npos)
        soup_message_headers_replace(headers, page.extra_header.substr(0, colon).c_str(),
                                     page.extra_header.substr(colon + 2).c_str());
    soup_server_message_set_status(message, page.status, nullptr);
    // The body is copied because page is a local that ends with this call.
    soup_server_message_set_response(message, page.content_type.c_str(), SOUP_MEMORY_COPY, page.body.data(),
                                     page.body.size());
}

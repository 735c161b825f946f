#pragma once
#include <libsoup/soup.h>

#include <future>
#include <map>
#include <mutex>
#include <string>
#include <thread>

// A loopback HTTP server on its own thread, so that it answers while the GUI thread waits.
class PageServer {
public:
    struct Page {
        unsigned status = 200;
        std::string content_type;
        std::string body;
        std::string extra_header;  // "Name: value", or empty
    };

    PageServer();
    PageServer(const PageServer&) = delete;
    PageServer& operator=(const PageServer&) = delete;
    ~PageServer();

    void serve(const std::string& path, Page page);
    void serve_html(const std::string& path, const std::string& body) { serve(path, {200, "text/html", body, ""}); }
    // The full address of a path on this server.
    std::string url(const std::string& path) const;

private:
    void run(std::promise<unsigned>& port);
    static void on_request(SoupServer*, SoupServerMessage* message, const char* path, GHashTable*, gpointer self);

    GMainContext* m_context;
    GMainLoop* m_loop;
    std::thread m_thread;
    unsigned m_port = 0;
    mutable std::mutex m_mutex;
    std::map<std::string, Page> m_pages;
};

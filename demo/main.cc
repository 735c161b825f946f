// varnok-demo-server: stands in for the game's content servers on loopback, so that the box can
// be run and tested without the network. It answers on 127.0.0.1 (primary), 127.0.0.2 (fallback)
// and 127.0.0.3 (the host whose pages keep their dialogs), all on one port.

#include "demo/DemoServer.h"
#include "demo/DemoSite.h"
#include "demo/RequestLog.h"

#include <glib-unix.h>
#include <glib.h>

#include <array>
#include <csignal>
#include <exception>
#include <iostream>
#include <memory>
#include <string>

namespace {

constexpr std::array ListenAddresses{"127.0.0.1", "127.0.0.2", "127.0.0.3"};

struct Options {
    int port = 8471;
    std::string log_path;
};

// Returns false after printing the reason when the command line is not usable.
bool parse_options(int& argc, char**& argv, Options& options)
{
    gchar* log_path = nullptr;
    GOptionEntry entries[] = {
        {"port", 0, 0, G_OPTION_ARG_INT, &options.port, "Port to listen on (default 8471)", "N"},
        {"log", 0, 0, G_OPTION_ARG_FILENAME, &log_path, "Request log (default: standard output)", "FILE"},
        {nullptr, 0, 0, G_OPTION_ARG_NONE, nullptr, nullptr, nullptr},
    };
    const std::unique_ptr<GOptionContext, decltype(&g_option_context_free)> context(
        g_option_context_new("- loopback content server for the Varnok box"), g_option_context_free);
    g_option_context_add_main_entries(context.get(), entries, nullptr);
    GError* error = nullptr;
    const bool parsed = g_option_context_parse(context.get(), &argc, &argv, &error);
    if (log_path) {
        options.log_path = log_path;
        g_free(log_path);
    }
    if (!parsed) {
        std::cerr << "varnok-demo-server: " << error->message << '\n';
        g_error_free(error);
        return false;
    }
    if (argc > 1) {
        std::cerr << "varnok-demo-server: unexpected argument " << argv[1] << '\n';
        return false;
    }
    if (options.port < 1 || options.port > 65535) {
        std::cerr << "varnok-demo-server: the port must be between 1 and 65535\n";
        return false;
    }
    return true;
}

gboolean on_stop_signal(gpointer loop)
{
    g_main_loop_quit(static_cast<GMainLoop*>(loop));
    return G_SOURCE_CONTINUE;
}

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!parse_options(argc, argv, options))
        return 2;
    try {
        // The signal sources come first: a test may send SIGTERM as soon as the ports answer.
        const std::unique_ptr<GMainLoop, decltype(&g_main_loop_unref)> loop(g_main_loop_new(nullptr, FALSE),
                                                                            g_main_loop_unref);
        const guint terminate_source = g_unix_signal_add(SIGTERM, on_stop_signal, loop.get());
        const guint interrupt_source = g_unix_signal_add(SIGINT, on_stop_signal, loop.get());

        const demo::DemoSite site(static_cast<unsigned>(options.port));
        demo::DemoServer server(site);
        for (const char* address : ListenAddresses)
            server.listen(address, static_cast<unsigned>(options.port));
        // Opened only once the port is ours, so that a second copy cannot truncate the log of
        // the one already running.
        demo::RequestLog log(options.log_path);
        server.serve(log);
        std::cerr << "varnok-demo-server: game page at http://127.0.0.1:" << options.port
                  << "/softmain/wd/qlbzmain.asp (also on 127.0.0.2 and 127.0.0.3)\n";
        g_main_loop_run(loop.get());
        g_source_remove(terminate_source);
        g_source_remove(interrupt_source);
    } catch (const std::exception& error) {
        std::cerr << "varnok-demo-server: " << error.what() << '\n';
        return 1;
    }
    return 0;
}

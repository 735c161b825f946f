#include "platform/http/WinHttpRequest.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace http {
namespace {

using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::milliseconds;

// Addresses on this machine are always reached directly, whatever proxy the environment names.
constexpr std::string_view LoopbackHosts = "localhost,127.0.0.0/8,::1";
constexpr long MaxRedirects = 10;
// The loop that drives a transfer wakes at least this often even when curl has nothing to say.
constexpr Milliseconds LongestPoll{1000};

void initialise_curl()
{
    static const CURLcode result = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (result != CURLE_OK)
        throw RequestError(std::string("curl cannot start: ") + curl_easy_strerror(result));
}

// Setting CURLOPT_NOPROXY stops curl from reading no_proxy itself, so the user's list is kept.
std::string no_proxy_list()
{
    const char* user_list = std::getenv("no_proxy");
    if (user_list == nullptr || *user_list == '\0')
        user_list = std::getenv("NO_PROXY");
    if (user_list == nullptr || *user_list == '\0')
        return std::string(LoopbackHosts);
    if (std::string_view(user_list) == "*")
        return "*";
    return std::string(LoopbackHosts) + "," + user_list;
}

bool is_method_word(const std::string& method)
{
    return !method.empty() &&
           std::all_of(method.begin(), method.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

template <typename Value>
void set_option(CURL* easy, CURLoption option, Value value)
{
    const CURLcode result = curl_easy_setopt(easy, option, value);
    if (result != CURLE_OK)
        throw RequestError(std::string("curl option refused: ") + curl_easy_strerror(result));
}

enum class Stage { Unopened, Opened, Running, Complete, Failed };
// Where a running transfer stands: finding the server's address, connecting to it, or moving
// the request and its answer.
enum class Phase { Resolving, Connecting, Transferring };

}  // namespace

struct WinHttpRequest::Impl {
    struct MultiCleanup {
        void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
    };
    struct EasyCleanup {
        void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
    };

    std::unique_ptr<CURLM, MultiCleanup> multi;
    std::unique_ptr<CURL, EasyCleanup> easy;
    // The platform's own defaults: no limit on resolution, 60 s to connect, 30 s each way.
    long resolve_ms = 0;
    long connect_ms = 60000;
    long send_ms = 30000;
    long receive_ms = 30000;

    std::string method;
    std::string url;
    bool async = false;
    Stage stage = Stage::Unopened;
    bool attached = false;
    Phase phase = Phase::Resolving;
    Clock::time_point phase_start;
    std::optional<Milliseconds> stall_limit;
    // Unset until a connection stands; from then on the time the last byte moved.
    std::optional<Clock::time_point> last_progress;
    std::vector<std::uint8_t> body;
    bool body_cut_off = false;
    long status = 0;
    std::string failure;
    char error_text[CURL_ERROR_SIZE] = {};

    Impl()
    {
        initialise_curl();
        multi.reset(curl_multi_init());
        easy.reset(curl_easy_init());
        if (!multi || !easy)
            throw RequestError("curl cannot create a transfer");
    }

    ~Impl() { detach(); }

    void open(const std::string& new_method, const std::string& new_url, bool new_async)
    {
        if (!is_method_word(new_method))
            throw RequestError("not an HTTP method: " + new_method);
        detach();
        method = new_method;
        url = new_url;
        async = new_async;
        last_progress.reset();
        body.clear();
        body_cut_off = false;
        status = 0;
        failure.clear();
        error_text[0] = '\0';
        stage = Stage::Opened;
    }

    void start()
    {
        if (stage != Stage::Opened)
            throw RequestError("send needs a request opened and not yet sent");
        configure();
        const CURLMcode added = curl_multi_add_handle(multi.get(), easy.get());
        if (added != CURLM_OK)
            throw RequestError(std::string("curl cannot start the transfer: ") + curl_multi_strerror(added));
        attached = true;
        stage = Stage::Running;
        phase = Phase::Resolving;
        phase_start = Clock::now();
        // The first step begins resolution and connection; the rest happens while waiting.
        perform();
        if (!async)
            run_until(std::nullopt);
        throw_if_failed();
    }

    bool wait(long timeout_seconds)
    {
        if (stage == Stage::Unopened || stage == Stage::Opened)
            throw RequestError("waitForResponse needs a request that was sent");
        std::optional<Clock::time_point> deadline;
        if (timeout_seconds >= 0)
            deadline = Clock::now() + std::chrono::seconds(timeout_seconds);
        const bool ended = run_until(deadline);
        throw_if_failed();
        return ended;
    }

    void throw_if_failed() const
    {
        if (stage == Stage::Failed)
            throw RequestError(failure);
    }

    void require_complete() const
    {
        if (stage != Stage::Complete)
            throw RequestError("the response is not complete");
    }

    // The limit of the phase the transfer stands in; none once it moves data, where silence is
    // what counts.
    std::optional<Milliseconds> phase_limit() const
    {
        const long limit = phase == Phase::Resolving ? resolve_ms : phase == Phase::Connecting ? connect_ms : 0;
        if (limit <= 0)
            return std::nullopt;
        return Milliseconds(limit);
    }

    // curl does not tell when the request head has left, and a request without a body goes
    // out in one write on the fresh connection. So sending and receiving share one clock of
    // silence, limited by the longer of the two time-outs.
    std::optional<Milliseconds> silence_limit() const
    {
        if (send_ms <= 0 || receive_ms <= 0)
            return std::nullopt;
        return Milliseconds(std::max(send_ms, receive_ms));
    }

    void configure()
    {
        CURL* handle = easy.get();
        curl_easy_reset(handle);
        set_option(handle, CURLOPT_URL, url.c_str());
        if (method == "HEAD")
            set_option(handle, CURLOPT_NOBODY, 1L);
        else if (method != "GET")
            set_option(handle, CURLOPT_CUSTOMREQUEST, method.c_str());
        set_option(handle, CURLOPT_PROTOCOLS_STR, "http,https");
        set_option(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        set_option(handle, CURLOPT_FOLLOWLOCATION, 1L);
        set_option(handle, CURLOPT_MAXREDIRS, MaxRedirects);
        set_option(handle, CURLOPT_NOSIGNAL, 1L);
        set_option(handle, CURLOPT_NOPROXY, no_proxy_list().c_str());
        // Resolution and connection have one time-out in curl; each gets its own limit here
        // instead, and curl's own ceiling of 300 s stays behind them. Giving up on a resolution
        // must not wait for the resolver's thread, which goes on by itself and frees its data.
        set_option(handle, CURLOPT_QUICK_EXIT, 1L);
        set_option(handle, CURLOPT_SOCKOPTFUNCTION, &Impl::on_socket_opened);
        set_option(handle, CURLOPT_SOCKOPTDATA, this);
        set_option(handle, CURLOPT_ERRORBUFFER, error_text);
        set_option(handle, CURLOPT_PREREQFUNCTION, &Impl::on_connected);
        set_option(handle, CURLOPT_PREREQDATA, this);
        set_option(handle, CURLOPT_HEADERFUNCTION, &Impl::on_header_bytes);
        set_option(handle, CURLOPT_HEADERDATA, this);
        set_option(handle, CURLOPT_WRITEFUNCTION, &Impl::on_body_bytes);
        set_option(handle, CURLOPT_WRITEDATA, this);
        stall_limit = silence_limit();
    }

    // Drives the transfer until it has ended or the deadline has passed; true when it ended.
    bool run_until(std::optional<Clock::time_point> deadline)
    {
        while (stage == Stage::Running) {
            const Clock::time_point now = Clock::now();
            if (const auto limit = phase_limit(); limit && now - phase_start >= *limit) {
                fail(std::string(phase == Phase::Resolving ? "name resolution" : "connection") + " took over " +
                     std::to_string(limit->count()) + " ms");
                break;
            }
            if (stalled(now)) {
                fail("no data moved for " + std::to_string(stall_limit->count()) + " ms");
                break;
            }
            if (deadline && now >= *deadline)
                return false;
            curl_multi_poll(multi.get(), nullptr, 0, poll_ms(now, deadline), nullptr);
            perform();
        }
        return true;
    }

    void perform()
    {
        int running = 0;
        const CURLMcode code = curl_multi_perform(multi.get(), &running);
        if (code != CURLM_OK) {
            fail(std::string("curl transfer failed: ") + curl_multi_strerror(code));
            return;
        }
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(multi.get(), &queued)) {
            if (message->msg == CURLMSG_DONE) {
                const CURLcode result = message->data.result;
                finish(result);
            }
        }
    }

    bool stalled(Clock::time_point now) const
    {
        return last_progress && stall_limit && now - *last_progress >= *stall_limit;
    }

    int poll_ms(Clock::time_point now, std::optional<Clock::time_point> deadline) const
    {
        Milliseconds wait = LongestPoll;
        if (deadline)
            wait = std::min(wait, std::chrono::ceil<Milliseconds>(*deadline - now));
        if (last_progress && stall_limit)
            wait = std::min(wait, std::chrono::ceil<Milliseconds>(*last_progress + *stall_limit - now));
        if (const auto limit = phase_limit())
            wait = std::min(wait, std::chrono::ceil<Milliseconds>(phase_start + *limit - now));
        return static_cast<int>(std::max(wait, Milliseconds(0)).count());
    }

    void finish(CURLcode result)
    {
        curl_easy_getinfo(easy.get(), CURLINFO_RESPONSE_CODE, &status);
        detach();
        // Stopping at the body limit is the write callback's own doing, not a failure.
        if (result == CURLE_OK || (result == CURLE_WRITE_ERROR && body_cut_off)) {
            stage = Stage::Complete;
            return;
        }
        stage = Stage::Failed;
        failure = error_text[0] != '\0' ? error_text : curl_easy_strerror(result);
    }

    void fail(const std::string& reason)
    {
        detach();
        stage = Stage::Failed;
        failure = reason;
    }

    void detach()
    {
        if (attached)
            curl_multi_remove_handle(multi.get(), easy.get());
        attached = false;
    }

    // The address is known and a socket is about to connect to it. A second socket of the same
    // attempt (another address of the host) connects within the same limit; a later connection,
    // after a redirect, gets a limit of its own.
    static int on_socket_opened(void* self, curl_socket_t, curlsocktype)
    {
        Impl& impl = *static_cast<Impl*>(self);
        if (impl.phase != Phase::Connecting) {
            impl.phase = Phase::Connecting;
            impl.phase_start = Clock::now();
        }
        return CURL_SOCKOPT_OK;
    }

    static int on_connected(void* self, char*, char*, int, int)
    {
        Impl& impl = *static_cast<Impl*>(self);
        impl.phase = Phase::Transferring;
        impl.last_progress = Clock::now();
        return CURL_PREREQFUNC_OK;
    }

    static std::size_t on_header_bytes(char*, std::size_t size, std::size_t count, void* self)
    {
        static_cast<Impl*>(self)->last_progress = Clock::now();
        return size * count;
    }

    // Keeps the first MaxBodyBytes of the body. Taking fewer bytes than offered ends the
    // transfer, so the rest of a longer answer is never read.
    static std::size_t on_body_bytes(char* data, std::size_t size, std::size_t count, void* self)
    {
        Impl& impl = *static_cast<Impl*>(self);
        impl.last_progress = Clock::now();
        const std::size_t length = size * count;
        const std::size_t room = MaxBodyBytes - impl.body.size();
        const std::size_t taken = std::min(length, room);
        impl.body.insert(impl.body.end(), data, data + taken);
        if (taken < length) {
            impl.body_cut_off = true;
            return 0;
        }
        return length;
    }
};

WinHttpRequest::WinHttpRequest() : m_impl(std::make_unique<Impl>()) {}

WinHttpRequest::~WinHttpRequest() = default;

void WinHttpRequest::setTimeouts(long resolve_ms, long connect_ms, long send_ms, long receive_ms)
{
    m_impl->resolve_ms = resolve_ms;
    m_impl->connect_ms = connect_ms;
    m_impl->send_ms = send_ms;
    m_impl->receive_ms = receive_ms;
}

void WinHttpRequest::Open(const std::string& method, const std::string& url, bool async)
{
    m_impl->open(method, url, async);
}

void WinHttpRequest::send()
{
    m_impl->start();
}

bool WinHttpRequest::waitForResponse(long timeout_seconds)
{
    return m_impl->wait(timeout_seconds);
}

const std::vector<std::uint8_t>& WinHttpRequest::responseBody() const
{
    m_impl->require_complete();
    return m_impl->body;
}

long WinHttpRequest::Status() const
{
    m_impl->require_complete();
    return m_impl->status;
}

}  // namespace http

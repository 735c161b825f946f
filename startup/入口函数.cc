#include "startup/入口函数.h"

#include "platform/forms/MsgBox.h"
#include "platform/http/WinHttpRequest.h"
#include "platform/win32/CodePage.h"
#include "startup/TimeText.h"
#include "varnok/settings.h"

std::string ServerUrl;

namespace {

constexpr long ProbeTimeoutMs = 5000;
constexpr long ProbeDeadlineSeconds = 4 * ProbeTimeoutMs / 1000;

}  // namespace

bool body_carries_answer(const std::vector<std::uint8_t>& body, const std::string& expected_answer)
{
    return win32::ansi_to_text(body).find(expected_answer) != std::string::npos;
}

std::string CheckNet(const std::string& base_url, const std::string& expected_answer)
{
    try {
        http::WinHttpRequest request;
        request.setTimeouts(ProbeTimeoutMs, ProbeTimeoutMs, ProbeTimeoutMs, ProbeTimeoutMs);
        // The time text alone is the query: it makes every probe address differ from the last.
        const std::string probe_url = base_url + "net.asp?" + TimeText();
        request.Open("GET", probe_url, true);
        request.send();
        // A server that trickles its answer a byte at a time never falls silent for long enough
        // to fail the request, so the wait ends once all four time-outs could have passed.
        if (!request.waitForResponse(ProbeDeadlineSeconds))
            return "";
        // The status code is not looked at: any page that carries the answer counts.
        if (body_carries_answer(request.responseBody(), expected_answer))
            return base_url;
        return "";
    } catch (...) {
        return "";
    }
}

void SelectServer()
{
    SelectServer(std::string(settings::PrimaryUrl), std::string(settings::FallbackUrl));
}

// Each step swallows its own failure, so the next step always runs.
void SelectServer(const std::string& primary_url, const std::string& fallback_url)
{
    try {
        ServerUrl = CheckNet(primary_url, "ok");
    } catch (...) {
    }
    try {
        if (ServerUrl.empty())
            ServerUrl = CheckNet(fallback_url, "ok");
    } catch (...) {
    }
    try {
        if (ServerUrl.empty())
            forms::MsgBox(".您的网络无法连接到我们的服务器,请试下重启（如：路由器、适配器、猫等更新IP）！");
    } catch (...) {
    }
}

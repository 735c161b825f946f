#include "startup/入口函数.h"

#include "platform/forms/MsgBox.h"
#include "platform/http/WinHttpRequest.h"
#include "platform/win32/CodePage.h"
#include "startup/TimeText.h"
#include "varnok/settings.h"

std::string ServerUrl;

std::string CheckNet(const std::string& base_url, const std::string& expected_answer)
{
    try {
        http::WinHttpRequest request;
        request.setTimeouts(5000, 5000, 5000, 5000);
        // The time text alone is the query: it makes every probe address differ from the last.
        const std::string probe_url = base_url + "net.asp?" + TimeText();
        request.Open("GET", probe_url, true);
        request.send();
        request.waitForResponse();
        const std::string text = win32::ansi_to_text(request.responseBody());
        // The status code is not looked at: any page that carries the answer counts.
        if (text.find(expected_answer) != std::string::npos)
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

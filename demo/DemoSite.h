#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace demo {

struct DemoResponse {
    unsigned status = 200;
    std::string content_type;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
};

// What the demo site answers at each address: the probe, the game's pages, the statistics relay
// and the pages that the box sends to the user's own browser. It knows nothing of connections,
// so every listening address serves the same site.
class DemoSite {
public:
    // The port goes into the pages' absolute links (payment, host-keyword server).
    explicit DemoSite(unsigned port);

    DemoResponse answer(const std::string& method, const std::string& path, const std::string& query) const;

private:
    using Fields = std::map<std::string, std::string>;

    DemoResponse page(const std::string& name) const;
    DemoResponse notice(unsigned status, const std::string& title, const std::string& text,
                        const std::string& detail) const;
    std::string fill(const std::string& name, const Fields& fields) const;

    std::string m_port;
};

}  // namespace demo

#pragma once
#include <string>

namespace web::detail {

// The address without its fragment, which names a place in a document and is no part of a load.
std::string without_fragment(const std::string& address);

// The load the control was last asked for, from the request until that load commits or fails.
// WebKit can report an earlier load's start, and then its failure, after a later load was asked
// for; WebKit's error page for that failure, a load of its own, would then take the later load's
// place. The failing address is the one thing that tells whose failure it is.
class AskedLoad {
public:
    // Addresses as WebKit spells them; a fragment is no part of a load.
    void asked(const std::string& address);
    // The asked load was sent on to another address. Nothing changes while no load is waiting.
    void redirected(const std::string& address);
    void committed();
    // True when the failed load is the one last asked for, or when none is waiting: the failure is
    // the view's own, and WebKit's error page may answer it. The asked load's failure ends the
    // wait.
    bool failure_is_current(const std::string& failing_address);

private:
    std::string m_address;  // empty while no load is waiting
};

}  // namespace web::detail

/*
 * Matches a failure report to the waiting load by comparing addresses stripped of their fragments.
 */
#include "platform/webbrowser/detail/AskedLoad.h"

namespace web::detail {

// Without a '#', find gives npos and substr keeps the whole address.
std::string without_fragment(const std::string& address) { return address.substr(0, address.find('#')); }

void AskedLoad::asked(const std::string& address) { m_address = without_fragment(address); }

void AskedLoad::redirected(const std::string& address)
{
    if (!m_address.empty())
        m_address = without_fragment(address);
}

void AskedLoad::committed() { m_address.clear(); }

bool AskedLoad::failure_is_current(const std::string& failing_address)
{
    // With /b waiting, a late failure of /a returns false and /b stays waiting.
    if (!m_address.empty() && without_fragment(failing_address) != m_address)
        return false;
    m_address.clear();
    return true;
}

}  // namespace web::detail

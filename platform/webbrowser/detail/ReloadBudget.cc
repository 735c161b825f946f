/*
 * Grants reloads against a queue of past grant times, oldest first.
 */
#include "platform/webbrowser/detail/ReloadBudget.h"

namespace web::detail {

ReloadBudget::ReloadBudget(std::size_t limit, Clock::duration window) : m_limit(limit), m_window(window) {}

bool ReloadBudget::take(Clock::time_point now)
{
    // A grant exactly one window old no longer counts.
    while (!m_taken.empty() && now - m_taken.front() >= m_window)
        m_taken.pop_front();
    // A refusal is not recorded, so it does not lengthen the wait.
    if (m_taken.size() >= m_limit)
        return false;
    m_taken.push_back(now);
    return true;
}

}  // namespace web::detail

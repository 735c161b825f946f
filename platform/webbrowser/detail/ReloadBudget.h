#pragma once
#include <chrono>
#include <cstddef>
#include <deque>

namespace web::detail {

// Counts automatic reloads in a sliding time window, so that a page that brings its engine down
// each time it loads is not reloaded without end.
class ReloadBudget {
public:
    using Clock = std::chrono::steady_clock;

    ReloadBudget(std::size_t limit, Clock::duration window);

    // True, and the reload is counted, while fewer than limit reloads were counted within the
    // window that ends now.
    bool take(Clock::time_point now);

private:
    std::size_t m_limit;
    Clock::duration m_window;
    std::deque<Clock::time_point> m_taken;
};

}  // namespace web::detail

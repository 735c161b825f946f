#include "platform/webbrowser/detail/NavigationOrder.h"

#include <glib.h>

#include <algorithm>

namespace web::detail {

namespace {

constexpr unsigned StartDeadlineMs = 3000;

}  // namespace

NavigationOrder& NavigationOrder::instance()
{
    static NavigationOrder order;
    return order;
}

// A load that has not set out yet is dropped when its control is asked for another one, as the
// view itself drops a load it is still making: a page that asks for hundreds of windows in a row
// then costs two loads, not hundreds in turn ahead of the player's own.
void NavigationOrder::request(const void* owner, std::function<void()> start)
{
    std::erase_if(m_waiting, [owner](const Waiting& waiting) { return waiting.owner == owner; });
    m_waiting.push_back({owner, std::move(start)});
    if (!m_in_flight)
        start_next();
}

void NavigationOrder::started(const void* owner)
{
    if (owner != m_in_flight)
        return;
    m_in_flight = nullptr;
    if (m_deadline) {
        g_source_remove(m_deadline);
        m_deadline = 0;
    }
    start_next();
}

void NavigationOrder::forget(const void* owner)
{
    std::erase_if(m_waiting, [owner](const Waiting& waiting) { return waiting.owner == owner; });
    started(owner);
}

void NavigationOrder::start_next()
{
    if (m_waiting.empty())
        return;
    Waiting next = std::move(m_waiting.front());
    m_waiting.pop_front();
    m_in_flight = next.owner;
    m_deadline = g_timeout_add(StartDeadlineMs, &NavigationOrder::on_deadline, this);
    next.start();
}

int NavigationOrder::on_deadline(void* self)
{
    auto& order = *static_cast<NavigationOrder*>(self);
    order.m_deadline = 0;
    order.started(order.m_in_flight);
    return G_SOURCE_REMOVE;
}

}  // namespace web::detail

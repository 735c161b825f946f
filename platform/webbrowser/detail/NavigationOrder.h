#pragma once
#include <deque>
#include <functional>

namespace web::detail {

// The loads the program's browser controls are asked for reach their servers in the order they
// were asked for: each one waits until the server has answered the page asked for before it, or
// that load has ended, or has had three seconds. The engine sets out on each load on its own, so
// without this a later, quicker view could reach the server first.
class NavigationOrder {
public:
    static NavigationOrder& instance();

    // Runs start now, or once the loads asked for before it are past their request. It takes the
    // place of the owner's load that is still waiting, if any.
    void request(const void* owner, std::function<void()> start);
    // The owner's page was answered, or its load ended.
    void started(const void* owner);
    // The owner is gone: its waiting loads are dropped.
    void forget(const void* owner);

private:
    NavigationOrder() = default;
    void start_next();
    static int on_deadline(void* self);

    struct Waiting {
        const void* owner;
        std::function<void()> start;
    };
    std::deque<Waiting> m_waiting;
    const void* m_in_flight = nullptr;
    unsigned m_deadline = 0;
};

}  // namespace web::detail

#pragma once
#include <webkit2/webkit2.h>

#include <chrono>
#include <functional>
#include <memory>

namespace web::detail {

// Gets a load the player asked for through to the network when the view's web process no longer
// runs anything (a page stuck in a script loop would otherwise hold every load back for good).
// Each load asks the process for a sign of life; one that gives none within the deadline is
// ended, and the load is made again in a new process. Nothing is looked at between such loads.
class HungProcess {
public:
    static constexpr std::chrono::milliseconds Deadline{2500};

    explicit HungProcess(WebKitWebView* view);
    HungProcess(const HungProcess&) = delete;
    HungProcess& operator=(const HungProcess&) = delete;
    ~HungProcess();

    // Runs start now, and again after ending the process if it shows no life in time. A later
    // load takes the place of one still being watched.
    void load(std::function<void()> start) { load(start, start); }
    // The same, with again run in the new process.
    void load(const std::function<void()>& start, std::function<void()> again);
    // Word came from the view's page (a load event, a request for a window or a dialog, a
    // report): its process runs, though it may be busy. Policy questions do not count: WebKit
    // asks some of them itself.
    void showed_life();
    // True once for the process this watch ended; that ending is no fault of the page.
    bool take_own_ending();

    struct Watch;

private:
    static int on_deadline(void* watch);

    WebKitWebView* m_view;
    std::shared_ptr<Watch> m_watch;
    bool m_ended_one = false;
};

}  // namespace web::detail

/*
 * Drives the GTK main loop from a test and reads what the window shows. Posted actions and the
 * dialog poll are sources on the default main context, the one run_until iterates, so they run
 * only while that loop or a nested one, such as a modal dialog's, is turning.
 */
#include "tests/gui/GuiTesting.h"

#include <gtkmm/dialog.h>
#include <gtkmm/label.h>
#include <gtkmm/messagedialog.h>
#include <gtkmm/window.h>

#include <algorithm>
#include <thread>

namespace gui_testing {

bool run_until(const std::function<bool()>& condition, std::chrono::milliseconds deadline)
{
    const auto end = std::chrono::steady_clock::now() + deadline;
    // The condition is tested before the clock, so one that already holds succeeds even with a
    // zero deadline.
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        // Iterating without blocking lets the deadline be noticed when no event arrives; the sleep
        // applies only when nothing was dispatched.
        if (!g_main_context_iteration(nullptr, FALSE))
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

namespace {

int run_posted(void* data)
{
    auto* action = static_cast<std::function<void()>*>(data);
    (*action)();
    // The heap copy made when posting is freed here, and removing the source keeps it from being
    // used again.
    delete action;
    return G_SOURCE_REMOVE;
}

void collect_labels(Gtk::Widget& widget, std::vector<std::string>& texts)
{
    if (auto* label = dynamic_cast<Gtk::Label*>(&widget)) {
        if (!label->get_text().empty())
            texts.push_back(label->get_text());
        return;
    }
    if (auto* container = dynamic_cast<Gtk::Container*>(&widget))
        for (Gtk::Widget* child : container->get_children())
            collect_labels(*child, texts);
}

}  // namespace

void post(std::function<void()> action) { g_idle_add(run_posted, new std::function<void()>(std::move(action))); }

void post_after(std::chrono::milliseconds delay, std::function<void()> action)
{
    g_timeout_add(static_cast<guint>(delay.count()), run_posted, new std::function<void()>(std::move(action)));
}

DialogWatcher::DialogWatcher(int response) : m_response(response)
{
    m_source = g_timeout_add(20, &DialogWatcher::poll, this);
}

// The source holds a bare pointer to this watcher, so it must go first.
DialogWatcher::~DialogWatcher() { g_source_remove(m_source); }

int DialogWatcher::poll(void* self)
{
    auto* watcher = static_cast<DialogWatcher*>(self);
    for (Gtk::Window* window : Gtk::Window::list_toplevels()) {
        auto* dialog = dynamic_cast<Gtk::MessageDialog*>(window);
        if (!dialog || !dialog->get_mapped() ||
            std::find(watcher->m_answered.begin(), watcher->m_answered.end(), dialog) != watcher->m_answered.end())
            continue;
        ShownDialog shown;
        shown.caption = dialog->get_title();
        shown.text = dialog->property_text().get_value();
        collect_labels(*dialog->get_action_area(), shown.buttons);
        watcher->m_dialogs.push_back(shown);
        // Noted before responding, so a dialog still mapped at the next poll isn't recorded or
        // answered twice.
        watcher->m_answered.push_back(dialog);
        dialog->response(watcher->m_response);
    }
    return G_SOURCE_CONTINUE;
}

Box allocation_of(Gtk::Widget& widget)
{
    const auto allocation = widget.get_allocation();
    int x = allocation.get_x(), y = allocation.get_y();
    // A child of a windowed parent has its allocation relative to that window already; of a
    // window-less parent, relative to the parent's own allocation.
    if (Gtk::Widget* parent = widget.get_parent(); parent && !parent->get_has_window()) {
        // With the parent at (10, 20) and the child at (15, 50), the result is (5, 30).
        x -= parent->get_allocation().get_x();
        y -= parent->get_allocation().get_y();
    }
    return Box{x, y, allocation.get_width(), allocation.get_height()};
}

}  // namespace gui_testing

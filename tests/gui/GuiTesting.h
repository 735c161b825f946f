#pragma once
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace Gtk { class Window; class Widget; }

namespace gui_testing {

// Runs the GUI thread's events until the condition holds or the deadline passes; true when it
// held.
bool run_until(const std::function<bool()>& condition,
               std::chrono::milliseconds deadline = std::chrono::milliseconds(10000));

// Runs the action once, from the event loop, as soon as the GUI thread processes events (also
// inside a nested loop such as a modal dialog or a wait).
void post(std::function<void()> action);
void post_after(std::chrono::milliseconds delay, std::function<void()> action);

// A message box on screen: its caption, its text and its buttons' labels.
struct ShownDialog {
    std::string caption;
    std::string text;
    std::vector<std::string> buttons;
};

// Watches for message boxes while it lives: each one that shows is recorded and answered with
// the response given (a Gtk response id; OK by default).
class DialogWatcher {
public:
    explicit DialogWatcher(int response = -5 /* Gtk::RESPONSE_OK */);
    ~DialogWatcher();
    const std::vector<ShownDialog>& dialogs() const { return m_dialogs; }

private:
    static int poll(void* self);
    int m_response;
    unsigned m_source = 0;
    std::vector<ShownDialog> m_dialogs;
    std::vector<void*> m_answered;
};

// The widget's allocation relative to its parent widget: x, y, width, height.
struct Box {
    int x, y, width, height;
    friend bool operator==(const Box&, const Box&) = default;
};
Box allocation_of(Gtk::Widget& widget);

}  // namespace gui_testing

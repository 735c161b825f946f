/*
 * Finds the program's page windows among GTK's toplevels by the widgets they contain, and runs
 * scripts in web views. Each lookup walks the widget trees afresh, so its result describes the
 * windows at that moment and holds plain pointers, not references. Waiting is done by turning the
 * main context on the calling thread until a condition holds or ten seconds pass. These functions
 * therefore belong on the GUI thread.
 */
#include "tests/support/PageWindows.h"

#include <gtkmm/widget.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>

namespace test_support {

namespace {

// Walks the tree depth first; a later match of the same kind replaces an earlier one. Views and
// entries are tested before containers, so a web view, itself a container, is not searched inside.
void find_parts(GtkWidget* widget, gpointer data)
{
    auto& found = *static_cast<PageWindow*>(data);
    if (WEBKIT_IS_WEB_VIEW(widget))
        found.view = WEBKIT_WEB_VIEW(widget);
    else if (GTK_IS_ENTRY(widget))
        found.address = GTK_ENTRY(widget);
    else if (GTK_IS_LABEL(widget))
        found.security = GTK_LABEL(widget);
    else if (GTK_IS_BUTTON(widget) && gtk_button_get_label(GTK_BUTTON(widget)) &&
             std::strcmp(gtk_button_get_label(GTK_BUTTON(widget)), "在浏览器中打开") == 0)
        found.open_in_browser = GTK_BUTTON(widget);
    else if (GTK_IS_CONTAINER(widget))
        gtk_container_foreach(GTK_CONTAINER(widget), &find_parts, data);
}

struct Evaluation {
    bool done = false;
    std::string text;
};

// The answer lives on the heap until the engine's callback has run, which can be after a
// waiting test gave up.
void on_evaluated(GObject* source, GAsyncResult* result, gpointer data)
{
    // Takes over the heap-allocated shared pointer, so this share is released on both ways out.
    const std::unique_ptr<std::shared_ptr<Evaluation>> holder(static_cast<std::shared_ptr<Evaluation>*>(data));
    Evaluation& evaluation = **holder;
    GError* error = nullptr;
    JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, &error);
    evaluation.done = true;
    if (!value) {
        evaluation.text = std::string("error: ") + error->message;
        g_error_free(error);
        return;
    }
    char* text = jsc_value_to_string(value);
    evaluation.text = text;
    g_free(text);
    g_object_unref(value);
}

gboolean keep_turning(gpointer) { return G_SOURCE_CONTINUE; }

// Runs the GUI thread's events until the condition holds, 10 s at most.
bool turn_until(const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // A blocking iteration could sleep past the deadline when nothing happens; this timer wakes it
    // about every 10 ms to check again.
    const guint tick = g_timeout_add(10, &keep_turning, nullptr);
    while (!condition() && std::chrono::steady_clock::now() < deadline)
        g_main_context_iteration(nullptr, TRUE);
    g_source_remove(tick);
    // Checked once more, so a condition that came true in the last turn still counts.
    return condition();
}

}  // namespace

WebKitWebView* view_of(const forms::Control& browser)
{
    // The widget is asked for again at each check, so a web view that appears later is noticed.
    const auto widget = [&browser] { return GTK_WIDGET(browser.widget().gobj()); };
    return turn_until([&] { return WEBKIT_IS_WEB_VIEW(widget()); }) ? WEBKIT_WEB_VIEW(widget()) : nullptr;
}

std::string evaluate(WebKitWebView* view, const std::string& script)
{
    // The waiter and the callback each hold a share, so whichever finishes last frees the result.
    auto evaluation = std::make_shared<Evaluation>();
    webkit_web_view_evaluate_javascript(view, script.data(), static_cast<gssize>(script.size()), nullptr, nullptr,
                                        nullptr, &on_evaluated, new std::shared_ptr<Evaluation>(evaluation));
    // Failures come back as text starting with "error: ", whether the script failed or time ran
    // out.
    return turn_until([&] { return evaluation->done; }) ? evaluation->text : "error: no answer in time";
}

std::vector<PageWindow> page_windows()
{
    std::vector<PageWindow> windows;
    GList* toplevels = gtk_window_list_toplevels();
    for (GList* item = toplevels; item; item = item->next) {
        PageWindow found;
        gtk_container_foreach(GTK_CONTAINER(item->data), &find_parts, &found);
        // All four parts must be present, which leaves out other toplevels such as plain dialogs.
        if (found.open_in_browser && found.view && found.address && found.security) {
            found.window = GTK_WINDOW(item->data);
            windows.push_back(found);
        }
    }
    // Frees the list only; the windows in it still belong to GTK.
    g_list_free(toplevels);
    return windows;
}

PageWindow page_window_at(const std::string& url)
{
    for (const PageWindow& window : page_windows())
        if (window.address_text() == url)
            return window;
    return {};
}

std::vector<std::string> page_window_addresses()
{
    std::vector<std::string> addresses;
    for (const PageWindow& window : page_windows())
        addresses.push_back(window.address_text());
    // Sorted so that tests can compare the result without relying on the order of GTK's list.
    std::sort(addresses.begin(), addresses.end());
    return addresses;
}

void close_page_windows()
{
    // page_windows has already copied its findings, so destroying a window does not disturb the
    // loop.
    for (const PageWindow& window : page_windows())
        gtk_widget_destroy(GTK_WIDGET(window.window));
}

}  // namespace test_support

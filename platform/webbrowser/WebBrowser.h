#pragma once
#include "platform/forms/Control.h"
#include "platform/webbrowser/Document.h"

#include <functional>
#include <memory>
#include <string>

namespace web {

// The old-style event interface of the browser object: its NewWindow request, raised for every
// new-window request that NewWindow2 left uncancelled. Setting processed keeps the control from
// opening the window.
struct OldStyleEvents {
    std::function<void(const std::string& url, long flags, const std::string& target_frame_name,
                       const std::string& post_data, const std::string& headers, bool& processed)>
        NewWindow;
};

// The web-browser control on a WebKitWebView.
class WebBrowser : public forms::Control {
public:
    WebBrowser(forms::Container& parent, std::string name, const forms::DesignRect& design, int tab_index);
    ~WebBrowser() override;

    // Starts loading the address and returns at once.
    void Navigate(const std::string& url);
    // Reloads the current page.
    void Refresh();
    // While true, the engine's own prompts get their safe answer without showing anything.
    void Silent(bool value);
    bool Silent() const;
    // The page's zoom factor, 1 for its own size; it holds for every page the control shows.
    double Zoom() const;
    void Zoom(double factor);
    // The top-level document of the current page; empty while there is none.
    Document document();
    std::string LocationURL() const;
    // Runs the code in the page's own script world at the start of every later top-level
    // document at the address of the page's last answer (the one NewDocument announced), before
    // any script of the page; each script runs on its own, so one that throws keeps none of the
    // others from running.
    void AddDocumentStartScript(const std::string& code);
    void ForgetDocumentStartScripts();

    // The control's browser object seen through its old-style interface; its events reach the
    // sink that the caller fills in.
    OldStyleEvents& old_style_events();

    std::function<void()> DownloadBegin;
    std::function<void()> DownloadComplete;
    // For the top page and for every frame, with that document's own address.
    std::function<void(const std::string& url)> NavigateComplete2;
    // The top page's server has answered: a new top-level document with this address is about to
    // start, and no script of it has run yet.
    std::function<void(const std::string& url)> NewDocument;
    // cancel starts false; setting it refuses the new window.
    std::function<void(bool& cancel)> NewWindow2;
    // The mouse wheel turned over the page: delta 1 a notch away from the user, -1 towards, and
    // the shift state. Setting handled keeps the turn from the page.
    std::function<void(int delta, int shift, bool& handled)> MouseWheel;

private:
    struct Impl;
    WebBrowser(forms::Container& parent, std::string name, const forms::DesignRect& design, int tab_index,
               std::unique_ptr<Impl> impl);

    std::unique_ptr<Impl> m_impl;
};

}  // namespace web

// The client of a pane's embedded browser: it makes the browser, keeps the first one made with
// it, and loads addresses into it and sizes it for the pane.
#pragma once

#include "platform/ui/Window.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace plat {
class Browser;
}

// How a pane's browser is made.
struct ClientBrowserSettings {
    // Pages that name no charset.
    std::string defaultEncoding = "GBK";
    // Server content: no script, no local files outside the first page's folder.
    bool restricted = false;
    // Asked before every navigation; true takes the link (the navigation does not happen).
    std::function<bool(const std::string& url)> takeLink;
};

class ClientHandler {
public:
    ClientHandler();
    ~ClientHandler();
    ClientHandler(const ClientHandler&) = delete;
    ClientHandler& operator=(const ClientHandler&) = delete;

    // Makes a browser as a child of the pane over rect (the pane's client area when empty) and
    // starts loading the address (none for an empty one). The browser becomes the kept one
    // through OnAfterCreated. False when the window could not be made.
    bool CreateBrowser(plat::Window& parent, const plat::Rect& rect, const std::string& startUrl,
                       const ClientBrowserSettings& settings = {});
    // The kept browser; null before one was made and after it closed.
    plat::Browser* GetBrowser() const;
    // The window of the kept browser; 0 without one.
    plat::WindowId GetWindowHandle() const;
    // Loads the address into the kept browser; false (nothing loaded) without one.
    bool LoadURL(const std::string& url);
    // Moves the kept browser's window; false without one.
    bool MoveBrowser(const plat::Rect& rect);
    // Closes the kept browser's window; the handler keeps none after it.
    void CloseBrowser();

    // Life-span events: the first browser made is kept; a later one (a pop-up) is not. A closing
    // browser whose window is the kept window leaves the handler without a browser.
    void OnAfterCreated(plat::Browser* browser);
    void OnBeforeClose(plat::Browser* browser);
    // A page's pop-up opens nowhere: the info pages show one page each.
    bool OnBeforePopup() const { return false; }
    bool DoClose() const { return false; }

private:
    mutable std::mutex m_lock;  // the browser's events may come from its own thread
    std::unique_ptr<plat::Browser> m_pOwned;
    plat::Browser* m_pBrowser = nullptr;
    plat::WindowId m_keptWindow = 0;
};

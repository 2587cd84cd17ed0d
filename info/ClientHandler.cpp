#include "info/ClientHandler.h"

#include "platform/web/Browser.h"

ClientHandler::ClientHandler() = default;

ClientHandler::~ClientHandler() { CloseBrowser(); }

bool ClientHandler::CreateBrowser(plat::Window& parent, const plat::Rect& rect, const std::string& startUrl,
                                  const ClientBrowserSettings& settings)
{
    // Without the engine (set up before the application, and off for root) panes stay empty.
    if (!plat::Browser::engineReady()) return false;
    auto browser = std::make_unique<plat::Browser>();
    browser->setRestricted(settings.restricted);
    if (!settings.defaultEncoding.empty()) browser->setDefaultTextEncoding(settings.defaultEncoding);
    browser->setSilent(true);
    if (settings.takeLink) {
        plat::BrowserEvents events;
        events.beforeNavigate = [take = settings.takeLink](const std::string& url, bool, bool* cancel) {
            if (take(url) && cancel) *cancel = true;
        };
        browser->setEvents(std::move(events));
    }
    {
        std::lock_guard<std::mutex> hold(m_lock);
        if (m_pOwned) return false;
    }
    if (!browser->createBrowser(parent, rect)) return false;
    plat::Browser* made = browser.get();
    {
        // One browser per handler: a second one is not kept and goes at once.
        std::lock_guard<std::mutex> hold(m_lock);
        if (m_pOwned) return false;
        m_pOwned = std::move(browser);
    }
    OnAfterCreated(made);
    if (!startUrl.empty()) made->navigate(startUrl);
    return true;
}

void ClientHandler::OnAfterCreated(plat::Browser* browser)
{
    std::lock_guard<std::mutex> hold(m_lock);
    if (m_pBrowser || !browser) return;
    m_pBrowser = browser;
    m_keptWindow = browser->id();
}

void ClientHandler::OnBeforeClose(plat::Browser* browser)
{
    std::lock_guard<std::mutex> hold(m_lock);
    if (!browser || browser->id() != m_keptWindow) return;
    m_pBrowser = nullptr;
}

plat::Browser* ClientHandler::GetBrowser() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    // A browser whose window went with its parent is no longer there.
    return m_pBrowser && plat::Window::fromId(m_keptWindow) ? m_pBrowser : nullptr;
}

plat::WindowId ClientHandler::GetWindowHandle() const
{
    plat::Browser* browser = GetBrowser();
    return browser ? browser->id() : 0;
}

bool ClientHandler::LoadURL(const std::string& url)
{
    plat::Browser* browser = GetBrowser();
    if (!browser) return false;
    browser->navigate(url);
    return true;
}

bool ClientHandler::MoveBrowser(const plat::Rect& rect)
{
    plat::Browser* browser = GetBrowser();
    if (!browser) return false;
    browser->moveWindow(rect);
    return true;
}

void ClientHandler::CloseBrowser()
{
    plat::Browser* browser = GetBrowser();
    if (browser) OnBeforeClose(browser);
    std::unique_ptr<plat::Browser> owned;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        owned = std::move(m_pOwned);
        m_pBrowser = nullptr;
    }
    if (owned) owned->destroy();
}

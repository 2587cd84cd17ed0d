#include "dialogs/trading/RssBrowserHooks.h"

#include "info/RSSDataBrowser.h"

plat::Window* CreateRssBrowser(plat::Window*) { return nullptr; }

int CloseRssBrowser(plat::Window* window)
{
    // Checked by its class: a window of any other class is never taken for a list.
    auto* browser = dynamic_cast<CRSSDataBrowser*>(window);
    if (!browser) return 0;
    browser->ReleaseFeeds();
    delete browser;
    return 1;
}

#include "info/web/SiteControlSite.h"

#include "platform/web/Browser.h"

CSiteControlSite::CSiteControlSite(plat::Browser& browser)
{
    browser.setSilent(true);
    browser.setContextMenuEnabled(false);
}

#include "info/resources/InfoMenuResources.h"

#include "platform/controls/MenuTemplate.h"
#include "platform/controls/Resources.h"

void RegisterInfoMenuResources()
{
    static bool done = false;
    if (done) return;
    done = true;
    plat::MenuTemplate menu;
    menu.items.push_back(plat::menuPopup("快讯", {}));
    plat::resources::addMenu(IDR_MENU_QUICKINFO, std::move(menu));
}

#include "app/resources/ShellResources.h"

#include "app/UpdateCheck.h"
#include "platform/controls/MenuTemplate.h"
#include "platform/controls/Resources.h"

namespace {

const plat::StringResource kShellStrings[] = {
    {IDS_INSTALLED_VERSION, kInstalledVersionText},
};

plat::MenuTemplate trayMenu()
{
    using plat::menuItem;
    using plat::menuPopup;
    return {{
        menuPopup("POPOPEN", {menuItem(kCmdTrayOpenMini, "     打开迷你窗口"),
                              menuItem(kCmdTrayOpenMain, "     打开主窗口"),
                              menuItem(kCmdTrayExit, "     退出")}),
    }};
}

} // namespace

void RegisterShellResources()
{
    static bool registered = false;
    if (registered) return;
    registered = true;
    plat::resources::addStrings(kShellStrings);
    plat::resources::addMenu(IDR_TRAY_MENU, trayMenu());
}

#include "app/resources/ShellResources.h"

#include "app/UpdateCheck.h"
#include "app/mainframe/MainFrame.h"
#include "app/resources/AppResources.h"
#include "app/resources/DrawToolPictures.h"
#include "host/CommandIds.h"
#include "platform/paint/Bitmap.h"
#include "platform/paint/Color.h"
#include "platform/paint/Image.h"
#include "platform/controls/MenuTemplate.h"
#include "platform/controls/Resources.h"

namespace {

const plat::StringResource kShellStringTable[] = {
    {IDS_INSTALLED_VERSION, kInstalledVersionText},
};

plat::MenuTemplate trayMenu()
{
    using plat::menuItem;
    using plat::menuPopup;
    return {{
        menuPopup("POPOPEN", {menuItem(kCmdMiniWindow, "     打开迷你窗口"),
                              menuItem(kCmdOpenMainWindow, "     打开主窗口"),
                              menuItem(kCmdTrayExit, "     退出")}),
    }};
}

} // namespace

const std::vector<std::uint32_t>& DrawToolBarCommands() { return DrawToolPictureCommands(); }

void RegisterShellResources()
{
    static bool registered = false;
    if (registered) return;
    registered = true;
    plat::resources::addStrings(kShellStringTable);
    plat::resources::addMenu(IDR_TRAY_MENU, trayMenu());
    plat::resources::addBitmap(IDR_DRAW_TOOLBAR, [] { return DrawDrawToolPictures(DrawToolBarCommands()); });
}

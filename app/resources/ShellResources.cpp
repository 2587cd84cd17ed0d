#include "app/resources/ShellResources.h"

#include "app/UpdateCheck.h"
#include "app/mainframe/MainFrame.h"
#include "app/resources/AppResources.h"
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
        menuPopup("POPOPEN", {menuItem(kCmdTrayOpenMini, "     打开迷你窗口"),
                              menuItem(kCmdTrayOpenMain, "     打开主窗口"),
                              menuItem(kCmdTrayExit, "     退出")}),
    }};
}

// One tile per command: a slanted pencil line on the transparent grey.
plat::Image drawDrawToolStrip()
{
    const int tiles = static_cast<int>(DrawToolBarCommands().size());
    plat::Bitmap bitmap(kToolBarTileWidth * tiles, kToolBarTileHeight);
    bitmap.fill(plat::rgb(kToolBarMaskGrey, kToolBarMaskGrey, kToolBarMaskGrey));
    for (int t = 0; t < tiles; ++t)
        for (int i = 2; i < kToolBarTileHeight - 2; ++i)
            bitmap.setPixel(t * kToolBarTileWidth + i, kToolBarTileHeight - 1 - i, plat::rgb(0, 0, 128));
    return plat::Image(bitmap);
}

} // namespace

const std::vector<std::uint32_t>& DrawToolBarCommands()
{
    // The bar's own switch; the chart's line tools add theirs with the chart pages.
    static const std::vector<std::uint32_t> commands = {kCmdToggleDrawToolBar};
    return commands;
}

void RegisterShellResources()
{
    static bool registered = false;
    if (registered) return;
    registered = true;
    plat::resources::addStrings(kShellStringTable);
    plat::resources::addMenu(IDR_TRAY_MENU, trayMenu());
    plat::resources::addBitmap(IDR_DRAW_TOOLBAR, drawDrawToolStrip);
}

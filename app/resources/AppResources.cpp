#include "app/resources/AppResources.h"

#include "app/KtControlApp.h"
#include "app/mainframe/MainFrame.h"
#include "app/mainframe/FrameMessages.h"
#include "app/resources/ShellBarResources.h"
#include "app/resources/ShellResources.h"
#include "frame/resources/MainMenuResources.h"
#include "frame/resources/QuoteMenuResources.h"
#include "platform/controls/Resources.h"
#include "platform/paint/Bitmap.h"
#include "platform/paint/Color.h"
#include "platform/ui/Messages.h"

namespace {

constexpr const char* kProgramTitle = "Orvex行情分析终端";
constexpr std::uint32_t kCmdNewQuoteFrame = 57613;

// The page frames' hot-key help list.
constexpr std::uint32_t kHotKeyHelpCommand = 29792;

const plat::StringResource kStrings[] = {
    {IDR_MAINFRAME, kProgramTitle},
    {IDS_CLIENT_TITLE, kProgramTitle},
};

// The bar: the application's file commands with the page frames' 系统 items before 退出, the
// quotes pop-up, the page frames' command pop-ups, then 帮助. The page frames' items are enabled
// by the active frame's update handler; without a frame nobody handles them and they stay grey.
plat::MenuTemplate mainMenu()
{
    using plat::menuItem;
    using plat::menuPopup;
    using plat::menuSeparator;
    std::vector<plat::MenuTemplateItem> system = {
        menuItem(kCmdFileNew, "新建(&N)"), menuItem(kCmdFileOpen, "打开(&O)..."),
        menuItem(kCmdNewQuoteFrame, "行情报价"), menuSeparator()};
    std::vector<plat::MenuTemplateItem> bar;
    for (plat::MenuTemplateItem& popup : MainMenuCommandPopups()) {
        if (popup.text == "系统") {
            for (plat::MenuTemplateItem& item : popup.children) system.push_back(std::move(item));
            system.push_back(menuSeparator());
        } else {
            bar.push_back(std::move(popup));
        }
    }
    // Printing and its preview go to the active view; without a page they stay grey.
    system.push_back(menuItem(kCmdFilePrint, "打印(&P)..."));
    system.push_back(menuItem(kCmdFilePrintPreview, "打印预览(&V)"));
    system.push_back(menuItem(kCmdPrintSetup, "打印设置..."));
    system.push_back(menuSeparator());
    system.push_back(menuItem(kCmdAppExit, "退出(&X)"));
    bar.insert(bar.begin(), menuPopup("系统", std::move(system)));
    bar.insert(bar.begin() + kQuoteMenuBarIndex, QuoteMenuPopup());
    // The page frames answer the help items; 关于 is the application's.
    bar.push_back(menuPopup("帮助", {menuItem(kHotKeyHelpCommand, "热键帮助"), menuItem(kHelpFileCommand, "软件说明(&H)..."),
                                     menuSeparator(), menuItem(kCmdAppAbout, "关于...")}));
    return {std::move(bar)};
}

std::vector<plat::Accel> mainAccelerators()
{
    constexpr auto kCtrlKey = static_cast<std::uint8_t>(plat::FVIRTKEY | plat::FCONTROL);
    constexpr auto kAltKey = static_cast<std::uint8_t>(plat::FVIRTKEY | plat::FALT);
    // Ctrl+M the multi-chart page of the instrument, Ctrl+X the drawing tools, as the menus say;
    // Alt+Enter switches full screen on and off, as its menu item and its prompt tell the user.
    constexpr std::uint32_t kCmdMultiStockPage = 29856;
    constexpr std::uint32_t kCmdFullScreen = 29996;  // the 画面 menu's 全屏显示
    return {{kCtrlKey, 'O', kCmdFileOpen},
            {kCtrlKey, 'N', kCmdFileNew},
            {kCtrlKey, 'M', kCmdMultiStockPage},
            {kCtrlKey, 'X', kCmdToggleDrawToolBar},
            {kAltKey, plat::VK_RETURN, kCmdFullScreen}};
}

// The icon: a red square with a white rising line, drawn here.
plat::Image drawAppIcon()
{
    constexpr int kSize = 32;
    plat::Bitmap bitmap(kSize, kSize);
    bitmap.fill(plat::rgb(192, 0, 0));
    for (int x = 4; x < kSize - 4; ++x) {
        const int y = kSize - 6 - (x - 4) * (kSize - 12) / (kSize - 8);
        bitmap.setPixel(x, y, plat::rgb(255, 255, 255));
        bitmap.setPixel(x, y + 1, plat::rgb(255, 255, 255));
    }
    return plat::Image(bitmap);
}

// One grey tile per command with a darker frame, on the transparent grey.
plat::Image drawToolBarStrip()
{
    const int tiles = static_cast<int>(HiddenToolBarCommands().size());
    plat::Bitmap bitmap(kToolBarTileWidth * tiles, kToolBarTileHeight);
    bitmap.fill(plat::rgb(kToolBarMaskGrey, kToolBarMaskGrey, kToolBarMaskGrey));
    for (int t = 0; t < tiles; ++t) {
        const int left = t * kToolBarTileWidth;
        for (int x = 2; x < kToolBarTileWidth - 2; ++x) {
            bitmap.setPixel(left + x, 2, plat::rgb(64, 64, 64));
            bitmap.setPixel(left + x, kToolBarTileHeight - 3, plat::rgb(64, 64, 64));
        }
    }
    return plat::Image(bitmap);
}

} // namespace

const std::vector<std::uint32_t>& HiddenToolBarCommands()
{
    static const std::vector<std::uint32_t> commands = {kCmdFileNew, kCmdFileOpen, kCmdAppExit,
                                                        kCmdAppAbout};
    return commands;
}

void RegisterAppResources()
{
    static bool registered = false;
    if (registered) return;
    registered = true;
    plat::resources::addStrings(kStrings);
    plat::resources::addMenu(IDR_MAIN_MENU, mainMenu());
    plat::resources::addAccelerators(IDR_MAINFRAME, mainAccelerators());
    plat::resources::addIcon(kIdiProgramIcon, drawAppIcon);
    plat::resources::addBitmap(IDR_HIDDEN_TOOLBAR, drawToolBarStrip);
    // The caption buttons' skin menu.
    plat::resources::addMenu(IDR_SKIN_MENU,
                             plat::MenuTemplate{{plat::menuPopup(
                                 "皮肤", {plat::menuItem(kCmdSkinDark, "黑色经典"),
                                          plat::menuItem(kCmdSkinLight, "白色经典")})}});
    // The version text and the tray menu.
    RegisterShellResources();
    // The bars' menus (the chart period menu among them) are asked for by the chart pages too,
    // before any bar is made.
    RegisterShellBarResources();
}

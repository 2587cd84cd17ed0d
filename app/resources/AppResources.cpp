#include "app/resources/AppResources.h"

#include "app/KtControlApp.h"
#include "app/mainframe/MainFrame.h"
#include "host/CommandIds.h"
#include "host/Messages.h"
#include "frame/resources/ShellBarResources.h"
#include "app/resources/ShellResources.h"
#include "frame/resources/MainMenuResources.h"
#include "frame/resources/QuoteMenuResources.h"
#include "platform/controls/Resources.h"
#include "platform/paint/Bitmap.h"
#include "platform/paint/Color.h"
#include "platform/ui/Messages.h"

namespace {

constexpr const char* kProgramTitle = "Orvex行情分析终端";

const plat::StringResource kStrings[] = {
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
        if (popup.text == kSystemMenuTitle) {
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
    bar.insert(bar.begin(), menuPopup(kSystemMenuTitle, std::move(system)));
    bar.insert(bar.begin() + kQuoteMenuBarIndex, QuoteMenuPopup());
    // The page frames answer the help items; 关于 is the application's.
    bar.push_back(menuPopup("帮助(&H)", {menuItem(kCmdHotKeyHelp, "热键帮助"), menuItem(kHelpFileCommand, "软件说明(&H)..."),
                                     menuSeparator(), menuItem(kCmdAppAbout, "关于...")}));
    return {std::move(bar)};
}

std::vector<plat::Accel> mainAccelerators()
{
    constexpr auto kCtrlKey = static_cast<std::uint8_t>(plat::FVIRTKEY | plat::FCONTROL);
    constexpr auto kAltKey = static_cast<std::uint8_t>(plat::FVIRTKEY | plat::FALT);
    constexpr auto kAllKeys = static_cast<std::uint8_t>(plat::FVIRTKEY | plat::FCONTROL | plat::FALT | plat::FSHIFT);
    constexpr auto kPlainKey = static_cast<std::uint8_t>(plat::FVIRTKEY);
    // The keys the menus show beside their items, and the few the menus don't show.
    std::vector<plat::Accel> keys{{kCtrlKey, 'O', kCmdFileOpen},
                                  {kCtrlKey, 'N', kCmdFileNew},
                                  {kCtrlKey, 'M', kCmdMultiStock},
                                  {kCtrlKey, 'X', kCmdDrawToolBar},
                                  {kCtrlKey, 'Z', kCmdAddToBlock},
                                  {kAltKey, 'Z', kCmdInsertPage},
                                  {kCtrlKey, 'S', kCmdSelectInstrument},
                                  {kCtrlKey, 'I', kCmdChooseIndicator},
                                  {kCtrlKey, 'F', kCmdFormulaManager},
                                  {kAltKey, plat::VK_RETURN, kCmdFullScreen},
                                  {kAltKey, '1', kCmdTodayIntraday},
                                  {kAltKey, plat::VK_F10, kCmdExRightsBackwardKey},
                                  {kPlainKey, plat::VK_F11, kCmdExRightsForward},
                                  {kAllKeys, 'H', kCmdShowDownloads},
                                  {kAllKeys, '5', kCmdStockBatch},
                                  {kAllKeys, '6', kCmdChangeIcon},
                                  {kAllKeys, plat::VK_F11, kCmdMakeVersionFile},
                                  {kAllKeys, plat::VK_F1, kCmdServerManager}};
    for (std::uint32_t days = 2; days <= 10; ++days)
        keys.push_back({kAltKey, std::uint32_t('0' + days % 10), kCmdMultiDayFirst + days - 2});
    return keys;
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
    // The frame's title shares its id with the common resources' program title, which the
    // program registers first: a second registration would be a fault logged at every start.
    if (!plat::resources::contains(plat::ResourceKind::String, IDR_MAINFRAME))
        plat::resources::addString(IDR_MAINFRAME, kProgramTitle);
    plat::resources::addMenu(IDR_MAIN_MENU, mainMenu());
    plat::resources::addAccelerators(IDR_MAINFRAME, mainAccelerators());
    plat::resources::addIcon(kIdiProgramIcon, drawAppIcon);
    plat::resources::addBitmap(IDR_HIDDEN_TOOLBAR, drawToolBarStrip);
    // The caption buttons' skin menu.
    plat::resources::addMenu(IDR_SKIN_MENU,
                             plat::MenuTemplate{{plat::menuPopup(
                                 "皮肤", {plat::menuItem(kCmdTemplateBlack, "黑色经典"),
                                          plat::menuItem(kCmdTemplateWhite, "白色经典")})}});
    // The version text and the tray menu.
    RegisterShellResources();
    // The bars' menus (the chart period menu among them) are asked for by the chart pages too,
    // before any bar is made.
    RegisterShellBarResources();
}

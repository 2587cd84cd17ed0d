#include "app/mainframe/MenuFilter.h"

#include "app/bars/HtmlToolBar.h"
#include "app/mainframe/CaptionBar.h"
#include "common/settings/FilterMenuPath.h"
#include "app/mainframe/MainFrame.h"
#include "common/TextUtils.h"
#include "common/settings/IniFile.h"
#include "common/instruments/BourseRegistry.h"
#include "platform/base/Path.h"
#include "platform/base/Text.h"
#include "platform/controls/Menu.h"
#include "platform/frame/DialogBar.h"
#include "platform/frame/ToolBar.h"
#include "platform/paint/Screen.h"
#include "app/resources/AppResources.h"
#include "platform/controls/Resources.h"

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// The hypertext menu bar's dialog template, id and style (docked at the top).
constexpr std::uint32_t kHtmlMenuBarTemplate = kHtmlToolBarTemplate;
constexpr std::uint32_t kHtmlMenuBarStyle = 0x2832;

// A decimal number, 0 for text that is none (as the original's conversion reads it).
int filterDecimal(const std::string& text) { return std::atoi(text.c_str()); }

} // namespace

int RemoveMenuItemByTextIn(plat::Menu& menu, const std::string& text, int index)
{
    if (index < 0 || index >= menu.getMenuItemCount()) return 0;
    plat::Menu* popup = menu.getSubMenu(index);
    if (!popup) return 0;
    const std::string_view wanted = plat::trimWhite(text);
    for (int i = 0; i < popup->getMenuItemCount(); ++i) {
        // Nested levels first, then the item at this position itself.
        if (popup->getSubMenu(i)) RemoveMenuItemByTextIn(*popup, text, i);
        const std::string itemText = popup->getMenuString(std::uint32_t(i), plat::MF_BYPOSITION);
        if (plat::equalsNoCase(plat::trimWhite(itemText), wanted)) {
            popup->deleteMenu(std::uint32_t(i), plat::MF_BYPOSITION);
            return 1;
        }
    }
    return 0;
}

int CMainFrame::RemoveMenuItemByText(const std::string& text, int index, plat::Menu* menu)
{
    if (menu) return RemoveMenuItemByTextIn(*menu, text, index);
    if (!this->menu()) return 0;
    plat::Menu shown = *this->menu();
    const int removed = RemoveMenuItemByTextIn(shown, text, index);
    setMenu(shown);  // nested removals count too, whatever the first level gave
    return removed;
}

int ApplyFilterMenu(CMainFrame* frame)
{
    const std::string file = GetFilterMenuCfgPath();
    if (!frame || !plat::fileExists(file)) return 0;
    std::vector<std::string> keys;
    IniGetKeyNames(kFilterMainMenuSection, keys, file);
    if (!keys.empty() && frame->menu()) {
        // One rebuild of the bar for all the keys.
        plat::Menu shown = *frame->menu();
        for (const std::string& key : keys) {
            std::string value;
            IniGetString(kFilterMainMenuSection, key, value, file, "");
            frame->RemoveMenuItemByText(key, filterDecimal(value), &shown);
        }
        frame->setMenu(shown);
    }
    FilterMarketMenu();
    FilterToolBarButtons(frame);
    return 1;
}

int FilterToolBarButtons(CMainFrame* frame)
{
    plat::ToolBar* bar = frame ? frame->GetHiddenToolBar() : nullptr;
    const std::string file = GetFilterMenuCfgPath();
    if (!bar || !bar->exists() || !plat::fileExists(file)) return 0;
    std::vector<std::string> keys;
    IniGetKeyNames(kFilterToolBarSection, keys, file);
    for (const std::string& key : keys) {
        const int command = filterDecimal(key);
        if (command <= 0) continue;
        const int index = bar->commandToIndex(std::uint32_t(command));
        if (index < 0) continue;
        std::vector<plat::ToolButton> buttons;
        for (int i = 0; i < bar->buttonCount(); ++i)
            if (i != index) buttons.push_back(bar->button(i));
        bar->setButtons(buttons);
    }
    return 1;
}

int FilterMarketMenu()
{
    const std::string file = GetFilterMenuCfgPath();
    if (!plat::fileExists(file)) return 0;
    std::vector<std::string> keys;
    IniGetKeyNames(kFilterMarketSection, keys, file);
    for (const std::string& key : keys) {
        const auto market = static_cast<std::uint16_t>(std::strtol(key.c_str(), nullptr, 16));
        if (market == 0) continue;
        std::string value;
        IniGetString(kFilterMarketSection, key, value, file, "");
        std::vector<std::string> kept;
        SplitStringToArray(value, ",", kept);
        CKtBourseInfo* table = FindBourseOfMarket(market);
        if (!table) continue;
        const bool wholeMarket = GetMarketSubType(market) == 0;
        MarketRecord& record = table->record();
        const int types = std::min<int>(record.typeCount, MarketRecord::kTypeSlots);
        for (int j = 0; j < types; ++j) {
            MarketTypeEntry& type = record.types[std::size_t(j)];
            if (HexListContains(kept, type.market)) continue;
            if (!wholeMarket && type.market != market) continue;
            type.name.clear();
            record.menuNames[std::size_t(j)].clear();
            type.count = 0;
            if (wholeMarket) table->FreeKeyMaps();
        }
    }
    return 1;
}

int CMainFrame::CreateHiddenMenuBar()
{
    const std::string file = GetFilterMenuCfgPath();
    if (IniGetIntDef(kFilterTopTabSection, kFilterTopTabKey, 0, file) == 0) return 0;
    auto menu = plat::resources::menu(IDR_MAIN_MENU);
    if (!menu) return 0;
    // The bar exists with its menu but stays hidden: the page tabs take the top.
    setMenu(*menu);
    showMenuBar(false);
    m_nMenuBarMode = kMenuBarModeHidden;
    return 1;
}

int CMainFrame::CreateHtmlMenuBar()
{
    const std::string file = GetFilterMenuCfgPath();
    if (IniGetIntDef(kFilterHtmlMenuSection, kFilterHtmlMenuKey, 0, file) != kHtmlMenuBarMode)
        return 0;
    const int height =
        IniGetIntDef(kFilterHtmlMenuSection, kFilterHtmlHeightKey, kHtmlMenuBarHeight, file);
    auto bar = std::make_unique<CHtmlToolBar>();
    const plat::Size size{plat::getSystemMetrics(plat::SM_CXSCREEN), height};
    if (!bar->Create(*this, kHtmlMenuBarTemplate, kHtmlMenuBarStyle, kHtmlMenuBarTemplate, size))
        return 0;
    m_pHtmlMenuBar = adopt(std::move(bar));
    return 1;
}

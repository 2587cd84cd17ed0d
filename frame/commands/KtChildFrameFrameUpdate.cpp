// The states of the frame's tool commands and the pop-ups they fill as they open: the font zoom,
// the moving-average groups and common indicators, the template lists, the star-field axes, the
// market categories and the Hong Kong indices; and the print commands' states.
#include "frame/KtChildFrame.h"

#include "common/AppServices.h"
#include "frame/MainFrameHost.h"
#include "platform/frame/MdiFrame.h"
#include "common/UiHelpers.h"
#include "common/settings/PublicData.h"
#include "common/instruments/BourseRegistry.h"
#include "common/instruments/MarketTypes.h"
#include "common/instruments/StockUserInfo.h"
#include "dialogs/settings/StyleTemplate.h"
#include "frame/KtChildFrameMap.h"
#include "frame/commands/FrameToolCommands.h"
#include "frame/commands/MenuBuilders.h"
#include "host/CommandIds.h"
#include "platform/base/Text.h"
#include "platform/controls/CmdTarget.h"
#include "platform/controls/Menu.h"
#include "common/instruments/MarketClass.h"
#include "controls/grid/ColumnDictionary.h"
#include "view/MarketMenu.h"
#include "view/ViewCutPage.h"
#include "view/views/ViewMenuPage.h"
#include "view/views/ViewMulti.h"

#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kStarFieldSlots = 20;
constexpr std::uint32_t kStarFieldColumnBreak = 10;
constexpr std::uint16_t kQuoteCategories[] = {0x1000, 0x2000, 0x4000, 0x5000, 0x8000};
constexpr int kMenuBuildDefaultMode = 1;

bool standsInMenu(const plat::CmdUi& ui) { return ui.menu() && !ui.subMenu(); }

void moveUpdateToEnd(plat::CmdUi& ui, const plat::Menu& menu)
{
    ui.setIndex(menu.getMenuItemCount() - 1);
    ui.setIndexLimit(menu.getMenuItemCount());
}

void clearWholeMenu(plat::Menu& menu)
{
    while (menu.getMenuItemCount() > 0) menu.deleteMenu(0, plat::MF_BYPOSITION);
}

// The market word with its match mode, one entry of a market pop-up.
struct MarketMenuPart {
    std::uint16_t market;
    int mode;
};

// The futures pop-up's exchanges, each a sub-pop-up that goes again when it stays empty.
struct FuturesExchangePart {
    const char* text;
    std::uint16_t market;
    int mode;
};
constexpr FuturesExchangePart kFuturesExchanges[] = {
    {"大连商品交易所", 0x4100, 2}, {"上海期货交易所", 0x4200, 2}, {"郑州商品交易所", 0x4300, 2},
    {"国内期货夜盘", 0x4080, 3},   {"中国金融交易所", 0x4500, 2},
};
constexpr MarketMenuPart kFuturesOwnPart = {0x5380, 3};
constexpr MarketMenuPart kForeignParts[] = {{0x5380, 3}, {0x5400, 2}, {0x5700, 2}};
constexpr MarketMenuPart kForexParts[] = {{0x8000, 1}};
constexpr MarketMenuPart kOverseasParts[] = {{0x5210, 3}, {0x5300, 3}, {0x5400, 2}, {0x5500, 2},
                                             {0x5810, 3}, {0x5700, 2}, {0x5D80, 3}, {0x5DD0, 3},
                                             {0x5E10, 3}, {0x5310, 3}, {0x5350, 3}, {0x5360, 3}};
constexpr std::uint16_t kOverseasSweepFirst = 0x5300;
constexpr std::uint16_t kOverseasSweepLast = 0x5ED0;
constexpr std::uint16_t kOverseasSweepStep = 0x10;
constexpr int kOverseasSweepMode = 3;
constexpr MarketMenuPart kGoldParts[] = {{0x5900, 2}, {0x5C00, 2}};

template <std::size_t N>
int buildMarketParts(plat::Menu& menu, const MarketMenuPart (&parts)[N])
{
    int added = 0;
    for (const MarketMenuPart& p : parts) added += BuildMarketMenu(&menu, p.market, p.mode);
    return added;
}

// The market pop-up of a placeholder; false when the id is none of them.
bool fillMarketPopup(plat::CmdUi& ui)
{
    const std::uint32_t id = ui.id();
    if (id < kCmdShSzClasses || (id > kCmdForexClasses && id != kCmdOverseasFuturesClasses && id != kCmdGoldClasses)) return false;
    if (!standsInMenu(ui)) return true;
    plat::Menu& menu = *ui.menu();
    clearWholeMenu(menu);
    switch (id) {
    case kCmdShSzClasses:
    case kCmdHkClasses:
        BuildMarketMenu(&menu, id == kCmdShSzClasses ? 0x1000 : 0x2000, kMenuBuildDefaultMode);
        break;
    case kCmdFuturesClassMenu:
        for (const FuturesExchangePart& p : kFuturesExchanges) {
            menu.insertPopup(std::uint32_t(menu.getMenuItemCount()), plat::MF_BYPOSITION, p.text, plat::Menu());
            plat::Menu* sub = menu.getSubMenu(menu.getMenuItemCount() - 1);
            if (!sub || BuildMarketMenu(sub, p.market, p.mode) == 0)
                menu.deleteMenu(std::uint32_t(menu.getMenuItemCount() - 1), plat::MF_BYPOSITION);
        }
        BuildMarketMenu(&menu, kFuturesOwnPart.market, kFuturesOwnPart.mode);
        if (menu.getMenuItemCount() == 0) return true;
        break;
    case kCmdForeignClasses:
        if (buildMarketParts(menu, kForeignParts) == 0) return true;
        break;
    case kCmdForexClasses:
        if (buildMarketParts(menu, kForexParts) == 0) return true;
        break;
    case kCmdOverseasFuturesClasses: {
        int added = buildMarketParts(menu, kOverseasParts);
        for (std::uint32_t m = kOverseasSweepFirst; m <= kOverseasSweepLast; m += kOverseasSweepStep)
            if (!IsFixedOverseasMarket(std::uint16_t(m)))
                added += BuildMarketMenu(&menu, std::uint16_t(m), kOverseasSweepMode);
        if (added == 0) return true;
        break;
    }
    case kCmdGoldClasses:
        if (buildMarketParts(menu, kGoldParts) == 0) return true;
        break;
    default:
        break;
    }
    moveUpdateToEnd(ui, menu);
    return true;
}

// The star-field axis list of 29190 (X) or 29211 (Y).
void fillStarFieldList(plat::CmdUi& ui)
{
    const AppServices* app = GetAppServices();
    plat::Menu* menu = ui.menu();
    if (!app || !menu || ui.subMenu() || !plat::isMenu(menu)) return;
    const std::uint32_t base = ui.id();
    const std::string section = base == kCmdStarFieldX ? "星空图X" : "星空图Y";
    menu->deleteMenu(base, plat::MF_BYCOMMAND);
    const int current = app->GetProfileInt(section, "Current", 0);
    std::uint32_t checked = 0;
    std::uint32_t at = 0;
    for (std::uint32_t h = 0; h < kStarFieldSlots; ++h) {
        const int column = app->GetProfileInt(section, std::to_string(base + h), 0);
        COstTableColProperty* entry = column > 0 && column <= 0xFFFF ? GetColumnProperty(std::uint16_t(column)) : nullptr;
        if (entry) {
            // Qt menus show one column; the break is kept on the item all the same.
            const std::uint32_t wrap = h == kStarFieldColumnBreak ? plat::MF_MENUBARBREAK : 0;
            menu->insertMenu(at++, plat::MF_BYPOSITION | plat::MF_STRING | wrap, base + h, entry->title);
        }
        if (column == current) checked = base + h;
    }
    if (checked) menu->checkMenuRadioItem(base, base + kStarFieldSlots, checked, plat::MF_BYCOMMAND);
}

// The Hong Kong index list of 40822.
void fillHongKongIndexList(plat::CmdUi& ui)
{
    if (!standsInMenu(ui)) return;
    CKtBourseInfo* table = FindBourse(kHongKongIndexMarket);
    if (!table || table->arraySize() == 0) return;
    const int count = GetMarketTypeCount(kHongKongIndexMarket);
    const int start = GetMarketTypeStart(kHongKongIndexMarket);
    if (start < 0) return;
    plat::Menu& menu = *ui.menu();
    clearWholeMenu(menu);
    if (count < 1) {
        menu.appendMenu(plat::MF_STRING, kCmdHongKongIndices, "无");
    } else {
        std::uint32_t id = kCmdHongKongIndexFirst;
        for (int k = 0;; ++k) {
            const StockUserInfo* stock = GetHongKongIndexEntry(k);
            if (!stock) break;
            menu.appendMenu(plat::MF_STRING, id++, stock->name);
        }
    }
    moveUpdateToEnd(ui, menu);
}

} // namespace

const StockUserInfo* GetHongKongIndexEntry(int k)
{
    CKtBourseInfo* table = FindBourse(kHongKongIndexMarket);
    if (!table || k < 0) return nullptr;
    const int start = GetMarketTypeStart(kHongKongIndexMarket);
    const int count = GetMarketTypeCount(kHongKongIndexMarket);
    if (start < 0 || count < 1) return nullptr;
    const int end = std::min(start + count, table->arraySize());
    for (int i = start; i < end; ++i) {
        const StockUserInfo* stock = table->GetStockAt(i);
        if (!stock) continue;
        if (k-- == 0) return stock;
    }
    return nullptr;
}

bool IsFixedOverseasMarket(std::uint16_t market)
{
    if ((market >> 8) == 0x5D) return std::int16_t(market) <= std::int16_t(0x5DE0);
    static constexpr std::uint16_t kFixed[] = {0x5300, 0x5310, 0x5320, 0x5350, 0x5360, 0x5380, 0x5400,
                                               0x5500, 0x5600, 0x5610, 0x5620, 0x5630, 0x5700, 0x5800,
                                               0x5810, 0x5820, 0x5830, 0x5840, 0x5850, 0x5900, 0x5A00,
                                               0x5B00, 0x5C00, 0x5E00, 0x5E10, 0x5E20};
    const std::uint16_t cls = std::uint16_t(MarketClassOf(market));
    for (std::uint16_t w : kFixed)
        if (w == cls) return true;
    return false;
}

bool FrameCommandStates::OnUpdateFrameCommands(plat::CmdUi& ui)
{
    const std::uint32_t id = ui.id();
    CPublicData* data = GetPublicData();
    if (id == kCmdZoomFontsOut || id == kCmdZoomFontsIn) {
        if (data) ui.enable(!data->IsFontZoomAtLimit(id == kCmdZoomFontsIn ? 1 : 0));
        return true;
    }
    if (id == kCmdMaGroups && standsInMenu(ui)) {
        plat::Menu& menu = *ui.menu();
        if (ui.index() != menu.getMenuItemCount() - 1) return true;
        if (CViewCutPage* page = m_frame.GetActivePage()) {
            page->Menus().FillMAGroups(&menu);
            moveUpdateToEnd(ui, menu);
        }
        return true;
    }
    if (id == kCmdCommonIndicators && standsInMenu(ui)) {
        plat::Menu& menu = *ui.menu();
        const int items = menu.getMenuItemCount();
        for (int i = 1; i < items; ++i) menu.deleteMenu(kCmdCommonIndicators + std::uint32_t(i), plat::MF_BYCOMMAND);
        if (CViewCutPage* page = m_frame.GetActivePage()) page->Menus().FillCommonIndicators(&menu);
        moveUpdateToEnd(ui, menu);
        return true;
    }
    switch (id) {
    case kPageFilePlaceholder: BuildPageFileMenu(m_frame, ui); return true;
    case kPageMenuPlaceholder: BuildPageMenu(m_frame, ui); return true;
    case kWindowListPlaceholder:
    case kCmdWindowListFirst: BuildWindowListMenu(m_frame, ui); return true;
    default: break;
    }
    if (id == kCmdStyleListPlaceholder || id == kCmdDesignMode || id == kCmdSaveLayout || id == kCmdSaveLayoutAs || (id >= kCmdLockUnit && id <= kCmdUnitLast))
        return UpdateLayoutCommand(ui);
    plat::MdiFrame* main = AsProgramMainFrame(mainWindowOf(m_frame));
    if (id == kCmdFontTemplateMenu || id == kCmdColourTemplateMenu) {
        if (main) MainFrameUpdateStyleTemplateMenu(main, ui, id);
        return true;
    }
    if (id == kExternalProgramPlaceholder) {
        if (main) MainFrameUpdateExternalProgramMenu(main, ui);
        return true;
    }
    if (id == kCmdStarFieldX || id == kCmdStarFieldY) {
        fillStarFieldList(ui);
        return true;
    }
    if (id >= kCmdColourTemplateFirst && id <= kCmdColourTemplateLast) {
        std::vector<std::string> names;
        ReadTemplateSectionNames(names, 1);
        std::string colour, font, hotKey;
        if (data) data->GetStyleTemplates(colour, font, hotKey);
        const std::size_t n = id - kCmdColourTemplateFirst;
        const std::string name = n < names.size() ? names[n] : std::string();
        ui.setCheck(!name.empty() && plat::equalsNoCase(name, colour) ? 1 : 0);
        return true;
    }
    if (id >= kCmdSicomQuotes && id <= kCmdForeignQuotesRangeLast) return UpdateQuoteCommand(ui);
    if (id == kCmdHongKongIndices) {
        fillHongKongIndexList(ui);
        return true;
    }
    return ui.anySet();
}

bool FrameCommandStates::UpdateQuoteCommand(plat::CmdUi& ui)
{
    const std::uint32_t id = ui.id();
    if (id >= kCmdFormulaTabFirst && id <= kCmdFormulaTabLast) {
        CViewCutPage* page = m_frame.GetActivePage();
        ui.enable(page && page->GetCurrentStock(0) && (page->IsViewKind(kChartPageKindA) || page->IsViewKind(kChartPageKindB)));
        return true;
    }
    if (id >= kCmdShSzQuotes && id <= kCmdForexQuotes) {
        std::vector<CKtBourseInfo*> tables;
        CollectBoursesOfCategory(kQuoteCategories[id - kCmdShSzQuotes], tables, 1);
        if (tables.empty()) ui.enable(false);
        return ui.anySet();
    }
    if (fillMarketPopup(ui)) return true;
    return ui.anySet();
}

bool FrameCommandStates::OnUpdateFileCommands(plat::CmdUi& ui)
{
    const std::uint32_t id = ui.id();
    if (id < kCmdPrintSetup || id > kCmdFilePrintPreview) return false;
    plat::View* view = m_frame.activeView();
    CViewCutPage* page = m_frame.GetActivePage();
    const bool menuPage = dynamic_cast<CViewMenuPage*>(view) != nullptr;
    if (!page && !menuPage) return false;
    ui.enable(!menuPage && !dynamic_cast<CViewMulti*>(page));
    return true;
}

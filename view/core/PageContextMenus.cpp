// The page's context menus: the chart menus by view kind, the table and report menu, and the
// indicator sub-menus of the technical-analysis menus.
#include "view/core/PageMenus.h"

#include "view/ViewCutPage.h"

#include "chart/objects/KtDrawObj.h"
#include "controls/OstMenu.h"
#include "dialogs/settings/TechUnion.h"
#include "common/instruments/BourseRegistry.h"
#include "common/instruments/KtBourseInfo.h"
#include "common/instruments/StockUserInfo.h"
#include "common/instruments/MarketCode.h"
#include "chart/resources/FigureMenuIds.h"
#include "host/CommandIds.h"
#include "host/WorkspacePopups.h"
#include "quote/resources/QuoteResources.h"
#include "info/MarketCommandId.h"
#include "quote/reports/GridBlockReport.h"
#include "quote/reports/GridHisBuySellOrder.h"
#include "quote/reports/GridIntensityReport.h"
#include "quote/reports/GridPhaseReport.h"
#include "quote/reports/GridTechSortResult.h"
#include "view/MenuItemSearch.h"
#include "view/PageFrame.h"
#include "view/TableBaseWnd.h"
#include "view/resources/PageMenuResources.h"
#include "view/views/ViewMulti.h"

#include <utility>
#include <vector>

namespace {

constexpr std::uint32_t kCtxStyleNoPageMenu = 0x800000;
constexpr std::uint32_t kCtxTabPageMode = kPageTabMenu;
constexpr std::uint32_t kCtxMenuIntraday = 24300;
constexpr std::uint32_t kCtxMenuTech = 24400;
constexpr std::uint32_t kCtxMenuTable = 24600;
constexpr int kCtxChartNoMenu = int(IDR_CHART_PERIOD_MENU);
constexpr int kCtxColumnEvery = 15;
constexpr int kCtxGridInsertAt = 10;
constexpr std::uint32_t kCtxBlockFileMask = 0x0F00;
constexpr std::uint32_t kCtxBlockFileWord = 0x0300;
constexpr std::uint8_t kMaGroupFormulaKind = 1;

using CtxItems = std::vector<std::pair<std::uint32_t, const char*>>;

bool CtxInsert(plat::Menu& menu, int pos, std::uint32_t id, const char* text)
{
    const int at = pos > menu.getMenuItemCount() ? -1 : pos;
    return menu.insertMenu(std::uint32_t(at), plat::MF_BYPOSITION | plat::MF_STRING, id, text);
}

void CtxDeleteAt(plat::Menu& menu, int pos)
{
    if (pos >= 0 && pos < menu.getMenuItemCount()) menu.deleteMenu(std::uint32_t(pos), plat::MF_BYPOSITION);
}

// The block report's extra items go again: the seven from position 1 and the item two before
// the end.
void CtxTrimBlockReportMenu(plat::Menu& menu)
{
    for (int i = 0; i < 7; ++i) CtxDeleteAt(menu, 1);
    CtxDeleteAt(menu, menu.getMenuItemCount() - 2);
}

// The report grid's own items, in the order they are inserted at one position.
CtxItems CtxReportGridItems(CKtGridTable* grid, bool tabPage)
{
    if (dynamic_cast<CGridIntensityReport*>(grid))
        return tabPage ? CtxItems{{kCmdStrengthTimeRange, "时间股票设置"},
                                  {kCmdStrengthPeriods, "设定强度参数"}}
                       : CtxItems{{kCmdStrengthPeriods, "设定强度参数"},
                                  {kCmdStrengthTimeRange, "时间股票设置"}};
    if (dynamic_cast<CGridPhaseReport*>(grid)) return {{kCmdIntervalReport, "更改参数设置"}};
    if (dynamic_cast<CGridBlockReport*>(grid))
        return tabPage ? CtxItems{{kCmdBlockRecalc, "重新计算"}, {kCmdStrengthPeriods, "选择股票分类"}}
                       : CtxItems{{kCmdStrengthPeriods, "选择股票分类"},
                                  {kCmdBlockRecalc, "重新计算"},
                                  {kCmdOpenLaggard, "打开领跌股票"},
                                  {kCmdOpenLeader, "打开领涨股票"}};
    if (dynamic_cast<CGridTechSortResult*>(grid))
        return {{kCmdReportAddIndicator, "添加分析指标"},
                {kCmdStrengthPeriods, "更改分析指标"},
                {kCmdStrengthTimeRange, "时间股票设置"}};
    return {};
}

// Appends the names as items from firstId, every fifteenth starting a new column.
void CtxAppendColumns(plat::Menu& menu, const std::vector<std::string>& names, std::uint32_t firstId)
{
    if (!names.empty()) menu.appendSeparator();
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::uint32_t brk = (i + 1) % kCtxColumnEvery == 0 ? plat::MF_MENUBREAK : 0;
        menu.appendMenu(plat::MF_STRING | brk, firstId + std::uint32_t(i), names[i]);
    }
}

} // namespace

PageMenus::PageMenus(CViewCutPage& page) : m_page(page) {}
PageMenus::~PageMenus() = default;

void PageMenus::Track(plat::Menu* menu, int x, int y)
{
    m_lastShown = std::make_unique<plat::Menu>(*menu);
    plat::Window* owner = PageFrameWindow(m_page.GetPageFrame());
    m_page.TrackPopup(nullptr, x, y, menu, owner ? owner : &m_page);
}

void PageMenus::ShowContext(std::uint32_t flags, int x, int y, int reserved)
{
    CKtDrawObj* chart = m_page.GetCurrentPane();
    if (!chart || chart->HasStyle(kCtxStyleNoPageMenu)) {
        if (ShowsAReport(m_page) || (m_page.PageTraits() & kTraitDetail)) m_page.BuildContextMenu(flags, x, y);
        return;
    }
    RegisterPageMenuResources();
    const bool multi = dynamic_cast<CViewMulti*>(&m_page) != nullptr;
    const int kind = m_page.GetViewKind(nullptr);
    int menuId = -1;
    bool prepare = false;
    bool fill = false;
    std::uint32_t checkId = 0;
    if (m_page.IsRightView()) {
        menuId = int(kIdrMenuTabPage);
    } else if (kind == 17) {
        menuId = chart->TrackPopupMenu(int(flags), x, y);
    } else if (kind == 3) {
        menuId = multi ? int(kIdrMenuMultiIntraday) : chart->TrackPopupMenu(int(flags), x, y);
        prepare = true;
    } else if (kind == 15) {
        menuId = chart->TrackPopupMenu(int(flags), x, y);
        prepare = true;
    } else if (kind == 4 || kind == 5) {
        if (multi) {
            menuId = int(kIdrMenuMultiTech);
            prepare = true;
        } else {
            menuId = chart->TrackPopupMenu(int(flags), x, y);
            if (menuId == kCtxChartNoMenu) return;
        }
        fill = true;
    } else if (kind >= 6 && kind <= 9) {
        menuId = int(kIdrMenuMarketAnalysis);
        checkId = kCtxMarketCheckBase + std::uint32_t(m_page.GetCurrentCode()->first);
    } else {
        PageFrame* frame = m_page.GetPageFrame();
        CViewCutPage* active = frame ? frame->GetActivePage() : nullptr;
        const auto& live = GetLivePages();
        if (active && active != &m_page && std::find(live.begin(), live.end(), active) != live.end())
            active->Menus().ShowContext(flags, x, y, reserved);
        return;
    }
    if (menuId < 0) return;
    COstMenu loaded;
    if (!loaded.LoadMenu(ShiftMarketCommandId(std::uint32_t(menuId), 1))) return;
    plat::Menu* popup = loaded.getSubMenu(0);
    if (!popup) return;
    plat::Menu menu = *popup;
    if (fill) FillChartMenus(&menu);
    if (prepare) chart->OnPrepareMenu(&menu);
    if (checkId) menu.checkMenuItem(checkId, plat::MF_BYCOMMAND | plat::MF_CHECKED);
    WorkspaceBuildFrameMenu(&menu, &m_page);
    const StockUserInfo* stock = m_page.GetCurrentStock();
    if (!stock || kind == 5 || IsStockMarketCode(stock->key.market))
        menu.deleteMenu(kCmdStockInfo, plat::MF_BYCOMMAND);
    Track(&menu, x, y);
}

void CViewCutPage::BuildContextMenu(std::uint32_t mode, int x, int y)
{
    RegisterPageMenuResources();
    std::uint32_t menuId = kCtxMenuTable;
    if (mode == kCtxTabPageMode)
        menuId = IsEmbeddedView() ? kCtxMenuTable : kCtxTabPageMode;
    menuId = ShiftMarketCommandId(menuId, 1);
    COstMenu loaded;
    if (!loaded.LoadMenu(menuId)) return;
    plat::Menu* popup = loaded.getSubMenu(0);
    if (!popup) return;
    plat::Menu menu = *popup;
    CKtGridTable* grid = GetGridTable();
    CTableBaseWnd* table = GetHostedTable();
    if (table && grid && grid->GetRowCount() - grid->GetFixedRowCount() > 0) {
        menu.insertMenu(kCtxCmdBatchAdd, plat::MF_BYCOMMAND | plat::MF_STRING, kCmdTextMenuUserBlocks, "选择板块");
        const formula::FormulaParamInfo* request = table->GetGridRequestInfo();
        if (request && (std::uint32_t(request->second) & kCtxBlockFileMask) == kCtxBlockFileWord) {
            menu.insertMenu(kCtxCmdBatchAdd, plat::MF_BYCOMMAND | plat::MF_STRING, kCmdRemoveFromBlock, "从板块中删除");
            menu.insertMenu(kCtxCmdBatchAdd, plat::MF_BYCOMMAND | plat::MF_STRING, kCmdContractManager, "合约管理");
            menu.insertMenu(kCtxCmdBatchAdd, plat::MF_BYCOMMAND | plat::MF_STRING, kCmdImportFromFile, "从文件导入...");
        }
    }
    if (menuId == kIdrMenuTable || menuId == kIdrMenuGeneral) {
        if (!grid || !grid->IsTabNavigationEnabled()) {
            const int fields = FindMenuItemByText(&menu, "设置显示字段...", false, false);
            if (fields > 0) CtxDeleteAt(menu, fields - 1);
            menu.deleteMenu(kCtxCmdBatchAdd, plat::MF_BYCOMMAND);
            menu.deleteMenu(kCmdShowFields, plat::MF_BYCOMMAND);
            const CtxItems items = CtxReportGridItems(grid, false);
            for (const auto& [id, text] : items) CtxInsert(menu, kCtxGridInsertAt, id, text);
            if (dynamic_cast<CGridBlockReport*>(grid)) {
                CtxTrimBlockReportMenu(menu);
                menu.deleteMenu(kCtxCmdBatchAdd, plat::MF_BYCOMMAND);
            }
            if (items.empty()) CtxDeleteAt(menu, 9);
        }
        if (auto* orders = dynamic_cast<CGridHisBuySellOrder*>(grid)) {
            menu.insertMenu(3, plat::MF_BYPOSITION | plat::MF_SEPARATOR);
            menu.insertMenu(3, plat::MF_BYPOSITION | plat::MF_STRING, kChooseDate, "选择日期");
            const StockUserInfo* focus = orders->GetFocusRowData();
            const CKtBourseInfo* bourse = focus ? FindBourseOfMarket(focus->key.market) : nullptr;
            if (bourse && bourse->record().date > orders->GetShownDate())
                menu.insertMenu(3, plat::MF_BYPOSITION | plat::MF_STRING, kNextDay, "后一日");
            menu.insertMenu(3, plat::MF_BYPOSITION | plat::MF_STRING, kPreviousDay, "前一日");
        }
    }
    if (menuId == kIdrMenuTabPage) {
        const CtxItems items = CtxReportGridItems(grid, true);
        if (!items.empty()) {
            for (const auto& [id, text] : items) CtxInsert(menu, 1, id, text);
            menu.insertMenu(1, plat::MF_BYPOSITION | plat::MF_SEPARATOR);
        }
        if (dynamic_cast<CGridBlockReport*>(grid)) CtxTrimBlockReportMenu(menu);
    }
    WorkspaceBuildFrameMenu(&menu, this);
    m_menus.Track(&menu, x, y);
}

void PageMenus::FillChartMenus(plat::Menu* menu)
{
    CKtDrawObj* chart = m_page.GetCurrentPane();
    if (!menu || !chart) return;
    // A chart that names the return item answers with the text; some answer with the menu.
    void* answer = chart->OnPrepareMenu(menu);
    if (answer && answer != menu)
        menu->modifyMenu(kCmdBack, plat::MF_BYCOMMAND | plat::MF_STRING, kCmdBack,
                         *static_cast<const std::string*>(answer));
    if (plat::Menu* common = FindSubMenuByText(menu, "常用指标")) FillCommonIndicators(common);
    if (plat::Menu* groups = FindSubMenuByText(menu, "均线组切换")) FillMAGroups(groups);
    if (plat::Menu* combos = FindSubMenuByText(menu, "视图组合")) {
        std::vector<std::string> names;
        GetTechUnionNamesWithDefault(names);
        CtxAppendColumns(*combos, names, kCtxComboFirst);
    }
}

void PageMenus::FillMAGroups(plat::Menu* menu)
{
    if (!menu) return;
    if (menu->getMenuItemCount() > 0) menu->deleteMenu(0, plat::MF_BYPOSITION);
    std::uint32_t at = 0;
    for (std::uint32_t id = kCmdMaGroups; id <= kMaGroupLastCommand; ++id) {
        const int n = int(id - kCmdMaGroups);
        const std::string formula = n == 0 ? "ma" : "ma" + std::to_string(n);
        if (!FindFormulaExpression(formula, kMaGroupFormulaKind)) continue;
        const std::string text = n == 0 ? "均线组" : "均线组" + std::to_string(n);
        const std::uint32_t mark = m_page.IsFormulaShown(formula) ? plat::MF_CHECKED | plat::MFT_RADIOCHECK : 0;
        menu->insertMenu(at++, plat::MF_BYPOSITION | plat::MF_STRING | mark, id, text);
    }
    if (at == 0) menu->insertMenu(0, plat::MF_BYPOSITION | plat::MF_STRING, kChartCmdMaNone, "无均线");
}

void PageMenus::FillCommonIndicators(plat::Menu* menu)
{
    if (!menu) return;
    const auto indicators = m_page.GetCommonIndicators();
    if (indicators.empty()) return;
    menu->appendSeparator();
    std::uint32_t id = kCmdCommonFirst;
    int number = 0;
    for (const auto& [name, description] : indicators) {
        // Every fifteenth entry starts a new column.
        const std::uint32_t brk = ++number % 15 == 0 ? plat::MF_MENUBREAK : 0;
        menu->appendMenu(plat::MF_STRING | brk, id++, name + " " + description);
    }
}

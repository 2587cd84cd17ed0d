// The content-insertion menu of the page design: its items, their content items by command id,
// and the pane menu of split pages that carries it.
#include "view/core/ContentItem.h"

#include "common/FileUtils.h"
#include "common/FolderBuilder.h"
#include "common/settings/IniFile.h"
#include "controls/OstMenu.h"
#include "host/CommandIds.h"
#include "platform/base/Text.h"
#include "platform/controls/Resources.h"
#include "view/resources/ViewMenuResources.h"
#include "view/views/DetailRequestKind.h"
#include "common/instruments/MarketGroup.h"
#include "quote/pages/RankPanelInfo.h"
#include "view/views/RightPanelName.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr int kInsertColumnEvery = 15;
constexpr int kInsertExternFolder = 49;
constexpr const char* kInsertExternFile = "ExternExeProgram.ini";
constexpr const char* kInsertRemovalSection = "拆分功能菜单";
constexpr int kInsertKindMarket = 130;
constexpr int kInsertWordMarket = 0x8100;
constexpr std::uint16_t kInsertMarket = 0x1101;
constexpr const char* kInsertCode = "000001";

struct ContentMenuState {
    std::unique_ptr<COstMenu> insertion;
    std::unique_ptr<plat::Menu> pane;
    std::unique_ptr<COstMenu> copy;
};

ContentMenuState& InsertState()
{
    static ContentMenuState state;
    return state;
}

formula::FormulaParamInfo InsertRequest(int kind, int second, std::uint16_t market = kInsertMarket,
                                        const char* code = kInsertCode)
{
    formula::FormulaParamInfo request;
    request.first = kind;
    request.second = second;
    request.market = market;
    // The code field is six bytes without a terminator.
    std::memcpy(request.code, code, std::min(std::strlen(code), sizeof request.code));
    return request;
}

// The quick page's standard market request: kind 130, second word 0x8100, market 0x1101, "000001".
formula::FormulaParamInfo InsertStandardRequest() { return InsertRequest(kInsertKindMarket, kInsertWordMarket); }

// Files the item and, with a menu, appends it (as a popup with sub); the 16th, 31st ... item
// of a menu starts a new column.
void InsertItem(plat::Menu* menu, std::uint32_t id, const std::string& name, const char* viewClass,
                const formula::FormulaParamInfo& request, const plat::Menu* sub = nullptr)
{
    if (menu) {
        const int count = menu->getMenuItemCount();
        const std::uint32_t brk = count != 0 && count % kInsertColumnEvery == 0 ? plat::MF_MENUBREAK : 0;
        if (sub)
            menu->appendPopup(name, *sub, brk);
        else
            menu->appendMenu(plat::MF_STRING | brk, id, name);
    }
    auto item = std::make_unique<ContentItem>();
    item->id = id;
    item->name = name;
    item->request = request;
    item->viewClass = viewClass;
    AddContentItem(std::move(item));
}

struct InsertMarketEntry {
    std::uint32_t id;
    const char* text;
    std::uint16_t market;
    int second;  // 0: the standard request's
    const char* name;
    bool expand;
};

constexpr InsertMarketEntry kInsertQuotes[] = {
    {kCmdContentShSz, "沪深报价", 0x1101, 0, nullptr, false},
    {kCmdContentHk, "港股报价", 0x210B, 0, nullptr, false},
    {kCmdContentFutures, "期货报价", 0x0410, 0x200, "期货主力合约", false},
    {kCmdContentForeign, "外盘报价", 0x0620, 0x200, "外盘主力合约", false},
    {kCmdContentGold, "黄金报价", 0x0640, 0x200, "黄金主力合约", false},
    {kCmdContentForex, "外汇报价", 0x8100, 0x100, nullptr, false},
    {kCmdContentCrypto, "虚拟货币报价", 0x8800, 0x400, nullptr, false},
    {kCmdContentCrudeOil, "原油报价", 0x0630, 0x200, "原油主力合约", false},
    {kCmdContentBank, "银行报价", 0x5601, 0x100, nullptr, true},
    {kCmdContentStockIndex, "股指报价", 0x5110, 0x100, nullptr, true},
    {kCmdContentWatchList, "自选报价", 0x6000, 0x300, "自选板块", false},
    {kCmdContentComposite, "综合报价", 0x6100, 0x300, "综合板块", false},
};


struct InsertTabGroup {
    std::uint32_t first;  // the first id of the group
    std::vector<int> tabs;
    const char* text;
    const char* code;
};

void InsertQuotes(plat::Menu& top)
{
    plat::Menu quotes;
    for (const InsertMarketEntry& entry : kInsertQuotes) {
        formula::FormulaParamInfo request = InsertStandardRequest();
        request.market = entry.market;
        if (entry.second) request.second = entry.second;
        if (entry.name) request.SetName(entry.name);
        if (entry.expand) {
            std::fill(std::begin(request.params), std::end(request.params), 0);
            ExpandMarketGroup(&request);
        }
        InsertItem(&quotes, entry.id, entry.text, "CViewReport", request);
    }
    InsertItem(&top, kCmdContentQuotesMenu, "行情报价表", "CViewReport", InsertStandardRequest(), &quotes);
}

void InsertRankings(plat::Menu& top, plat::Menu& level2)
{
    InsertItem(&level2, kCmdContentLiveMonitor, "Vantor实时监控", "CViewTopPage", InsertRequest(118, 0));
    InsertItem(&level2, kCmdContentCategoryStats, "Vantor分类统计", "CViewTopPage", InsertRequest(119, 0));
    plat::Menu rankings;
    std::uint32_t id = kCmdContentRankingFirst;
    for (const RankPanelEntry& ranking : GetRankPanelTable())
        InsertItem(&rankings, id++, ranking.title, "CViewSortReport", InsertRequest(304, ranking.kind));
    const formula::FormulaParamInfo linked = InsertRequest(320, 1, 0x110E);
    InsertItem(&rankings, kCmdContentLinkedBlocks, "联动板块", "CViewBlockSortReport", linked);
    InsertItem(&top, kCmdContentRankingMenu, "排名报价表", "CViewRight", linked, &rankings);
}

void InsertSingles(plat::Menu& top)
{
    InsertItem(nullptr, kCmdContentFirst, "行情报价表", "CViewReport", InsertStandardRequest());
    InsertItem(&top, kCmdContentTrend, "走势图", "CViewQuote", InsertRequest(96, 48));
    InsertItem(nullptr, kCmdContentMultiDayTrend, "多日分时图", "CViewQuote", InsertRequest(115, 48));
    InsertItem(&top, kCmdContentFloatingQuote, "悬浮盘", "CViewSuspensionPage", InsertRequest(96, 48));
    InsertItem(&top, kCmdContentDailyChart, "日线图", "CViewQuote", InsertRequest(105, 6));
    InsertItem(&top, kCmdContentMarketAnalysis, "大盘分析", "CViewQuote", InsertRequest(17, 0, kInsertMarket, "1A0001"));
    InsertItem(&top, kCmdContentInfoIndex, "资讯索引", "CViewInfoIndex", InsertRequest(163, 0, 0));
    InsertItem(&top, kCmdContentNewsFlash, "Calder快讯", "CViewQuickInfoIndex", InsertRequest(163, 0));
    InsertItem(&top, kCmdContentUserContracts, "自定义合约", "CViewUserDefIndex", InsertRequest(163, 0));
    // The quote tab keeps the stock tabs' first id, which page files store; the instrument page
    // takes a free id inside the range the frames hand to the split units.
    InsertItem(&top, kCmdContentStockInfo, "个股资料", "CViewInfo", InsertRequest(80, 96));
}

void InsertDetails(plat::Menu& top, const plat::Menu& level2)
{
    formula::FormulaParamInfo trades = InsertStandardRequest();
    SetDetailRequestKind(&trades, kDetailKindTradeDetail);
    InsertItem(&top, kCmdContentTradeDetail, "成交明细表", "CViewDetail", trades);
    formula::FormulaParamInfo prices = InsertStandardRequest();
    SetDetailRequestKind(&prices, kDetailKindPriceTable);
    InsertItem(nullptr, kCmdContentPriceTable, "分价表", "CViewDetail", prices);
    InsertItem(&top, kCmdContentBrowser, "浏览器", "CViewInfo", InsertRequest(80, kInfoPageBrowser, kInsertMarket, ""));
    InsertItem(&top, kCmdContentLevel2Menu, "Level2", "CViewReport", InsertStandardRequest(), &level2);
}

void InsertPanelTabs(plat::Menu& top)
{
    const InsertTabGroup groups[] = {
        {kCmdContentStockTabs,
         {kRightTabQuote, kRightTabTicksOnly, kRightTabPrices, kRightTabTrend, kRightTabIndex,
          kRightTabFinance, kRightTabOrderBook, kRightTabPlacing, kRightTabCostDistribution, kRightTabValue,
          kRightTabEtfQuote, kRightTabTitle},
         "股票信息", "000001"},
        {kCmdContentHkTabs,
         {kRightTabHkQuote1, kRightTabTicksOnly, kRightTabPrices, kRightTabTrend, kRightTabHkOrders,
          kRightTabHkBuyBrokerNumbers, kRightTabHkSellBrokerNumbers, kRightTabHkBuyBrokerNames,
          kRightTabHkSellBrokerNames, kRightTabHkRelated, kRightTabHkStaticA, kRightTabHkValue1},
         "港股信息", "0001"},
        {kCmdContentSecuritiesTabs,
         {kRightTabHkQuote0, kRightTabTicksOnly, kRightTabPrices, kRightTabTrend, kRightTabHkStaticB,
          kRightTabHkValue0},
         "股证信息", "9001"},
        {kCmdContentFuturesTabs,
         {kRightTabFuturesQuote, kRightTabTickTable, kRightTabPrices, kRightTabTrend, kRightTabFuturesValue,
          kRightTabFuturesTotals},
         "期货信息", "9001"},
        {kCmdContentForexTabs,
         {kRightTabForexQuote, kRightTabTicksOnly, kRightTabTrend},
         "外汇信息", "9001"},
    };
    // A tab met again keeps the id it got first, so one command opens it from every group.
    std::vector<std::pair<int, std::uint32_t>> firstIds;
    for (const InsertTabGroup& group : groups) {
        plat::Menu tabs;
        std::uint32_t next = group.first;
        for (int tab : group.tabs) {
            const auto seen = std::find_if(firstIds.begin(), firstIds.end(), [tab](const auto& p) { return p.first == tab; });
            std::uint32_t id = 0;
            if (seen != firstIds.end()) {
                id = seen->second;
            } else {
                id = next++;
                firstIds.emplace_back(tab, id);
            }
            InsertItem(&tabs, id, GetRightPanelName(tab, false), "CViewRight", InsertRequest(0, tab));
        }
        InsertItem(&top, next, group.text, "CViewRight", InsertRequest(0, 0, kInsertMarket, group.code), &tabs);
    }
}

// Deletes the first item, depth first, whose text trimmed at the left equals text.
bool InsertRemoveItem(plat::Menu& menu, const std::string& text)
{
    for (int i = 0; i < menu.getMenuItemCount(); ++i) {
        const std::string item = menu.getMenuString(std::uint32_t(i), plat::MF_BYPOSITION);
        const std::size_t start = item.find_first_not_of(" \t\r\n");
        if (start != std::string::npos && item.substr(start) == text) {
            menu.deleteMenu(std::uint32_t(i), plat::MF_BYPOSITION);
            return true;
        }
        if (plat::Menu* sub = menu.getSubMenu(i))
            if (InsertRemoveItem(*sub, text)) return true;
    }
    return false;
}

void InsertApplyRemovals(plat::Menu& menu)
{
    const std::string file = GetAdvanceFilePath();
    std::vector<std::string> keys;
    IniGetKeyNames(kInsertRemovalSection, keys, file);
    for (const std::string& key : keys) {
        const std::string value = IniReadString(kInsertRemovalSection, key, {}, file);
        if (!value.empty()) InsertRemoveItem(menu, value);
    }
}

} // namespace

void BuildContentMenu()
{
    ContentMenuState& state = InsertState();
    if (state.insertion) return;
    auto top = std::make_unique<COstMenu>();
    plat::Menu level2;
    InsertQuotes(*top);
    InsertRankings(*top, level2);
    InsertSingles(*top);
    InsertDetails(*top, level2);
    InsertPanelTabs(*top);
    InsertApplyRemovals(*top);
    RegisterViewMenuResources();
    state.pane = std::make_unique<plat::Menu>();
    if (std::optional<plat::Menu> pane = plat::resources::menu(kIdrMenuCutPage)) *state.pane = std::move(*pane);
    if (plat::Menu* first = state.pane->getSubMenu(0)) first->appendPopup(kContentInsertMenuText, *top);
    state.insertion = std::move(top);
    SetSplitContentMenu(state.insertion.get());
}

namespace {

const plat::Menu*& splitContentMenu()
{
    static const plat::Menu* menu = nullptr;
    return menu;
}

} // namespace

void SetSplitContentMenu(const plat::Menu* menu) { splitContentMenu() = menu; }
const plat::Menu* GetSplitContentMenu() { return splitContentMenu(); }

const plat::Menu* GetContentMenu() { return InsertState().insertion.get(); }
const plat::Menu* GetContentPaneMenu() { return InsertState().pane.get(); }

plat::Menu* CopyContentMenu()
{
    BuildContentMenu();
    ContentMenuState& state = InsertState();
    state.copy = std::make_unique<COstMenu>();
    static_cast<plat::Menu&>(*state.copy) = *state.insertion;
    return state.copy.get();
}

void DestroyContentMenus()
{
    ContentMenuState& state = InsertState();
    if (GetSplitContentMenu() == state.insertion.get()) SetSplitContentMenu(nullptr);
    state.pane.reset();
    state.copy.reset();
    state.insertion.reset();
    ClearContentItems();
}

void ReleaseInsertContentMenus() { DestroyContentMenus(); }

std::string GetExternExeIniPath() { return GetUserDataPath(kInsertExternFolder) + kInsertExternFile; }

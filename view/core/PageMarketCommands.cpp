// The market, board, block and ranking commands of a page: each id becomes a request record
// that the page's quote table, its composite's centre view or a report page opens.
#include "view/core/PageMarketCommands.h"

#include "view/ViewCutPage.h"

#include "common/blocks/BlockFiles.h"
#include "common/settings/IniFile.h"
#include "common/instruments/BourseRegistry.h"
#include "common/instruments/KtBourseInfo.h"
#include "common/instruments/MarketTypes.h"
#include "host/CommandIds.h"
#include "platform/base/Path.h"
#include "quote/KtGridTable.h"
#include "view/pages/GridTableTreeDisplay.h"
#include "view/BlockMenu.h"
#include "view/TableBaseWnd.h"
#include "common/instruments/MarketGroup.h"

#include <algorithm>
#include <cstring>

namespace {


constexpr int kMktKindMarket = 130;
constexpr int kMktKindBoard = 131;
constexpr int kMktKindDetail = 104;
constexpr int kMktKindQuotePage = 114;
constexpr int kMktKindSpecial = 153;
constexpr int kMktKindRanking = 272;
constexpr int kMktWordMarket = 0x8100;
constexpr int kMktWordBlock = 0x8200;
constexpr int kMktWordBlockFile = 0x8300;
constexpr int kMktWordLinked = 0x804A;
constexpr int kMktWordRanking = 0x140;
constexpr std::uint32_t kMktStyleBigQuote = 0x100000;
constexpr int kMktBigRowHeight = 36;
constexpr int kMktRowHeight = 22;
constexpr int kMktBlockManagerDone = 2;
constexpr int kMktUserManagerMode = 8;
constexpr int kMktSystemManagerMode = 4;
constexpr std::uint16_t kMktSectorBourse = 0x1400;
constexpr std::uint16_t kMktForexGroup = 0x0800;
constexpr std::uint16_t kMktFuturesGroup = 0x0418;
constexpr const char* kMktSpecialSection = "@股票特别分类@";

bool g_mktPriceSort = false;
bool g_mktChangeSort = false;

// Ids of a second meaning moved onto the main ranges.
std::uint32_t MktMainRange(std::uint32_t id)
{
    if (id >= kMktUserBlockAgainFirst && id <= kMktUserBlockAgainLast) return id - kMktUserBlockAgainFirst + kMktUserManager;
    if (id >= kMktSystemBlockAgainFirst && id <= kMktSystemBlockAgainLast) return id - kMktSystemBlockAgainFirst + kMktSystemManager;
    if (id >= kMktFuturesAgainFirst && id <= kMktFuturesAgainLast) return id - kMktFuturesAgainFirst + kFuturesTableCommand;
    if (id >= kToolStateCheckFirst && id <= kToolStateCheckLast) return id - kToolStateCheckFirst + kMktStockFirst;
    return id;
}

void MktSetMarketOfId(formula::FormulaParamInfo& request, std::uint32_t id)
{
    const int market = GetMarketOfCommandId(int(id));
    if (market >= 0) request.market = std::uint16_t(market);
}

void MktClearParams(formula::FormulaParamInfo& request) { std::fill(std::begin(request.params), std::end(request.params), 0); }

// A market report (a special report keeps its kind); the market word is the caller's.
void MktSetReport(formula::FormulaParamInfo& request)
{
    if (request.first != kMktKindSpecial) request.first = kMktKindMarket;
    request.second = kMktWordMarket;
}

struct MktFixedReport {
    std::uint32_t id;
    std::uint16_t market;
};
constexpr MktFixedReport kMktFixedReports[] = {
    {kMktReportShanghai, 0x1100},      {kMktReportShanghaiA, 0x1101},      {kMktReportShanghaiB, 0x1102},
    {kMktReportShanghaiFunds, 0x1104}, {kMktReportShanghaiType5, 0x1105}, {kMktReportShanghaiBonds, 0x1103},
    {kMktReportShenzhen, 0x1200},      {kMktReportShenzhenA, 0x1201},      {kMktReportShenzhenB, 0x1202},
    {kMktReportShenzhenFunds, 0x1204}, {kMktReportShenzhenType5, 0x1205}, {kMktReportShenzhenBonds, 0x1203},
};

} // namespace

bool IsPriceSortOn() { return g_mktPriceSort; }

void PageMarketCommands::Run(std::uint32_t rawId)
{
    std::uint32_t id = MktMainRange(rawId);
    formula::FormulaParamInfo request = *m_page.GetCurrentCode();
    MktClearParams(request);
    CTableBaseWnd* table = m_page.GetHostedTable();

    if (id == kMktCmdBigQuote) {
        CKtGridTable* grid = m_page.GetGridTable();
        if (!grid || !grid->exists()) return;
        const bool big = grid->TestFlags(kMktStyleBigQuote) != 0;
        if (big)
            grid->ClearFlags(kMktStyleBigQuote);
        else
            grid->SetFlags(kMktStyleBigQuote, false);
        grid->sizes.SetRowHeights(big ? kMktRowHeight : kMktBigRowHeight);
        grid->invalidate();
        return;
    }
    if (id >= kMktTreeFirst && id <= kMktTreeLast) {
        if (id == kCmdPriceOrder) g_mktPriceSort = !g_mktPriceSort;
        if (id == kCmdChangeOrder) g_mktChangeSort = !g_mktChangeSort;
        if (auto* tree = dynamic_cast<CGridTableTreeDisplay*>(&m_page))
            tree->OnTreeCommand(id);
        else if (auto* centre = dynamic_cast<CGridTableTreeDisplay*>(m_page.Composite().Center()))
            centre->OnTreeCommand(id);
        return;
    }
    if (id == kChooseDate || id == kPreviousDay || id == kNextDay || (id >= kMktOptionFirst && id <= kRankCommandEnd)) {
        if (table) table->SetGridOption(id);
        return;
    }
    bool open = false;
    if (id == kMktUserManager || id == kMktSystemManager) {
        if (RunBlockManager(id == kMktUserManager ? kMktUserManagerMode : kMktSystemManagerMode) != kMktBlockManagerDone || !table)
            return;
        std::string tab;
        if (table->GetCurrentTabText(&tab)) {
            // The tab text names a block file: a text that is no plain file name ends the command.
            if (!plat::isSafeFileName(tab)) return;
            if (!plat::fileExists(BlockFolder() + tab + ".blk")) {
                table->GetShownRequest()->SetName(std::string());
                return;
            }
            table->GetShownRequest()->SetName(tab);
            request.SetName(tab);
        }
    }
    if (id >= kMktUserManager && id <= kMktUserLast) {
        request.second = kMktWordBlockFile;
        FillBlockMenu(&request, static_cast<plat::Menu*>(nullptr), id, kBlockMenuUserKind, nullptr, 0, {}, kBlockDefFile);
        open = true;
    } else if (const int category = CategoryOfRankingCommand(int(id)); category > 0) {
        if (request.first != kMktKindSpecial) request.first = kMktKindRanking;
        id = std::uint32_t(category);
        request.second = kMktWordLinked;
        MktSetMarketOfId(request, id);
        m_page.Openers().OpenLinkedMultiChart(&request);
        return;
    } else if (id >= kMktStockFirst && id <= kMktStockLast) {
        if (request.first == kMktKindQuotePage) {
            MktSetMarketOfId(request, id);
        } else {
            MktSetReport(request);
            MktSetMarketOfId(request, id);
            ExpandMarketGroup(&request);
            if (int(id) == CategoryMenuBaseId(0x8000)) {
                request.market = kMktForexGroup;
                MktClearParams(request);
                for (int i = 0; i < 14; ++i) request.params[i] = std::int16_t(0x8100 + 0x100 * i);
            }
        }
        OpenRequest(request, rawId);
        return;
    } else if (id >= kMktSpecialFirst && id <= kMktSpecialLast) {
        std::vector<std::string> keys;
        IniGetKeyNames(kMktSpecialSection, keys, UserBlockDefPath());
        const std::size_t index = id - kMktSpecialFirst;
        request.second = kMktWordBlock;
        if (index < keys.size()) {
            request.SetName(keys[index]);
            if (BlockNameExists(keys[index])) request.second = kMktWordBlockFile;
        }
        open = true;
    } else if (id >= kFuturesTableCommand && id <= kMktFuturesLast) {
        MktSetReport(request);
        MktSetMarketOfId(request, id);
        MktClearParams(request);
        ExpandMarketGroup(&request);
        if (int(id) == CategoryMenuBaseId(0x4000)) {
            request.market = kMktFuturesGroup;
            MktClearParams(request);
            int at = 0;
            for (int family : {0x4180, 0x4280, 0x4380})
                for (int i = 0; i < 8; ++i) request.params[at++] = std::int16_t(family + 16 * i);
        }
        OpenRequest(request, rawId);
        return;
    } else if (id >= kMktSectorFirst && id <= kMktSectorLast) {
        const CKtBourseInfo* bourse = FindBourse(kMktSectorBourse);
        const int index = int(id - kMktSectorFirst);
        if (!bourse || index >= bourse->record().typeCount) return;
        request.first = kMktKindMarket;
        request.second = kMktWordMarket;
        request.market = bourse->record().types[std::size_t(index)].market;
        OpenRequest(request, rawId);
        return;
    } else if (id >= kMktSystemManager && id <= kMktSystemLast) {
        request.second = kMktWordBlock;
        FillBlockMenu(&request, static_cast<plat::Menu*>(nullptr), id, kBlockMenuSystemKind, nullptr, 0, {}, kBlockDefFile);
        open = true;
    }
    if (open) {
        if (request.first != kMktKindSpecial) request.first = kMktKindMarket;
        OpenRequest(request, rawId);
        return;
    }
    if (id >= kMktRankingFirst && id <= kCmdRankGridAlt) {
        ShowRankingReport(0x40 + int(id - kMktRankingFirst));
        return;
    }
    for (const MktFixedReport& fixed : kMktFixedReports)
        if (fixed.id == id) {
            request.first = kMktKindMarket;
            request.second = kMktWordMarket;
            request.market = fixed.market;
            OpenRequest(request, rawId);
            return;
        }
    if (id >= kMktReportAllFirst && id <= kMktReportAllLast) {
        request.first = kMktKindMarket;
        request.second = kMktWordMarket;
        request.market = 0xFFFF;
    } else if (id >= kMktBoardFirst && id <= kMktBoardLast) {
        request.first = kMktKindBoard;
        request.second = int(0x8A00 + 0x100 * (id - kMktBoardFirst));
        request.market = 0x1101;
    } else if ((id >= kMktRankShanghaiFirst && id <= kMktRankShanghaiLast) || (id >= kMktRankShenzhenFirst && id <= kMktRankShenzhenLast)) {
        request.first = kMktKindRanking;
        request.second = kMktWordRanking;
        request.market = std::uint16_t((id >= kMktRankShenzhenFirst ? 0x1201 : 0x1101) + (id >= kMktRankShenzhenFirst ? id - kMktRankShenzhenFirst : id - kMktRankShanghaiFirst));
    } else if (id == kMktRankAsCopied || id == kMktRankAsCopied2) {
        // the copied record as it is
    } else if (id == kCmdOrderBookHistory) {
        request.first = kMktKindDetail;
        if (table)
            if (StockUserInfo* stock = table->GetCurrentStock()) {
                request.market = stock->key.market;
                std::memcpy(request.code, stock->key.code, sizeof request.code);
            }
        m_page.Openers().OpenTrendReport(&request, kPaneDetailView, true);
        return;
    } else {
        return;
    }
    OpenRequest(request, rawId);
}

void PageMarketCommands::OpenRequest(formula::FormulaParamInfo& request, std::uint32_t id)
{
    if ((m_page.PageTraits() & kTraitReportAnalysis) && m_page.GetHostedTable() && OnGridMarketCommand(id)) return;
    if (m_page.GetCurrentCode()->first == kMktKindQuotePage) {
        request.first = kMktKindQuotePage;
        m_page.SetCurrentCode(&request);
        m_page.send(plat::WM_COMMAND, kOpenCmdStarField, 0);
        return;
    }
    if (CViewCutPage* centre = m_page.Composite().OwnerCenter()) {
        centre->Openers().OpenTrendReport(&request, 0, true);
        return;
    }
    m_page.Openers().OpenTrendReport(&request, 0, true);
}

void PageMarketCommands::ShowRankingReport(int sortType)
{
    CTableBaseWnd* ranking = m_page.Openers().TablePanes().Get(HostedTablePanes::Slot::Ranking);
    if (!ranking || !ranking->exists()) return;
    const formula::FormulaParamInfo* shown = ranking->GetGridRequestInfo();
    if (!shown) return;
    formula::FormulaParamInfo request = *shown;
    request.first = kMktKindRanking;
    request.second = sortType | 0x100;
    m_page.SetCurrentCode(&request);
    m_page.CreateViewObjects(&request, 1, 1, 0, 0);
    m_page.RecalcPageLayout(plat::Rect{}, -1);
    m_page.RedrawContent();
}

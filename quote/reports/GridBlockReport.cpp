// The hot-block report grid: groups, rows, columns, sorting, keys and commands.
#include "quote/reports/GridBlockReport.h"

#include "host/CommandIds.h"
#include "common/RecordSort.h"
#include "common/blocks/BlockFiles.h"
#include "common/instruments/BourseRegistry.h"
#include "common/instruments/KtBourseInfo.h"
#include "common/instruments/MarketWord.h"
#include "common/instruments/StockLookup.h"
#include "common/settings/PublicData.h"
#include "controls/grid/ColumnDictionary.h"
#include "controls/grid/TableColume.h"
#include "formula/data/DragDataInfo.h"
#include "host/DialogOpeners.h"
#include "host/WorkspaceFrames.h"
#include "platform/controls/ControlConstants.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"

#include <algorithm>
#include <cstring>

namespace {

struct BlockColumn {
    const char* title;
    const char* function;
    int kind;           // -1 text
    int formatId;       // 0: fixed format
    std::int32_t fallback;
    int modelId;        // -1: the base's rule
};

constexpr BlockColumn kBlockColumns[] = {
    {"涨幅(%)", "BK_ZHANGDIEFUDU", 2, 10057, 0x60875, 10057},
    {"权涨幅(%)", "BK_Q_ZHANGDIEFUDU", 2, 10057, 0x60875, 10057},
    {"成交量", "BK_Vol", kReportCountKind, 10051, 0x10175, 10051},
    {"成交金额", "BK_Amount", 0, 10067, 0x10175, 10067},
    {"成交比率(%)", "BK_Deal", 0, 0, 0x10175, 10122},
    {"换手率(%)", "BK_HuanShouLv", 0, 10122, 0x10175, 10122},
    {"市盈率(%)", "BK_ShiYing", 0, 10124, 0x10175, 10124},
    {"领涨股票", "BK_LingZhang", -1, 0, 0x10175, -1},
    {"领跌股票", "BK_LingDie", -1, 0, 0x10175, -1},
    {"股票数", "BK_Num", 3, 0, 0x10175, -1},
};

const BlockColumn* FindBlockColumn(const std::string& title)
{
    for (const BlockColumn& c : kBlockColumns)
        if (title == c.title) return &c;
    return nullptr;
}

} // namespace

std::atomic<int>& BlockRefreshFlag()
{
    static std::atomic<int> flag{0};
    return flag;
}

CGridBlockReport::CGridBlockReport()
{
    m_store.report = this;
    SetHelpID("[热门板块分析报表]");
    m_nWatchdogId = timerIds.Add();
}

CGridBlockReport::~CGridBlockReport()
{
    m_groups.clear();
    m_store.report = nullptr;
    m_store.ClearEntries();
}

// ===== groups =====

VyrGridBlockData* CGridBlockReport::GetCurrentGroup()
{
    for (std::size_t i = 0; i < m_groups.size(); ++i)
        if (m_groups[i]->name == m_strGroupName) {
            BuildGroupMembers(int(i));
            return m_groups[i].get();
        }
    return nullptr;
}

void CGridBlockReport::BuildGroupMembers(int index)
{
    if (index < 0 || std::size_t(index) >= m_groups.size()) return;
    VyrGridBlockData& group = *m_groups[std::size_t(index)];
    if (group.blocks) return;
    group.blocks = std::make_unique<std::vector<unsigned>>();
    std::vector<std::string> names;
    if (group.name == kAllSystemBlocks) {
        EnumBlocks(243, &names);
    } else if (CPublicData* data = GetPublicData()) {
        data->GetSectionKeys(group.name.c_str(), &names, UserBlockDefPath(), BlockDefPath());
    }
    const BlockAnalysisData& shared = GetBlockAnalysisData();
    for (const std::string& name : names) {
        const int at = shared.FindBlockIndex(name);
        if (at >= 0) group.blocks->push_back(unsigned(at));
    }
}

StockUserInfo* CGridBlockReport::FindBlockStock(const std::string& name)
{
    if (name.empty()) return nullptr;
    for (CKtBourseInfo* table : AllBourses()) {
        if (table->classWord() != kClassSectorIndex) continue;
        for (const auto& stock : table->records())
            if (stock && stock->GetName() == name) return stock.get();
    }
    return nullptr;
}

// ===== rows and columns =====

void CGridBlockReport::SetStocksFromArray(const std::vector<StockUserInfo*>& list, int count)
{
    rowStocks.clear();
    if (count <= 0) return;
    rowStocks.resize(std::size_t(std::max(0, GetFixedRowCount())));
    for (int i = 0; i < count && std::size_t(i) < list.size(); ++i) rowStocks.push_back(list[std::size_t(i)]);
}

int CGridBlockReport::SetupTable(GridTableInfo* info)
{
    if (!info) return 0;
    VyrGridBlockData* group = GetCurrentGroup();
    if (!group) {
        if (HasChildFrame() && IsOnline()) {
            PostCommandToChildFrame(kCmdBlockRecalc);
            return 1;
        }
    }
    std::vector<StockUserInfo*> stocks;
    const BlockAnalysisData& shared = GetBlockAnalysisData();
    if (group && group->blocks)
        for (unsigned index : *group->blocks) {
            if (index >= shared.blocks.size()) continue;
            if (StockUserInfo* stock = FindBlockStock(shared.blocks[index]->name)) stocks.push_back(stock);
        }
    SetStocksFromArray(stocks, int(stocks.size()));
    info->rows = int(stocks.size());
    info->flags = kTableReportRows;
    const int result = CKtGridTable::SetupTable(info);
    FitNameColumn(stocks);
    return result;
}

void CGridBlockReport::FitNameColumn(const std::vector<StockUserInfo*>& stocks)
{
    // A block's name is as long as its user made it: the column takes the longest, with a
    // character's room on each side of the centred name, so no name runs into the row number
    // or the first figure.
    int col = -1;
    const int row = std::min(GetFixedRowCount(), GetRowCount() - 1);
    if (row < 0 || !FindColumnById(quotecol::kName, &col) || col < 0 || col >= GetColumnCount()) return;
    const int room = 2 * cellPainter.GetStringExtent(row, col, "板", nullptr).cx;
    int widest = 0;
    for (const StockUserInfo* stock : stocks)
        if (stock) widest = std::max(widest, cellPainter.GetStringExtent(row, col, stock->GetName(), nullptr).cx + room);
    sizes.WidenColumnTo(col, widest);
}

void CGridBlockReport::LoadColumns(const std::string& layoutName)
{
    FreeColumns(-1, -1);
    AddColumn(quotecol::kSequence);
    AddColumn(quotecol::kName);
    CKtGridTable::LoadColumns(layoutName);
}

void CGridBlockReport::BuildColumns()
{
    DeleteResultColumns();
    m_resultIds.clear();
    int id = kFirstBlockResultId;
    for (const BlockColumn& c : kBlockColumns) {
        ReportColumnDef* def = AddResultColumn(c.title, c.function);
        def->id = id;
        m_resultIds.push_back(id);
        ++id;
    }
    InitColumnTitles();
}

void CGridBlockReport::InitColumnTitles()
{
    m_columnKinds.clear();
    for (const auto& c : m_columns) {
        const BlockColumn* b = FindBlockColumn(c->title);
        if (b && b->kind > 0) m_columnKinds[c->id] = b->kind;
    }
}

std::int32_t CGridBlockReport::GetColumnFormat(const std::string& title)
{
    const BlockColumn* c = FindBlockColumn(title);
    if (!c) return CGridReportAnalysisBase::GetColumnFormat(title);
    if (c->formatId == 0) return c->fallback;
    if (HasColumnEntry(std::uint16_t(c->formatId)))
        if (COstTableColProperty* entry = GetColumnProperty(std::uint16_t(c->formatId))) return entry->cellMask;
    return c->fallback;
}

int CGridBlockReport::GetColumnId(const std::string& title)
{
    const BlockColumn* c = FindBlockColumn(title);
    if (!c || c->modelId < 0) return CGridReportAnalysisBase::GetColumnId(title);
    return HasColumnEntry(std::uint16_t(c->modelId)) ? c->modelId : CGridReportAnalysisBase::GetColumnId(title);
}

std::string CGridBlockReport::GetStockRangeText()
{
    return "股票:" + (m_strGroupName.empty() ? std::string(kAllSystemBlocks) : m_strGroupName);
}

void CGridBlockReport::ClearResults(bool clearRows, int which)
{
    CGridReportAnalysisBase::ClearResults(clearRows, which);
    m_store.ClearEntries();
}

// ===== sorting =====

void CGridBlockReport::SortByColumn(int columnId)
{
    if (rowStocks.size() <= std::size_t(std::max(0, GetFixedRowCount())) || columnId == quotecol::kSequence) return;
    const int leader = FindColumnByTitle("领涨股票");
    const int laggard = FindColumnByTitle("领跌股票");
    const bool text = columnId == quotecol::kName || columnId == quotecol::kCode ||
                      (columnId >= 0 && (columnId == leader || columnId == laggard));
    const std::vector<StockUserInfo*> sorted = SortListedRows(columnId, text);
    rowStocks.clear();
    rowStocks.resize(std::size_t(std::max(0, GetFixedRowCount())));
    rowStocks.insert(rowStocks.end(), sorted.begin(), sorted.end());
    ResetDataRangeToFirstRow();
    InvalidateGrid();
}

// ===== mouse, keys and commands =====

void CGridBlockReport::OnRButtonDown(std::uint32_t flags, int x, int y)
{
    if (ancestors.Page()) ForwardToParentPage(GetOwnerView());
    const CCellID cell = geometry.GetCellFromPt(x, y, true);
    if (IsValid(cell) && cell.row < GetFixedRowCount()) {
        menuColumn = cell.col;
        ShowHeaderMenu(plat::Point{x, y}, GetDisplayText(cell.row, cell.col));
        return;
    }
    // The row under the pointer becomes the focused row, so the leader commands act on it.
    CKtGridCtrl::OnRButtonDown(flags, x, y);
    if (ShowHostContextMenu()) return;
    ShowContextMenu(x, y, cell);
}


void CGridBlockReport::OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags)
{
    // A block's row opens no instrument's details, company file or chart by key.
    switch (KeyCommandFor(KeyContextOfGrid(*this), key)) {
    case KeyCommand::TradeDetail: case KeyCommand::PriceTable: case KeyCommand::StockInfo: case KeyCommand::OpenChart:
        return;
    default:
        break;
    }
    if (key == 'P' && (plat::getKeyState(plat::VK_CONTROL) & 0x8000)) return;
    CKtGridTable::OnKeyDown(key, repeat, flags);
}

void CGridBlockReport::OpenResultStock(std::uint32_t command)
{
    const int column = FindColumnByTitle(command == kCmdOpenLeader ? "领涨股票" : "领跌股票");
    const CCellID focus = GetFocusCell();
    StockUserInfo* row = GetRowStock(focus.row);
    const std::string text = GetCellText(FindRowMap(row), column);
    if (text.empty()) return;
    // A name no stock matches opens nothing (the default record would open an unrelated code).
    if (StockUserInfo* stock = FindStockByCodeText(text, 0, kFindByName, false)) ShowStockInChildFrame(*stock);
}

void CGridBlockReport::ShowStockInChildFrame(const StockUserInfo& stock)
{
    if (!WorkspaceHasFrame()) return;
    formula::DragDataInfo drag;
    drag.request = -1;
    drag.Clear();
    drag.SetCode(nullptr);
    stock.key.toBytes(drag.code);
    WorkspaceDropOnFrame(0x1000, drag);
}

int CGridBlockReport::OnResultCommand(std::uint32_t command)
{
    if (command == kCmdOpenLeader || command == kCmdOpenLaggard) {
        OpenResultStock(command);
        return 1;
    }
    if (RefuseWhileRunning()) return -1;
    if (command == kCmdStrengthPeriods) ChooseBlockType();
    return 1;
}

void CGridBlockReport::ChooseBlockType()
{
    // The refresh worker writes the groups: no choice while it runs.
    if (BlockRefreshFlag().load()) return;
    std::string answer;
    if (OpenDialog("CBlockSubTypeSelect", this, true, &answer) != plat::IDOK) return;
    m_strGroupName = answer;
    StartCalculation();
}

#include "quote/pages/GridSelStockResult.h"

#include "controls/grid/ColumnDictionary.h"
#include "controls/grid/TableColume.h"
#include "controls/StyleTemplateFiles.h"
#include "host/FormulaHost.h"
#include "host/CommandIds.h"
#include "host/Messages.h"
#include "host/WorkspaceFrames.h"
#include "platform/paint/Cursor.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Input.h"

#include <cstdio>
#include <cstdlib>

namespace {

CGridSelStockResult::BlockDialogRunner& selResultBlockRunner()
{
    static CGridSelStockResult::BlockDialogRunner runner;
    return runner;
}

constexpr const char* kDefaultLayout = "缺省";
// The column template kind of the style templates.
constexpr int kColumnTemplateKind = 4;

// The default columns: the quote columns of a screening result.
constexpr std::uint16_t kDefaultColumns[] = {10073, 10075, 10058, 10047, 10048, 10049, 10050, 10051, 10052, 10053,
                                             10054, 10055, 10056, 10057, 10067, 10122, 10070, 10059, 10060};

const char* SummaryFormatOf(int kind)
{
    switch (kind) {
    case kCmdSelStockFirst: return "条件选股,共选中 %i 个，选中率 %i%s。 ";
    case kCmdCustomScreening: return "定制选股,共选中 %i 个，选中率 %i%s。 ";
    case kCmdIndicatorScreening: return "指标选股,共选中 %i 个，选中率 %i%s。 ";
    case kCmdSmartScreening: return "智能选股,共选中 %i 个，选中率 %i%s。 ";
    case kCmdSelStockLast: return "插件选股,共选中 %i 个，选中率 %i%s。 ";
    default: return nullptr;
    }
}

} // namespace

void CGridSelStockResult::SetBlockDialogRunner(BlockDialogRunner runner) { selResultBlockRunner() = std::move(runner); }

int CGridSelStockResult::OnAddToBlock()
{
    const BlockDialogRunner& runner = selResultBlockRunner();
    return runner ? runner(kBlockManagerMode, this) : 0;
}

int CGridSelStockResult::OnCreate() { return CGridReportAnalysisBase::OnCreate() < 0 ? -1 : 0; }

void CGridSelStockResult::LoadColumns(const std::string& name)
{
    FreeColumns(-1, -1);
    const std::string layout = name.empty() ? LoadTabTitles(kDefaultLayout) : name;
    layoutName = layout;
    std::vector<std::vector<std::string>> lines;
    if (layout != kDefaultLayout) LoadStyleTemplate(layout, {}, kColumnTemplateKind, &lines);
    bool added = false;
    for (const std::vector<std::string>& line : lines) {
        if (line.empty()) continue;
        AddColumn(std::uint16_t(std::atoi(line.front().c_str())));
        added = true;
    }
    if (!added) {
        layoutName = kDefaultLayout;
        for (std::uint16_t id : kDefaultColumns) AddColumn(id);
    }
    CKtGridTable::LoadColumns(layoutName);
}

void CGridSelStockResult::AdoptRequest(const formula::SelStockRequest& request)
{
    m_request.options = request.options;
    m_request.flags = request.flags;
    if (!request.areas || request.areas->empty()) {
        SetStockRange(&m_rangeView, false);
    } else {
        ClearRange();
        for (const formula::StockArea* a : *request.areas)
            if (a) AppendRange(a->name, a->id);
        SetStockRange(&m_rangeView, false);
    }
    // The screening window hands the block name in the request's name pointer.
    const auto* name = static_cast<const std::string*>(request.extra);
    m_strBlockName = name ? *name : std::string{};
    if (request.single) {
        m_condition.Copy(request.single->info);
    }
    if (request.combined) m_unionCondition.Copy(*request.combined);
    m_request.endDate = request.endDate;
    m_request.startDate = request.startDate;
}

std::intptr_t CGridSelStockResult::OnCompileData(std::uintptr_t code, std::intptr_t data)
{
    if (code < kCmdSelStockFirst || code > kCmdSelStockLast) return CGridReportAnalysisBase::OnCompileData(code, data);
    if (data < 0) return 0;
    DeleteNonFixedRows();
    ClearResults(true, -1);
    GridTableInfo info;
    CKtGridTable::SetupTable(&info);
    SetCommand(int(code));
    if (const auto* request = reinterpret_cast<const formula::SelStockRequest*>(data))
        AdoptRequest(*request);
    else
        SetStockRange(&m_rangeView, false);
    SetPeriodText();
    UpdateSummary();
    m_request.columnBlock = nullptr;
    m_request.areas = &m_rangeView;
    m_request.single = &m_condition;
    m_request.combined = &m_unionCondition;
    m_request.extra = &m_strBlockName;
    return reinterpret_cast<std::intptr_t>(&m_request);
}

void CGridSelStockResult::RequestListedQuotes()
{
    qzTableColume* column = sorting.column >= 0 ? GetColumn(sorting.column) : nullptr;
    if (column && column->columnId != GetSortField())
        SendRequest(sorting.column, -1, 1);
    else
        RequestRowData();
}

void CGridSelStockResult::OnRefreshDisplay(int, int) { RequestListedQuotes(); }

void CGridSelStockResult::ResetRunState()
{
    RequestListedQuotes();
    if (!m_strBlockName.empty()) {
        std::string name = m_strBlockName;
        SendCompileDataTo(id(), 2, reinterpret_cast<std::intptr_t>(&name));
        m_strBlockName.clear();
    }
    CGridReportAnalysisBase::ResetRunState();
}

void CGridSelStockResult::StartCalculation()
{
    WorkspaceSendToFrame(plat::registerMessage(kMsgCompileData), kCmdSelStockFirst, 0);
}

void CGridSelStockResult::UpdateSummary()
{
    const std::size_t total = GetFormulaCalcContext().stocks.size();
    const std::size_t selected = RowMapCount();
    // Truncated toward zero: 5 of 1200 is 0.
    const long long rate = total ? (long long)(selected) * 100 / (long long)(total) : 0;
    const char* format = SummaryFormatOf(GetCommand());
    std::string text;
    if (format) {
        char buffer[160];
        std::snprintf(buffer, sizeof buffer, format, int(selected), int(rate), "%");
        text = buffer;
    }
    PostReportCommand(kReportSummaryItem, text);
}

void CGridSelStockResult::OnFixedRowClick(const CCellID& cell, int direction)
{
    if (!IsValid(cell)) return;
    const plat::Cursor before = plat::getCursor();
    plat::setCursor(plat::Cursor::standard(plat::IDC_WAIT));
    SetSortFromHeader(cell.col, direction);
    InvalidateGrid();
    SendRequest(sorting.column, -1, 1);
    plat::setCursor(before);
}

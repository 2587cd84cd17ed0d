#include "host/CommandIds.h"
#include "quote/reports/GridPhaseReport.h"

#include "host/Messages.h"
#include "common/RecordSort.h"
#include "common/settings/PublicData.h"
#include "controls/grid/ColumnDictionary.h"
#include "controls/grid/TableColume.h"
#include "formula/data/SingleSelCondition.h"
#include "formula/engine/Expression.h"
#include "formula/engine/MapVariabile.h"
#include "formula/engine/SharedObjectTable.h"
#include "formula/engine/Value.h"
#include "host/DialogOpeners.h"
#include "host/WorkspaceFrames.h"
#include "platform/base/Text.h"
#include "platform/base/Time.h"
#include "platform/controls/ControlConstants.h"
#include "platform/ui/Messages.h"

#include <algorithm>
#include <cstring>

namespace {

// How a column's function gets its day count.
enum class PhaseDays {
    None,   // no parameter
    One,    // 1, which a range function declared without parameters ignores: every bar
    Range,  // the bars of the chosen period: these ratios read their day count, and over one
            // bar the change, turnover and swing were the last day's and the strength had none
};

struct PhaseColumn {
    const char* title;
    const char* function;
    PhaseDays days;
    int kind;
};

// System functions are looked up upper-cased in the shared function map.
constexpr PhaseColumn kPhaseColumns[] = {
    {"开盘价", "BetweenOpen", PhaseDays::One, 1},
    {"收盘价", "BetweenClose", PhaseDays::None, 1},
    {"最低价", "BetweenLow", PhaseDays::One, 1},
    {"最高价", "BetweenHigh", PhaseDays::One, 1},
    {"成交量", "BetweenVol", PhaseDays::One, kReportCountKind},
    {"成交额", "BetweenAmount", PhaseDays::One, 0},
    {"涨跌(%)", "ZHANGDIEFUDU", PhaseDays::Range, 2},
    {"换手(%)", "HUANSHOULV", PhaseDays::Range, 2},
    {"震荡幅度(%)", "ZHENGDANGFUDU", PhaseDays::Range, 2},
    {"市场比例(%)", "BetweenShiChangBiLi", PhaseDays::One, 0},
    {"相对强度(%)", "QIANGDU", PhaseDays::Range, 2},
    {"量比幅度", "LIANGBIFUDU", PhaseDays::Range, 2},
    // The dates as dates: the signed-ratio kind wrote them "+2026.11万".
    {"开始日期", "BETWEENBEGINDATE", PhaseDays::One, kReportDateKind},
    {"结束日期", "BETWEENENDDATE", PhaseDays::One, kReportDateKind},
};

std::int32_t DictionaryFlags(std::uint16_t id, std::int32_t fallback)
{
    if (HasColumnEntry(id))
        if (COstTableColProperty* entry = GetColumnProperty(id)) return entry->cellMask;
    return fallback;
}

int ReferenceOf(std::uint16_t id)
{
    return HasColumnEntry(id) ? int(id) : -1;
}

} // namespace

CGridPhaseReport::CGridPhaseReport()
{
    SetHelpID("[区间分析报表]");
    // An end date that is no date leaves the begin date 0.
    const int end = m_request.endDate;
    const int begin = end > 0 ? plat::addDays(end, -30) : 0;
    m_request.startDate = begin > 0 ? begin : 0;
}

void CGridPhaseReport::BuildColumns()
{
    DeleteResultColumns();
    for (const PhaseColumn& c : kPhaseColumns) {
        ReportColumnDef* def =
            AddResultColumn(c.title, c.function, c.days == PhaseDays::None ? std::vector<double>{} : std::vector<double>{1.0});
        def->wholeRange = c.days == PhaseDays::Range;
    }
}

void CGridPhaseReport::InitColumnTitles()
{
    m_columnKinds.clear();
    for (const PhaseColumn& c : kPhaseColumns) {
        if (c.kind == 0) continue;
        const int id = FindColumnByTitle(c.title);
        if (id >= 0) m_columnKinds[id] = c.kind;
    }
}

std::int32_t CGridPhaseReport::GetColumnFormat(const std::string& title)
{
    const std::int32_t def = kDefaultCellMask;
    if (title == "涨跌(%)") return DictionaryFlags(quotecol::kChangePercent, def | 0x20000 | 0x40000 | 0x800);
    if (title == "换手(%)") return DictionaryFlags(quotecol::kTurnover, def | 0x10000 | 0x100);
    if (title == "市场比例(%)" || title == "相对强度(%)") return def | 0x20000 | 0x40000 | 0x100;
    if (title == "量比幅度") return DictionaryFlags(10060, def | 0x20000 | 0x40000 | 0x100);
    if (title == "开始日期" || title == "结束日期") return def | 0x10000 | 0x100;
    return CGridReportAnalysisBase::GetColumnFormat(title);
}

int CGridPhaseReport::GetColumnId(const std::string& title)
{
    int id = -1;
    if (title == "成交量") id = ReferenceOf(10051);
    if (title == "成交额") id = ReferenceOf(10067);
    if (title == "涨跌(%)") id = ReferenceOf(quotecol::kChangePercent);
    return id >= 0 ? id : CGridReportAnalysisBase::GetColumnId(title);
}

void CGridPhaseReport::PostCompileDataToChildFrame(std::uintptr_t code, std::intptr_t l)
{
    GetWorkspaceFrames().Refresh();
    WorkspacePostToFrame(plat::registerMessage(kMsgCompileData), code, plat::LParam(l));
}

void CGridPhaseReport::StartCalculation()
{
    CGridReportAnalysisBase::StartCalculation();
    PostCompileDataToChildFrame(std::uintptr_t(GetCommand()), 0);
}

int CGridPhaseReport::ApplyPhaseSettings(const PhaseSettingsRecord* record)
{
    if (!record) return -1;
    SetCommand(record->kind);
    SetRequestDefaults(record->beginDate, record->endDate, {});
    ClearRange();
    if (record->range)
        for (const formula::StockArea* a : *record->range)
            if (a) AppendRange(a->name, a->id);
    if (record->exactExRights)
        keptOptions |= kReportKeptOption;
    else
        keptOptions &= std::uint16_t(~kReportKeptOption);
    ClearConditions();
    AddCondition(record->formula);
    StartCalculation();
    return 1;
}

std::intptr_t CGridPhaseReport::OnCompileData(std::uintptr_t code, std::intptr_t data)
{
    if (code < kPhaseKindChange || code > kPhaseKindUser) return CGridReportAnalysisBase::OnCompileData(code, data);
    if (data == 0) {
        SetStockRange(GetRange(), false);
        SetPeriodText();
        UpdateSummary();
        SetRunning();
        formula::SelStockRequest* request = FillRequest(std::uint16_t(kReportCalcKind | 0x80), true);
        return reinterpret_cast<std::intptr_t>(request);
    }
    if (data == -1) {
        StartCalculation();
        CGridReportAnalysisBase::OnCompileData(code, data);
        return 0;
    }
    if (data == -2) {
        SetCommand(int(code));
        SortByLastColumn(0);
        CGridReportAnalysisBase::OnCompileData(code, data);
        return 0;
    }
    return ApplyPhaseSettings(reinterpret_cast<const PhaseSettingsRecord*>(data));
}

int CGridPhaseReport::OnResultCommand(std::uint32_t command)
{
    if (CGridReportAnalysisBase::OnResultCommand(command) == -1) return -1;
    if (command == kCmdStrengthTimeRange) ChoosePeriod();
    return 1;
}

void CGridPhaseReport::ChoosePeriod() { ChoosePeriodOfBase(0, 0); }

std::string CGridPhaseReport::UserSortTitle()
{
    if (m_conditions.empty() || !m_conditions.front()) return {};
    const formula::SingleSelCondition& condition = *m_conditions.front();
    CPublicData* data = GetPublicData();
    if (!data) return {};
    const std::vector<void*>& table = data->GetSharedObjects();
    if (table.size() <= std::size_t(formula::kSharedFormulas)) return {};
    auto* formulas = static_cast<formula::CMapVariabile*>(table[formula::kSharedFormulas]);
    formula::CValue* value = nullptr;
    if (!formulas || !formulas->LookupTyped(condition.info.name, condition.info.kind, value) || !value) return {};
    formula::CExpression* expression = value->GetExpression();
    formula::CMapVariabile* variables = expression ? expression->GetVariables() : nullptr;
    if (!variables) return {};
    for (int i = 0; i < variables->GetOrderCount(); ++i) {
        formula::CValue* line = variables->GetAt(i);
        if (!line || !line->HasFlags(formula::kValueOutputLine)) continue;
        const std::string name = formula::GetValueName(variables, line);
        return name.empty() ? std::string{} : expression->GetName() + "." + name;
    }
    return {};
}

int CGridPhaseReport::GetSortColumnForKind()
{
    switch (GetCommand()) {
    case int(kPhaseKindChange):
        return FindColumnByTitle("涨跌(%)");
    case int(kPhaseKindTurnover):
        return FindColumnByTitle("换手(%)");
    case int(kPhaseKindVolumeRatio):
        return FindColumnByTitle("量比幅度");
    case int(kPhaseKindSwing):
        return FindColumnByTitle("震荡幅度(%)");
    case int(kPhaseKindUser): {
        const std::string title = UserSortTitle();
        return title.empty() ? -1 : FindColumnByTitle(title);
    }
    default:
        return -1;
    }
}

void CGridPhaseReport::SortByLastColumn(int unused)
{
    const int sortId = GetSortColumnForKind();
    if (sortId < 0) {
        CGridReportAnalysisBase::SortByLastColumn(unused);
        return;
    }
    // The sort column moves to the first computed position: that of the first computed column,
    // behind the name, which the grid does not count among its fixed columns.
    const int from = GetColumnIndexById(std::uint16_t(sortId));
    int first = from;
    for (const auto& def : GetResultColumns())
        if (const int id = def ? FindColumnByTitle(def->title) : -1; id >= 0)
            if (const int at = GetColumnIndexById(std::uint16_t(id)); at >= 0) first = std::min(first, at);
    first = std::max(first, GetFixedColumnCount());
    if (from > first && std::size_t(from) < columns.size()) {
        qzTableColume* moved = columns[std::size_t(from)];
        columns.erase(columns.begin() + from);
        columns.insert(columns.begin() + first, moved);
        RebuildColumnIdMap();
        // The header cells name their columns anew.
        for (int c = first; c <= from; ++c)
            if (CGridCell* header = GetCell(0, c)) {
                header->text = GetColumnDisplayTitle(columns[std::size_t(c)]);
                header->displayText = header->text;
                header->data = reinterpret_cast<std::uintptr_t>(columns[std::size_t(c)]);
            }
        GridTableInfo info;
        info.flags = kTableReportRows;
        info.rows = int(RowMapCount());
        CKtGridTable::SetupTable(&info);
    }
    // Highest first, the header's mark on that column, as the base's rule sorts.
    sorting.ascending = false;
    sorting.column = std::int16_t(GetColumnIndexById(std::uint16_t(sortId)));
    columnChars.FitSortColumn();
    SortByColumn(sortId);
}

void CGridPhaseReport::SortByColumn(int columnId)
{
    if (rowStocks.empty() || columnId == quotecol::kSequence) return;
    const int beginId = FindColumnByTitle("开始日期");
    const int endId = FindColumnByTitle("结束日期");
    const bool text = columnId == quotecol::kName || columnId == quotecol::kCode ||
                      (columnId >= 0 && (columnId == beginId || columnId == endId));
    const std::vector<StockUserInfo*> sorted = SortListedRows(columnId, text);
    rowStocks.clear();
    if (GetFixedRowCount() > 0) rowStocks.resize(std::size_t(GetFixedRowCount()));
    rowStocks.insert(rowStocks.end(), sorted.begin(), sorted.end());
    // The rows are filled from the sorted list; the end of a run leaves them blank.
    ResetDataRangeToFirstRow();
    InvalidateGrid();
}

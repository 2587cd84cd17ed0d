#include "quote/reports/GridReportAnalysisBase.h"

#include "host/Messages.h"
#include "common/RecordSort.h"
#include "common/ValueFormat.h"
#include "common/instruments/MarketTypes.h"
#include "common/instruments/StockUserInfo.h"
#include "common/settings/PublicData.h"
#include "controls/ControlHost.h"
#include "controls/grid/ColumnDictionary.h"
#include "controls/grid/TableColume.h"
#include "host/CommandIds.h"
#include "host/DialogOpeners.h"
#include "common/DateHelpers.h"
#include "common/RunLog.h"
#include "common/blocks/BlockFiles.h"
#include "common/instruments/BourseRegistry.h"
#include "common/instruments/KtBourseInfo.h"
#include "common/instruments/SubMarket.h"
#include "formula/data/FormulaParamInfo.h"
#include "formula/data/SingleSelCondition.h"
#include "formula/engine/Expression.h"
#include "formula/engine/MapVariabile.h"
#include "formula/engine/SharedObjectTable.h"
#include "host/CompileDataCodes.h"
#include "host/FormulaHost.h"
#include "host/WorkspaceFrames.h"
#include "quote/GridHost.h"
#include "platform/base/Archive.h"
#include "platform/base/Text.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/MessageBox.h"
#include "platform/ui/DeferredDelete.h"
#include "platform/ui/Messages.h"

#include <algorithm>
#include <cstddef>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The sign bits of a column's style word: the text is drawn without its sign, or keeps it.
constexpr std::int32_t kStyleStripSign = 0x100;
constexpr std::int32_t kStyleKeepSign = 0x800;

std::string Printf2(const char* format, double v)
{
    char text[64];
    std::snprintf(text, sizeof text, format, v);
    return text;
}

std::string Trimmed(const std::string& s)
{
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const auto last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}

// Scales a value to 亿, 万 or 千 (exactly 1e8 takes 亿).
double ScaleToUnit(double value, std::string& unit, int* step)
{
    const double a = std::fabs(value);
    if (a >= 1e8) {
        unit = "亿";
        *step = 3;
        return value / 1e8;
    }
    if (a >= 1e4) {
        unit = "万";
        *step = 2;
        return value / 1e4;
    }
    if (a >= 1e3) {
        unit = "千";
        *step = 1;
        return value / 1e3;
    }
    unit.clear();
    *step = 0;
    return value;
}

// A signed two-decimal text against a reference in hundredths; the ×100 step runs in 64 bits so large values
// don't wrap, and the 32-bit formatter only sees what fits.
std::string SignedText(double scaled, double reference)
{
    // Cut toward zero, but not below a value the double only misses by its last bits: 0.29 x 100
    // is 28.999999999999996, which would read 0.28.
    const double hundredths = std::trunc(scaled * 100.0 * (1.0 + 1e-9));
    if (std::fabs(hundredths) < 2147483647.0 && std::fabs(reference) < 2147483647.0) {
        std::string out;
        FormatLongValue(std::int32_t(hundredths), std::int32_t(reference), 100, 2, out, 0);
        return out;
    }
    const char sign = hundredths > reference ? '+' : hundredths < reference ? '-' : ' ';
    char text[64];
    std::snprintf(text, sizeof text, "%c%.2f", sign, std::fabs(hundredths) / 100.0);
    return text;
}

} // namespace

// ===== cells =====

void CGridReportAnalysisBase::OstDataItem::Set(const std::string& valueText, const std::string& unitText,
                                               std::uint8_t flag)
{
    textFlag = flag;
    value = valueText;
    unit = unitText;
}

void CGridReportAnalysisBase::OstDataItem::SetValue(double number)
{
    textFlag = 0;
    value.clear();
    unit.clear();
    if (number == kInvalidReportValue) return;
    int step = 0;
    const double scaled = ScaleToUnit(number, unit, &step);
    value = Printf2("%.2f", scaled);
}

double CGridReportAnalysisBase::OstDataItem::GetNumericValue() const
{
    if (textFlag != 0) return 0;
    const double v = std::atof(value.c_str());
    if (unit.empty()) return v;
    if (unit == "亿") return v * 1e8;
    if (unit == "万") return v * 1e4;
    if (unit == "千") return v * 1e3;
    return 0;
}

CGridReportAnalysisBase::OstDataItem& CGridReportAnalysisBase::OstOneRowData::SetItem(int id, const std::string& value,
                                                                                      const std::string& unit,
                                                                                      std::uint8_t flag)
{
    OstDataItem& item = cells[id];
    item.Set(value, unit, flag);
    return item;
}

CGridReportAnalysisBase::OstDataItem& CGridReportAnalysisBase::OstOneRowData::SetItemValue(int id, double number)
{
    OstDataItem& item = cells[id];
    item.SetValue(number);
    return item;
}

const CGridReportAnalysisBase::OstDataItem* CGridReportAnalysisBase::OstOneRowData::Find(int id) const
{
    auto it = cells.find(id);
    return it == cells.end() ? nullptr : &it->second;
}

void CGridReportAnalysisBase::OstOneRowData::Serialize(plat::Archive& ar) const
{
    ar.writeI32(std::int32_t(cells.size()));
    for (const auto& [id, item] : cells) {
        ar.writeI32(id);
        ar.writeU8(item.textFlag);
        ar.writeString(item.value);
        ar.writeString(item.unit);
    }
}

bool CGridReportAnalysisBase::OstOneRowData::Deserialize(plat::Archive& ar)
{
    RemoveAll();
    std::int32_t count = 0;
    if (!ar.readI32(count)) return false;
    if (count < 0) return false;
    // Each cell takes at least 7 bytes: a count above what is left is a damaged file.
    if (std::size_t(count) > ar.remaining() / 7) return false;
    for (std::int32_t i = 0; i < count; ++i) {
        std::int32_t id = 0;
        std::uint8_t flag = 0;
        std::string value, unit;
        if (!ar.readI32(id) || !ar.readU8(flag) || !ar.readString(value) || !ar.readString(unit)) return false;
        SetItem(id, value, unit, flag);
    }
    return true;
}

// ===== the report =====

CGridReportAnalysisBase::CGridReportAnalysisBase()
{
    m_columnBlock.columns = &m_columnList;
    m_columnBlock.conditions = &m_conditions;
    SetRequestDefaults(0, -1, {0x1101, 0x1201});
}

void CGridReportAnalysisBase::ClearRange()
{
    m_range.clear();
    m_rangeView.clear();
}

void CGridReportAnalysisBase::SetRequestInfo(const RequestInfo* record)
{
    CKtGridTable::SetRequestInfo(record);
    if (!record) return;
    // Without it an interval report never knew its kind: its column did not lead and the rows
    // ended sorted by the last column.
    std::int32_t kind = 0;
    std::memcpy(&kind, record->code, sizeof kind);
    m_nReportKind = kind;
}

CGridReportAnalysisBase::RunSettings CGridReportAnalysisBase::GetRunSettings() const
{
    RunSettings settings;
    for (const formula::StockArea* a : m_rangeView)
        if (a) settings.range.emplace_back(a->name, a->id);
    settings.startDate = m_request.startDate;
    settings.endDate = m_request.endDate;
    for (const auto& c : m_conditions)
        if (c) settings.conditions.push_back(c->info);
    settings.kept = keptOptions;
    return settings;
}

void CGridReportAnalysisBase::SetRunSettings(const RunSettings& settings)
{
    ClearRange();
    for (const auto& [name, id] : settings.range) AppendRange(name, id);
    m_request.startDate = settings.startDate;
    m_request.endDate = settings.endDate;
    ClearConditions();
    for (const formula::SelConditionInfo& info : settings.conditions) {
        auto condition = std::make_unique<formula::SingleSelCondition>();
        condition->info = info;
        m_conditions.push_back(std::move(condition));
    }
    keptOptions = settings.kept;
    SetStockRange(&m_rangeView, false);
}

void CGridReportAnalysisBase::AppendRange(const std::string& name, int id)
{
    auto area = std::make_unique<formula::StockArea>();
    area->name = name;
    area->id = id;
    m_rangeView.push_back(area.get());
    m_range.push_back(std::move(area));
}

void CGridReportAnalysisBase::SetRequestDefaults(int begin, int end, std::initializer_list<int> markets)
{
    m_request.startDate = begin;
    if (end == -1) {
        CKtBourseInfo* market = FindBourseOfMarket(0x1100);
        const int date = market ? int(market->record().date) : 0;
        if (date <= 0) return;
        end = PreviousWeekday(date);
    }
    m_request.endDate = end;
    for (int word : markets) {
        std::string name;
        GetExchangeName(name, std::uint16_t(word));
        if (name.empty()) name = RangeNameOfWord(std::uint16_t(word));
        AppendRange(name, word);
    }
}

int CGridReportAnalysisBase::SetRangeFromRecord(const formula::FormulaParamInfo* record)
{
    if (!record) return 0;
    const int category = record->second & 0x0F00;
    const std::uint16_t word = record->market;
    if (category == 0x100) {
        ClearRange();
        auto add = [this](int id) {
            std::string name;
            GetExchangeName(name, std::uint16_t(id));
            if (name.empty()) name = RangeNameOfWord(std::uint16_t(id));
            AppendRange(name, id);
        };
        if (word & 0x40) {
            add((word & 0xF) | 0x1100);
            add((word & 0xF) | 0x1200);
        } else {
            add(word);
        }
    } else if (category == 0x200 || category == 0x300) {
        const std::string name = record->GetName();
        if (name.empty()) return 0;
        ClearRange();
        AppendRange(name, -1);
    }
    SetStockRange(&m_rangeView, false);
    StartCalculation();
    return 1;
}

bool CGridReportAnalysisBase::HasCondition(const std::string& name) const
{
    for (const auto& c : m_conditions)
        if (c && c->info.name == name) return true;
    return false;
}

void CGridReportAnalysisBase::AddCondition(const formula::CExpression* formula)
{
    if (!formula || HasCondition(formula->GetName())) return;
    auto condition = std::make_unique<formula::SingleSelCondition>();
    condition->info.kind = formula->GetKind();
    condition->info.name = formula->GetName();
    m_conditions.push_back(std::move(condition));
}

void CGridReportAnalysisBase::ClearConditions() { m_conditions.clear(); }

bool CGridReportAnalysisBase::AskStopCalculation()
{
    if (!m_bRunning) return true;
    return WorkspaceSendToFrame(plat::registerMessage(kMsgCompileData), compile::kStopRun, 0) != 0;
}

bool CGridReportAnalysisBase::AddRowsToUserBlock(const std::string& name)
{
    if (!IsUsableBlockName(name)) {
        WriteRunLog("report rows not added to the block: unusable name " + name);
        return false;
    }
    std::vector<StockUserInfo*> list;
    for (StockUserInfo* s : rowStocks)
        if (s) list.push_back(s);
    if (list.empty()) return true;
    return UpdateBlockFile(name, kBlockAppend, list, kUserBlockSection, 0) != 0;
}

void CGridReportAnalysisBase::SetPeriodText()
{
    const int end = m_request.endDate;
    if (end <= 0 || PackedDateToTime(std::uint32_t(end)) <= 0) return;
    const int begin = m_request.startDate;
    char prefix[96] = "时间：";
    if (begin > 0)
        std::snprintf(prefix, sizeof prefix, "时间：从%d年%d月%d日 到 ", begin / 10000, begin / 100 % 100, begin % 100);
    char text[160];
    std::snprintf(text, sizeof text, "%s%04d年%02d月%02d日", prefix, end / 10000, end / 100 % 100, end % 100);
    PostReportCommand(kReportPeriodItem, text);
}

CGridReportAnalysisBase::~CGridReportAnalysisBase() = default;

void CGridReportAnalysisBase::OpenExpressForCommand(std::uint32_t command)
{
    // The formula library's chooser and screening windows, by the command's request kind.
    FormulaOpenLibraryWindow(command);
}

void CGridReportAnalysisBase::ChooseStockRange(std::uint32_t, std::intptr_t)
{
    if (OpenDialog("CDlgIncluedStock", this, true) != plat::IDOK) return;
    SetStockRange(&m_rangeView, false);
    StartCalculation();
}

void CGridReportAnalysisBase::ChoosePeriodOfBase(std::uint32_t, std::intptr_t)
{
    if (OpenDialog("CDlgSelDatetime", this, true) != plat::IDOK) return;
    SetPeriodText();
    SetStockRange(&m_rangeView, false);
    StartCalculation();
}

void CGridReportAnalysisBase::AddIndicatorColumn(std::uint32_t command, std::intptr_t)
{
    OpenExpressForCommand(command == 10224 ? kCmdTechSortAdd : kCmdTechSortReplace);
}

void CGridReportAnalysisBase::ChooseIndicator(std::uint32_t, std::intptr_t)
{
    OpenExpressForCommand(kCmdSelStockFirst);
}

int CGridReportAnalysisBase::OnReportCommand(std::uint32_t command, std::intptr_t l)
{
    switch (command) {
    case 10095: ChooseBlockType(); break;
    case 10220: ChooseStockRange(command, l); break;
    case 10222: ChoosePeriodOfBase(command, l); break;
    case 10224:
    case 10228: AddIndicatorColumn(command, l); break;
    case 10229: OnSpareCommand(command, l); break;
    case 10237: ChooseIndicator(command, l); break;
    default: OpenExpressForCommand(command); break;
    }
    return 0;
}

plat::LParam CGridReportAnalysisBase::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg == plat::WM_USER + 10) return OnReportCommand(std::uint32_t(w), std::intptr_t(l));
    static const plat::MsgId compileData = plat::registerMessage(kMsgCompileData);
    if (msg == compileData) return plat::LParam(OnCompileData(std::uintptr_t(w), std::intptr_t(l)));
    return CKtGridTable::onMessage(msg, w, l);
}

int CGridReportAnalysisBase::OnCreate()
{
    if (CKtGridTable::OnCreate() < 0) return -1;
    BuildColumns();
    return 0;
}

void CGridReportAnalysisBase::LoadColumns(const std::string& layoutName)
{
    FreeColumns(-1, -1);
    for (std::uint16_t id : {quotecol::kSequence, quotecol::kInfoMark, quotecol::kCode, quotecol::kName}) AddColumn(id);
    CKtGridTable::LoadColumns(layoutName);
}

void CGridReportAnalysisBase::SetDataRange(PAGEINFO* page)
{
    if (!page) return;
    CKtGridTable::SetDataRange(page);
    for (int row = GetFixedRowCount(), k = page->first; row < GetRowCount(); ++row, ++k)
        if (StockUserInfo* stock = GetRowStock(k)) GetRowData(stock, row);
    // The columns are sized to their titles; an amount like "275.74万" is wider than "成交额".
    columnWidths.WidenToTexts();
    InvalidateGrid();
}

void CGridReportAnalysisBase::ResetDataRangeToFirstRow()
{
    PAGEINFO page;
    page.first = std::max(0, GetFixedRowCount());
    page.last = int(rowStocks.size()) - 1;
    if (page.last < page.first) return;
    SetDataRange(&page);
}

int CGridReportAnalysisBase::GetRowData(StockUserInfo* stock, int row)
{
    const OstOneRowData* data = FindRowMap(stock);
    if (!data) return 0;
    for (const auto& [id, item] : data->cells)
        if (GetColumnIndexById(std::uint16_t(id)) >= 0) SetCellMarkupText(row, id, item.FullText(), 0x15, nullptr);
    return 0;
}

void CGridReportAnalysisBase::EndRun()
{
    m_bRunning = false;
    if (m_self) plat::deleteLater(std::unique_ptr<plat::Window>(m_self.release()));
}

bool CGridReportAnalysisBase::CloseReport()
{
    if (m_bRunning && !AskStopCalculation()) return false;
    if (exists()) destroy();
    return true;
}

void CGridReportAnalysisBase::HandOver(std::unique_ptr<CGridReportAnalysisBase> report)
{
    if (!report) return;
    if (report->CloseReport()) return;  // idle: freed here
    CGridReportAnalysisBase* raw = report.get();
    raw->m_self = std::move(report);
}

ProgressDisplay* CGridReportAnalysisBase::LiveReportProgress()
{
    return FormulaLiveRunProgress();
}

void* CGridReportAnalysisBase::FindSystemFunction(const std::string& name)
{
    CPublicData* data = GetPublicData();
    if (!data) return nullptr;
    const std::vector<void*>& table = data->GetSharedObjects();
    if (table.size() <= std::size_t(formula::kSharedFunctions)) return nullptr;
    auto* map = static_cast<formula::CMapVariabile*>(table[formula::kSharedFunctions]);
    if (!map) return nullptr;
    std::string upper = name;
    for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
    formula::CValue* value = nullptr;
    return map->Lookup(upper, value) ? value : nullptr;
}

ReportColumnDef* CGridReportAnalysisBase::AddResultColumn(const std::string& title, const std::string& function,
                                                          std::vector<double> parameters)
{
    auto def = std::make_unique<ReportColumnDef>();
    def->title = title;
    def->parameters = std::move(parameters);
    def->function = FindSystemFunction(function);
    m_columns.push_back(std::move(def));
    return m_columns.back().get();
}

void CGridReportAnalysisBase::BuildColumns()
{
    DeleteResultColumns();
    static const char* const kBase[][2] = {{"开盘价", "OPEN"}, {"收盘价", "CLOSE"}, {"最低价", "LOW"},
                                           {"最高价", "HIGH"}, {"成交量", "VOL"},   {"成交额", "AMOUNT"}};
    for (const auto& c : kBase) AddResultColumn(c[0], c[1]);
}

formula::SelStockRequest* CGridReportAnalysisBase::FillRequest(std::uint16_t kind, bool withRange)
{
    // A fresh record that keeps the period.
    const std::int32_t begin = m_request.startDate, end = m_request.endDate;
    m_request = formula::SelStockRequest{};
    m_request.startDate = begin;
    m_request.endDate = end;
    m_request.options = std::uint16_t(kind | (keptOptions & kReportKeptOption));
    m_request.areas = withRange ? &m_rangeView : nullptr;
    m_columnList.clear();
    for (const auto& c : m_columns) m_columnList.push_back(c.get());
    m_columnBlock.columns = &m_columnList;
    m_request.columnBlock = &m_columnBlock;
    return &m_request;
}

CGridReportAnalysisBase::OstOneRowData* CGridReportAnalysisBase::FindRowMap(const StockUserInfo* stock) const
{
    auto it = m_rowData.find(stock);
    return it == m_rowData.end() ? nullptr : it->second.get();
}

CGridReportAnalysisBase::OstOneRowData* CGridReportAnalysisBase::GetOrCreateRowMap(StockUserInfo* stock)
{
    if (!stock) return nullptr;
    if (OstOneRowData* row = FindRowMap(stock)) return row;
    auto& slot = m_rowData[stock];
    slot = std::make_unique<OstOneRowData>();
    if (rowStocks.size() < std::size_t(std::max(0, GetFixedRowCount()))) rowStocks.resize(std::size_t(GetFixedRowCount()));
    rowStocks.push_back(stock);
    return slot.get();
}

void CGridReportAnalysisBase::ClearResults(bool clearRows, int which)
{
    if (which == -1) m_rowData.clear();
    if (clearRows) rowStocks.clear();
}

void CGridReportAnalysisBase::StoreValue(OstOneRowData& row, StockUserInfo* stock, int columnId, double value)
{
    const int kind = GetColumnKey(columnId);
    std::string unit;
    int step = 0;
    switch (kind) {
    case 1: {
        const double scaled = ScaleToUnit(value, unit, &step);
        static const double kDivide[] = {10.0, 10000.0, 100000.0, 1000000000.0};
        // The previous close at the value's scale, in hundredths.
        const double reference = std::trunc(double(stock ? stock->preClose : 0) / kDivide[step]);
        row.SetItem(columnId, SignedText(scaled, reference), unit, 0);
        return;
    }
    case 2: {
        const double scaled = ScaleToUnit(value, unit, &step);
        row.SetItem(columnId, SignedText(scaled, 0), unit, 0);
        return;
    }
    case 3: {
        const double whole = std::trunc(value);
        char text[64];
        const char sign = whole > 0 ? '+' : whole < 0 ? '-' : ' ';
        if (std::fabs(whole) > 99999999)
            std::snprintf(text, sizeof text, "%c%.2lf亿", sign, std::fabs(whole) / 100000000.0);
        else if (std::fabs(whole) > 99999)
            std::snprintf(text, sizeof text, "%c%.2lf万", sign, std::fabs(whole) / 10000.0);
        else
            std::snprintf(text, sizeof text, "%c%.lf", sign, std::fabs(whole));
        // A count of none is a count: an empty block reads 0, not a blank row.
        row.SetItem(columnId, whole == 0 ? std::string("0") : std::string(text), {}, 0);
        return;
    }
    case kReportCountKind:
        // A count of lots has no hundredths.
        if (value != kInvalidReportValue && std::fabs(value) < 1e3) {
            row.SetItem(columnId, Printf2("%.0f", std::trunc(value)), {}, 0);
            return;
        }
        row.SetItemValue(columnId, value);
        return;
    case kReportDateKind: {
        // A date (yyyymmdd) as its digits, which also sort as text.
        char text[32];
        std::snprintf(text, sizeof text, "%.0f", std::trunc(value));
        row.SetItem(columnId, text, {}, 1);
        return;
    }
    default:
        row.SetItemValue(columnId, value);
        return;
    }
}

void CGridReportAnalysisBase::AddResultRow(const ReportInstrumentResult* result)
{
    if (!result || !result->stock) return;
    OstOneRowData* row = GetOrCreateRowMap(result->stock);
    if (!row) return;
    // The amounts are money already: the formula's bars load them with unit 1, so the price
    // unit of the market is not applied to them once more.
    for (const ReportFormulaResult& f : result->formulas) {
        for (const auto& [id, value] : f.values) {
            if (!value || *value == kInvalidReportValue) continue;
            StoreValue(*row, result->stock, id, *value);
        }
        for (const auto& [id, text] : f.texts)
            if (text) row->SetItem(id, *text, {}, 1);
    }
}

void CGridReportAnalysisBase::SetResultColumns(const ReportColumnRecord* record)
{
    std::vector<ReportColumnEntry> entries;
    if (record)
        entries = record->entries;
    else
        for (const auto& c : m_columns) entries.push_back({c->id, c->title});
    for (const ReportColumnEntry& e : entries) {
        if (e.title.empty() || e.id <= 0 || e.id > 0xFFFF) continue;
        const auto id = std::uint16_t(e.id);
        if (GetColumnIndexById(id) < 0) CKtGridCtrl::InsertColumn(id, -1, true);
        const std::int32_t flags = GetColumnFormat(e.title) & ~0x400000;
        const int width = ColumnTextLength(e.title) + 1;
        qzTableColume* column = GetColumnById(id);
        if (column) column->text = e.title;
        if (COstTableColProperty* entry = GetColumnProperty(id)) {
            entry->title = e.title;
            entry->cellMask = flags;
            entry->width = ClampColumnChars(width);
        }
        // A column modelled on a signed quote column (涨幅) shows its sign as that one does: its
        // colour alone told a -100.00 from a 100.00 that the stripped text drew alike.
        const int model = GetColumnId(e.title);
        const bool signedModel = (flags & kStyleKeepSign) ||
                                 (model > 0 && (GetColumnAttributeBits(std::uint16_t(model)) & kStyleKeepSign));
        // An id first given to one title may come back under another: the bit is set either way.
        if (column && column->mask)
            *column->mask = signedModel ? *column->mask & ~kStyleStripSign
                                        : *column->mask | (GetColumnAttributeBits(id) & kStyleStripSign);
        // The column takes the width its title needs, not the one it was inserted with.
        if (column) column->SaveWidth(width);
        columnChars.Size(id);
    }
    if (record) InitColumnTitles();
    RebuildColumnIdMap();
    InvalidateGrid();
}

std::string CGridReportAnalysisBase::GetStockRangeText()
{
    std::string text = "股票:";
    for (std::size_t i = 0; i < m_rangeView.size(); ++i) {
        if (i) text += ",";
        text += m_rangeView[i]->name;
    }
    return text;
}

void CGridReportAnalysisBase::StartCalculation()
{
    DeleteNonFixedRows();
    ClearResults(true, -1);
    GridTableInfo info;
    CKtGridTable::SetupTable(&info);
}

void CGridReportAnalysisBase::PostReportCommand(int item, const std::string& text)
{
    m_titleTexts[item] = text;
    // The bar of the report's own page: the bar of whichever page is active would take a report's
    // range while it runs behind another page.
    GridHost* host = GetGridHost();
    if (!host) return;
    for (plat::Window* w = parent(); w; w = w->parent())
        if (HostIsPage(w)) {
            host->SetPageTitleItem(w, item, text);
            return;
        }
}

void CGridReportAnalysisBase::SetStockRange(const std::vector<formula::StockArea*>* list, bool copy)
{
    std::string text = "股票:";
    if (list) {
        bool first = true;
        std::vector<std::unique_ptr<formula::StockArea>> copies;
        for (const formula::StockArea* a : *list) {
            if (!a) continue;
            if (!first) text += ",";
            first = false;
            text += a->name;
            if (copy) copies.push_back(std::make_unique<formula::StockArea>(*a));
        }
        for (auto& c : copies) {
            m_rangeView.push_back(c.get());
            m_range.push_back(std::move(c));
        }
    }
    PostReportCommand(kReportRangeItem, text);
}

std::intptr_t CGridReportAnalysisBase::OnCompileData(std::uintptr_t code, std::intptr_t data)
{
    if (code == reinterpret_cast<std::uintptr_t>(this))
        return SetRangeFromRecord(reinterpret_cast<const formula::FormulaParamInfo*>(data));
    switch (code) {
    case 1: {
        const auto* list = reinterpret_cast<const std::vector<formula::StockArea*>*>(data);
        if (!list) return 0;
        ClearRange();
        for (const formula::StockArea* a : *list)
            if (a) AppendRange(a->name, a->id);
        return 1;
    }
    case 2:
        if (const auto* name = reinterpret_cast<const std::string*>(data)) AddRowsToUserBlock(*name);
        return 1;
    case 3:
        return reinterpret_cast<std::intptr_t>(&m_rangeView);
    case reportcode::kResultRow: {
        const auto* progress = reinterpret_cast<const ReportProgressRecord*>(data);
        if (!progress) return 1;
        if (ProgressDisplay* dialog = LiveReportProgress()) {
            char text[160];
            if (progress->result && progress->result->stock)
                std::snprintf(text, sizeof text, kTextReportProgress, progress->done, progress->count,
                              progress->result->stock->GetName().c_str());
            else
                std::snprintf(text, sizeof text, kTextReportProgressShort, progress->done, progress->count);
            dialog->SetStatusText(text);
            if (progress->count > 0) dialog->SetProgressPos(double(progress->done) / double(progress->count));
        }
        if (progress->result) AddResultRow(progress->result);
        return 1;
    }
    case reportcode::kRunEnd: {
        GridTableInfo info;
        info.flags = kTableReportRows;
        info.rows = int(m_rowData.size());
        SetupTable(&info);
        FormulaCloseRunProgress();
        UpdateSummary();
        SortByLastColumn(0);
        ResetRunState();
        if (m_self) EndRun();
        return 1;
    }
    case reportcode::kStart:
        StartCalculation();
        return 1;
    case reportcode::kResultColumns:
        SetResultColumns(reinterpret_cast<const ReportColumnRecord*>(data));
        return 1;
    default:
        return 0;
    }
}

bool CGridReportAnalysisBase::RefuseWhileRunning()
{
    if (!m_bRunning) return false;
    plat::messageBox(this, kTextStopBeforeSettings, kReportCaption, plat::MB_ICONWARNING);
    return true;
}

int CGridReportAnalysisBase::OnResultCommand(std::uint32_t)
{
    return RefuseWhileRunning() ? -1 : 1;
}

double CGridReportAnalysisBase::GetCellValue(const OstOneRowData* row, int columnId)
{
    if (!row) return 0;
    const OstDataItem* item = row->Find(columnId);
    if (!item) return 0;
    if (columnId == 11000) {
        std::string text = item->value;
        text.erase(std::remove(text.begin(), text.end(), ':'), text.end());
        return std::atof(text.c_str());
    }
    return item->GetNumericValue();
}

std::string CGridReportAnalysisBase::GetCellText(const OstOneRowData* row, int columnId)
{
    if (!row) return {};
    const OstDataItem* item = row->Find(columnId);
    return item ? item->FullText() : std::string{};
}

int CGridReportAnalysisBase::FindColumnKeyOfIndex(int index)
{
    for (const auto& [id, at] : columnIndexById)
        if (at == index) return id;
    return -1;
}

std::string CGridReportAnalysisBase::GetCellTextAt(int row, int columnIndex)
{
    StockUserInfo* stock = GetRowStock(row);
    const OstOneRowData* data = FindRowMap(stock);
    const OstDataItem* item = data ? data->Find(FindColumnKeyOfIndex(columnIndex)) : nullptr;
    return item ? item->value : std::string("0");
}

int CGridReportAnalysisBase::FindColumnByTitle(const std::string& title)
{
    const std::string wanted = Trimmed(title);
    for (qzTableColume* column : columns)
        if (column && Trimmed(GetColumnDisplayTitle(column)) == wanted) return column->columnId;
    for (const auto& c : m_columns)
        if (Trimmed(c->title) == wanted) return c->id;
    return -1;
}

int CGridReportAnalysisBase::GetColumnKey(int columnId)
{
    auto it = m_columnKinds.find(columnId);
    if (it != m_columnKinds.end()) return it->second;
    if (!m_conditions.empty() && columnId > 0 && columnId <= 0xFFFF) {
        std::string title;
        if (qzTableColume* column = GetColumnById(std::uint16_t(columnId))) title = GetColumnDisplayTitle(column);
        for (const auto& c : m_conditions)
            if (c && !c->info.name.empty() && title.find(c->info.name) != std::string::npos) return 2;
    }
    return 0;
}

void CGridReportAnalysisBase::InitColumnTitles()
{
    m_columnKinds.clear();
    for (const char* title : {"开盘价", "收盘价", "最低价", "最高价"}) {
        const int id = FindColumnByTitle(title);
        if (id >= 0) m_columnKinds[id] = 1;
    }
}

std::int32_t CGridReportAnalysisBase::GetColumnFormat(const std::string& title)
{
    const int id = GetColumnId(title);
    if (id > 0)
        if (COstTableColProperty* entry = GetColumnProperty(std::uint16_t(id))) return entry->cellMask | 0x800000;
    return kDefaultCellMask | 0x20000 | 0x40000 | 0x100;
}

int CGridReportAnalysisBase::GetColumnId(const std::string& title)
{
    static const struct {
        const char* title;
        int id;
    } kBorrowed[] = {{"开盘价", 10048}, {"收盘价", 10059}, {"最低价", 10054},
                     {"最高价", 10053}, {"成交量", 10051}, {"成交额", 10067}};
    for (const auto& b : kBorrowed)
        if (title == b.title) return HasColumnEntry(std::uint16_t(b.id)) ? b.id : -1;
    return -1;
}

void CGridReportAnalysisBase::OnFixedRowClick(const CCellID& cell, int direction)
{
    if (!IsValid(cell)) return;
    const int id = FindColumnKeyOfIndex(cell.col);
    if (id == quotecol::kSequence || id == quotecol::kInfoMark) return;
    SetSortFromHeader(cell.col, direction);
    columnChars.FitSortColumn();
    InvalidateGrid();
    SortByColumn(FindColumnKeyOfIndex(sorting.column));
}

void CGridReportAnalysisBase::SetSortFromHeader(int col, int direction)
{
    if (direction == -1) {
        if (col == sorting.column)
            sorting.ascending = !sorting.ascending;
        else {
            sorting.ascending = true;
            sorting.column = std::int16_t(col);
        }
    } else {
        sorting.ascending = direction != 0;
        sorting.column = std::int16_t(col);
    }
}

std::vector<StockUserInfo*> CGridReportAnalysisBase::SortListedRows(int columnId, bool byText)
{
    std::vector<StockUserInfo*> listed;
    for (StockUserInfo* stock : rowStocks)
        if (stock) listed.push_back(stock);
    auto run = [this](void* data, int size, int offset, int type, std::size_t count) {
        RecordSortSpec spec;
        spec.pData = data;
        spec.nRecordSize = std::int16_t(size);
        spec.nKeyOffset = std::int16_t(offset);
        spec.nKeyType = std::int16_t(type);
        spec.nLast = std::int32_t(count) - 1;
        if (GetSortAscending())
            SortRecordsAscending(&spec);
        else
            SortRecordsDescending(&spec);
    };
    std::vector<StockUserInfo*> sorted;
    if (byText) {
#pragma pack(push, 1)
        struct Record {
            StockUserInfo* stock;
            char key[64];
        };
#pragma pack(pop)
        std::vector<Record> records(listed.size());
        for (std::size_t i = 0; i < listed.size(); ++i) {
            StockUserInfo* s = listed[i];
            const std::string key = columnId == quotecol::kName ? s->GetName()
                                    : columnId == quotecol::kCode
                                        ? s->key.codeText()
                                        : GetCellText(GetOrCreateRowMap(s), columnId);
            // The texts compare as their GBK bytes.
            const std::string gbk = plat::toGbk(key);
            records[i].stock = s;
            std::memset(records[i].key, 0, sizeof records[i].key);
            std::memcpy(records[i].key, gbk.data(), std::min(gbk.size(), sizeof records[i].key));
        }
        run(records.data(), sizeof(Record), offsetof(Record, key), 64, records.size());
        for (const Record& r : records) sorted.push_back(r.stock);
    } else {
#pragma pack(push, 1)
        struct Record {
            StockUserInfo* stock;
            double key;
        };
#pragma pack(pop)
        std::vector<Record> records(listed.size());
        for (std::size_t i = 0; i < listed.size(); ++i)
            records[i] = {listed[i], GetCellValue(GetOrCreateRowMap(listed[i]), columnId)};
        run(records.data(), sizeof(Record), offsetof(Record, key), kSortKeyDouble, records.size());
        for (const Record& r : records) sorted.push_back(r.stock);
    }
    return sorted;
}

void CGridReportAnalysisBase::SortByColumn(int columnId)
{
    if (m_rowData.empty()) return;
    if (columnId == quotecol::kSequence || columnId == quotecol::kInfoMark) return;
    if (columnId == quotecol::kName || columnId == quotecol::kCode) {
        sorting.column = std::int16_t(GetColumnIndexById(std::uint16_t(columnId)));
        std::uint16_t length = 0;
        (void)BuildRequest(&length, 0, -2);  // sorts the row list locally; nothing is sent
        return;
    }
#pragma pack(push, 1)
    struct Packed {
        StockUserInfo* stock;
        double key;
    };
#pragma pack(pop)
    const bool absolute = [&] {
        COstTableColProperty* entry = columnId > 0 ? GetColumnProperty(std::uint16_t(columnId)) : nullptr;
        return entry && (entry->cellMask & 0x800000);
    }();
    std::vector<Packed> records;
    records.reserve(m_rowData.size());
    // Row order first, so equal keys keep the shown order where the sort leaves them.
    for (StockUserInfo* stock : rowStocks) {
        const OstOneRowData* row = FindRowMap(stock);
        if (!stock || !row) continue;
        double key = GetCellValue(row, columnId);
        if (absolute) key = std::fabs(key);
        records.push_back({stock, key});
    }
    if (records.empty()) return;
    RecordSortSpec spec;
    spec.pData = records.data();
    spec.nRecordSize = std::int16_t(sizeof(Packed));
    spec.nKeyOffset = std::int16_t(offsetof(Packed, key));
    spec.nKeyType = kSortKeyDouble;
    spec.nFirst = 0;
    spec.nLast = std::int32_t(records.size()) - 1;
    if (sorting.ascending)
        SortRecordsAscending(&spec);
    else
        SortRecordsDescending(&spec);
    rowStocks.clear();
    if (GetFixedRowCount() > 0) rowStocks.resize(std::size_t(GetFixedRowCount()));
    for (const Packed& r : records) rowStocks.push_back(r.stock);
    // The rows are filled from the sorted list; the end of a run leaves them blank.
    ResetDataRangeToFirstRow();
    InvalidateGrid();
}

void CGridReportAnalysisBase::SortByLastColumn(int)
{
    sorting.ascending = false;
    sorting.column = std::int16_t(GetColumnCount() - 1);
    columnChars.FitSortColumn();
    SortByColumn(FindColumnKeyOfIndex(sorting.column));
}

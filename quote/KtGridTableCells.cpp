// The quote grid's cell values: the setters with their sign markers and push flashes, and the
// fills of the cells that come from the instrument rather than from an answer.
#include "quote/KtGridTable.h"

#include "common/ValueFormat.h"
#include "common/settings/PublicData.h"
#include "common/instruments/FinanceData.h"
#include "common/instruments/KtBourseInfo.h"
#include "common/instruments/MarketTypes.h"
#include "common/instruments/NegativeIndex.h"
#include "common/instruments/StockUserInfo.h"
#include "common/instruments/ReportInfoCodes.h"
#include "controls/grid/TableColume.h"
#include "platform/base/NumberText.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>

namespace {

constexpr const char* kSubOpen = "<sub>";
constexpr const char* kSubClose = "</sub>";
constexpr const char* kFlashRise = "个股报价闪烁涨颜色";
constexpr const char* kFlashFall = "个股报价闪烁跌颜色";
constexpr const char* kRiseColour = "上涨";
constexpr const char* kFallColour = "下跌";
constexpr std::uint16_t kImageKeyMarketFamily = 0x8800;
// The number of float figures of a StockInfoData record the grid shows (10078-10082).
constexpr int kStockInfoFigures = 5;

std::string RemoveSubMarkup(std::string text)
{
    for (const char* tag : {kSubOpen, kSubClose}) {
        const std::size_t n = std::strlen(tag);
        for (std::size_t at = text.find(tag); at != std::string::npos; at = text.find(tag, at)) text.erase(at, n);
    }
    return text;
}

// "%.3f", a leading minus kept as the value's sign behind a blank marker.
std::string FormatThreeDecimals(double value)
{
    char buffer[64];
    plat::formatC(buffer, sizeof buffer, "%.3f", value);
    std::string text = buffer;
    if (!text.empty() && text[0] == '-') text.insert(0, " ");
    return text;
}

// A price text's marker is not its sign: drop the first character when it holds one.
double PriceTextValue(const std::string& text)
{
    if (text.find_first_of("+-") != std::string::npos && !text.empty()) return plat::atofC(text.c_str() + 1);
    return plat::atofC(text.c_str());
}

plat::Color NamedColourValue(const char* name)
{
    CPublicData* data = GetPublicData();
    ColorProperty* entry = data ? data->FindColorEntry(name) : nullptr;
    return entry ? entry->crColor : 0;
}

float StockInfoFigure(const StockInfoData& info, int index)
{
    float value = 0.0f;
    std::memcpy(&value, info.record + index * sizeof(float), sizeof(float));
    return value;
}

// The record for a pushed cell no rise or fall was decided for: it flashes, its text keeps its
// own colour (the record's rise or fall colour is another cell's).
std::optional<PushHighlight> OwnTextColour(const PushHighlight* record)
{
    if (!record) return std::nullopt;
    PushHighlight copy = *record;
    copy.marker = nullptr;
    return copy;
}

bool IsCapitalOrFinanceColumn(std::uint16_t id)
{
    return (id >= quotecol::kFirstCapital && id <= quotecol::kLastCapital) ||
           (id >= quotecol::kFirstFinance && id <= quotecol::kLastFinance);
}

} // namespace

// ---- setters ---------------------------------------------------------------------------

int CKtGridTable::ResolveColumn(int col, std::uint16_t flags)
{
    if ((flags & kCellById) && !(flags & kCellByIndex)) return LookupColumnIndex(static_cast<std::uint16_t>(col));
    return col;
}

int CKtGridTable::SetCellText(int row, int col, std::int32_t value, std::int32_t reference, std::int32_t divisor,
                              std::int16_t decimals, std::uint16_t flags, const PushHighlight* record)
{
    if (m_nColCount <= 0) return -1;
    col = ResolveColumn(col, flags);
    if (static_cast<unsigned>(col) >= static_cast<unsigned>(m_nColCount)) return 0;
    std::string text;
    FormatLongValue(value, reference, divisor, decimals, text, (flags & kCellZeroDecimal) ? kFmtZeroDecimal : 0);
    const std::string old = GetItemText(row, col);
    if (flags & kCellPlainCompare) FormatLongValue(value, reference, divisor, decimals, text, 0);
    if (text == old) return 1;
    std::optional<PushHighlight> copy;
    if (record) {
        const qzTableColume* column = GetColumn(col);
        const std::uint16_t id = column ? column->columnId : 0;
        if (id == quotecol::kChange || id == quotecol::kChangePercent || id == quotecol::kPrice) {
            const double before = id == quotecol::kPrice ? PriceTextValue(old) : plat::atofC(old.c_str());
            const double after = id == quotecol::kPrice ? PriceTextValue(text) : plat::atofC(text.c_str());
            const bool rise = before < after;
            copy = *record;
            if (copy->flash) *copy->flash = NamedColourValue(rise ? kFlashRise : kFlashFall);
            if (copy->marker) *copy->marker = NamedColourValue(rise ? kRiseColour : kFallColour);
        } else {
            copy = OwnTextColour(record);
        }
    }
    if (!CKtGridCtrl::SetItemText(row, col, text, flags, copy ? &*copy : nullptr)) return -1;
    columnWidths.Update(col, (flags & kCellWiden) ? ColumnTextLength(text) : 0);
    return 1;
}

int CKtGridTable::SetCellNumber(int row, int col, const float* value, std::int32_t reference, std::int32_t divisor,
                                std::int16_t decimals, std::uint16_t flags, const PushHighlight* record)
{
    if (m_nColCount <= 0) return -1;
    col = ResolveColumn(col, flags);
    if (static_cast<unsigned>(col) >= static_cast<unsigned>(m_nColCount)) return 0;
    const double v = value ? static_cast<double>(*value) : 0.0;
    std::string text;
    FormatDoubleValue(v, reference, divisor, decimals, text, 0);
    if (flags & kCellPlainCompare) FormatDoubleValue(v, reference, divisor, decimals, text, 0);
    if (text == GetItemText(row, col)) return 1;
    const std::optional<PushHighlight> copy = OwnTextColour(record);
    if (!CKtGridCtrl::SetItemText(row, col, text, flags, copy ? &*copy : nullptr)) return -1;
    columnWidths.Update(col, (flags & kCellWiden) ? ColumnTextLength(text) : 0);
    return 1;
}

int CKtGridTable::SetCellMarkupText(int row, int col, std::string text, std::uint16_t flags,
                                    const PushHighlight* record)
{
    if (m_nColCount <= 0) return -1;
    col = ResolveColumn(col, flags);
    if (static_cast<unsigned>(col) >= static_cast<unsigned>(m_nColCount)) return -1;
    if (text == GetItemText(row, col)) return row;
    const std::optional<PushHighlight> copy = OwnTextColour(record);
    if (!CKtGridCtrl::SetItemText(row, col, text, flags, copy ? &*copy : nullptr)) return -1;
    if (row < m_nFixedRowCount)
        if (qzTableColume* column = GetColumn(col)) column->text = text;
    columnWidths.Update(col, (flags & kCellWiden) ? ColumnTextLength(RemoveSubMarkup(text)) : 0);
    return row;
}

// ---- fills -----------------------------------------------------------------------------

int CKtGridTable::GetColumnValueText(std::uint16_t id, const std::string& code, std::uint16_t market, std::string& out)
{
    out.clear();
    const int index = LookupColumnIndex(id);
    if (index < 0) return -1;
    GetNegativeIndexText(code + "-" + std::to_string(id), market, out);
    return index;
}

namespace {

// The columns whose cells name a row's instrument (the name's, else the code's); -1 for none.
struct RowCodeColumns {
    int name;
    int code;
};

RowCodeColumns RowCodeColumnsOf(CKtGridTable& table)
{
    auto indexOf = [&table](std::uint16_t id) {
        const int col = table.LookupColumnIndex(id);
        return col >= 0 ? col : table.GetColumnIndexById(id);
    };
    return {indexOf(quotecol::kName), indexOf(quotecol::kCode)};
}

StockUserInfo* RowCodeItemIn(const CKtGridTable& table, int row, const RowCodeColumns& columns)
{
    if (row < 1) return nullptr;
    auto dataOf = [&table, row](int col) -> StockUserInfo* {
        const CGridCell* cell = col >= 0 ? table.GetCell(row, col) : nullptr;
        return cell ? reinterpret_cast<StockUserInfo*>(cell->data) : nullptr;
    };
    if (StockUserInfo* stock = dataOf(columns.name)) return stock;
    return dataOf(columns.code);
}

} // namespace

StockUserInfo* CKtGridTable::GetRowCodeItem(int row) { return RowCodeItemIn(*this, row, RowCodeColumnsOf(*this)); }

std::vector<CKtGridTable::ShownRow> CKtGridTable::GetShownRows()
{
    std::vector<ShownRow> shown;
    const int first = geometry.GetTopleftNonFixedCell().row;
    int last = GetVisibleNonFixedCellRange().maxRow;
    if (displayOptions.HasColumnSets()) last *= displayOptions.columnSets;
    const RowCodeColumns columns = RowCodeColumnsOf(*this);
    for (int r = std::max(first, 0); r <= last; ++r)
        if (StockUserInfo* stock = RowCodeItemIn(*this, r, columns)) shown.push_back({r, stock});
    return shown;
}

std::uintptr_t CKtGridTable::GetItemData(int row, int col)
{
    if (row < m_nFixedRowCount || row == 0) return reinterpret_cast<std::uintptr_t>(GetColumn(col));
    return CKtGridCtrl::GetItemData(row, col);
}

void CKtGridTable::FillCell(int row, int col, void* rowData)
{
    FillCell(row, col, GetCell(row, col), static_cast<StockUserInfo*>(rowData), -1, kFillMeasureRedraw, nullptr,
             nullptr);
}

void CKtGridTable::FillCell(int row, int col, CGridCell* cell, StockUserInfo* stock, int dataIndex, int mode,
                            plat::Dc* dc, COstGridSaveData::StockCells* saved)
{
    qzTableColume* column = GetColumn(col);
    if (!column || !cell) return;
    const std::uint16_t id = column->columnId;
    const std::string code = stock ? CodeInfo::GetCodeText(&stock->key) : std::string();
    const std::uint16_t market = stock ? stock->key.market : 0;
    if (IsCapitalOrFinanceColumn(id)) {
        cell->Reset();
        double value = 0.0;
        bool have = false;
        if (sorting.keys.count > 0 && sorting.keys.columnId == id && dataIndex >= 0) {
            const int at = dataIndex - sorting.keys.leadingCount;
            value = at >= 0 && at < static_cast<int>(sorting.keys.buffer.size()) && sorting.keys.buffer[at].entry == stock
                        ? sorting.keys.buffer[at].value
                        : 0.0;
            have = true;
        } else if (stock) {
            if (const HisFinanceData* finance = FindFinanceData(&stock->key)) {
                value = GetFinanceFieldValue(finance, id);
                if (static_cast<std::int64_t>(value) == std::numeric_limits<std::int32_t>::min()) value = 0.0;
                have = true;
            }
        } else {
            mode = kFillMeasure;
        }
        if (have && value != 0.0) cell->text = FormatThreeDecimals(value);
    } else if (id == quotecol::kName) {
        cell->Reset();
        if (stock) {
            // A block's record keeps its name in the block-name field alone.
            cell->text = stock->name.empty() ? stock->GetName() : stock->name;
            if ((requestInfo.market & 0xFF00) == kImageKeyMarketFamily) cell->iconKey = code;
            if (const StockInfoData* info = GetStockInfoDataOfMarket(code, market); info && !info->text.empty())
                cell->text = info->text;
            std::string own;
            GetColumnValueText(quotecol::kName, code, market, own);
            if (!own.empty()) cell->text = own;
            cell->data = reinterpret_cast<std::uintptr_t>(stock);
        }
    } else if (id == quotecol::kCode) {
        cell->Reset();
        if (stock) {
            cell->text = code;
            cell->data = reinterpret_cast<std::uintptr_t>(stock);
        }
    } else if (id == quotecol::kPreClose) {
        cell->Reset();
        if (stock) {
            FormatLongValue(stock->preClose, stock->preClose, GetBourseUnitOfCode(&stock->key),
                            static_cast<std::int16_t>(GetPriceDecimals(&stock->key)), cell->text, 0);
            std::string own;
            GetColumnValueText(quotecol::kPreClose, code, market, own);
            if (!own.empty()) cell->text = own;
        }
    } else if (id == quotecol::kSequence) {
        cell->Reset();
        cell->text = std::to_string(dataIndex == -1 ? row - m_nFixedRowCount + 1 : dataIndex);
    } else if (id == quotecol::kInfoMark) {
        cell->Reset();
        cell->text = stock && HasReportInfo(code) ? "*" : " ";
    } else if (id == quotecol::kArrow) {
        cell->Reset();
        cell->text = " ";
    } else if (id >= quotecol::kFirstStockInfo && id <= quotecol::kLastStockInfo) {
        cell->Reset();
        if (stock) {
            if (const StockInfoData* info = GetStockInfoDataOfMarket(code, market)) {
                const int figure = id - quotecol::kFirstStockInfo;
                char buffer[64];
                static_assert(kStockInfoFigures * sizeof(float) <= sizeof(StockInfoData::record));
                plat::formatC(buffer, sizeof buffer, figure == 0 ? "%.0f" : "%.3f", StockInfoFigure(*info, figure));
                cell->text = buffer;
            }
        }
    } else {
        if (CGridCell* last = m_pSaveData ? m_pSaveData->FindSavedCell(saved, id) : nullptr)
            cell->CopyFrom(last);
        else
            cell->Reset();
        mode = kFillMeasure;
    }
    if (mode != kFillQuiet) columnWidths.Update(col, ColumnTextLength(RemoveSubMarkup(cell->text)));
    if (mode != kFillMeasure && mode != kFillQuiet) RedrawCell(row, col, dc);
}

int CKtGridTable::FillRow(int row, void* rowData)
{
    FillRow(row, static_cast<StockUserInfo*>(rowData), 0);
    return 0;
}

StockUserInfo* CKtGridTable::FillRow(int row, StockUserInfo* stock, std::uint16_t force)
{
    if (!stock) stock = GetRowStock(row);
    if (!(force & 1) && GetRowCodeItem(row) == stock) return stock;
    for (int col = 0; col < m_nColCount; ++col) {
        CGridCell* cell = GetCell(row, col);
        if (!cell) continue;
        if (col >= m_nFixedColCount) cell->Reset();
        FillCell(row, col, cell, stock, -1, kFillMeasureRedraw, nullptr, nullptr);
    }
    return stock;
}

void CKtGridTable::FillVisibleRows()
{
    const int first = geometry.GetTopleftNonFixedCell().row;
    const GridCellRange range = GetVisibleNonFixedCellRange();
    // The last visible row is refilled too.
    for (int row = std::max(first, m_nFixedRowCount); row <= range.maxRow && row < m_nRowCount; ++row)
        FillRow(row, nullptr, 1);
}

void CKtGridTable::RenumberRows()
{
    const int col = LookupColumnIndex(quotecol::kSequence);
    if (col < 0) return;
    const PAGEINFO* page = pageTable.Current();
    int number = page ? page->first : 1;
    for (int row = m_nFixedRowCount; row < m_nRowCount; ++row) {
        if (CGridCell* cell = GetCell(row, col)) {
            cell->text = std::to_string(number);
            cell->displayText = cell->text;
        }
        ++number;
    }
}

// ---- saved cells -----------------------------------------------------------------------

void CKtGridTable::SaveRowCells(StockUserInfo* stock, int row)
{
    if (!m_pSaveData) m_pSaveData = std::make_unique<COstGridSaveData>();
    COstGridSaveData::StockCells* cells = m_pSaveData->GetStockCells(stock);
    if (!cells) return;
    for (int col = 0; col < m_nColCount; ++col) {
        const CGridCell* cell = GetCell(row, col);
        const qzTableColume* column = GetColumn(col);
        if (cell && column) m_pSaveData->SaveCell(cells, column->columnId, cell);
    }
}

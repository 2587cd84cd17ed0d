// The quote grid's custom formula columns: one column per output line of a formula and the
// values of a line written into its rows.
#include "quote/KtGridTable.h"

#include "common/ValueFormat.h"
#include "common/settings/PublicData.h"
#include "common/instruments/StockUserInfo.h"
#include "formula/engine/DoubleValue.h"
#include "formula/engine/LineProperty.h"
#include "quote/GridTableInfo.h"
#include "controls/grid/TableColume.h"

#include <algorithm>

namespace {

constexpr std::int32_t kFormulaColumnMask = 0x1000;
constexpr std::int32_t kFirstFormulaColumnDrop = 0x60000;
constexpr std::int32_t kFirstFormulaColumnMark = 0x80000;
constexpr int kFormulaRowsBackwards = 0x1;
constexpr int kFormulaWithCodeAndName = 0x10;
constexpr int kCalcFirstStock = 0x2;
constexpr int kCalcLastStock = 0x4;
constexpr int kCalcOnlyStock = 0x1;
constexpr std::uint16_t kLastFormulaColumnId = 11523;  // the "自定义" range of the dictionary

std::string FormulaValueText(const formula::DoubleValue& v)
{
    return v.value == formula::kNoValue ? NoValueText() : FormatFixedDecimals(v.value, 2);
}

} // namespace

void CKtGridTable::SetCustomColumns(std::vector<formula::CLineProperty*>* lines)
{
    if (!lines) {
        ClearStocks();
        DeleteNonFixedRows();
        GridTableInfo info;
        info.flags = kTableReportRows;
        info.rows = 0;
        SetupTable(&info);
        return;
    }
    // The columns of an earlier formula go first, so a new selection never doubles ids.
    const auto before = columns.size();
    std::erase_if(columns, [](qzTableColume* record) {
        if (!record || record->columnId < kFirstFormulaColumnId || record->columnId > kLastFormulaColumnId)
            return false;
        delete record;
        return true;
    });
    if (columns.size() != before) RebuildColumnIdMap();
    std::uint16_t id = kFirstFormulaColumnId;
    bool first = true;
    for (formula::CLineProperty* line : *lines) {
        if (!line || !(line->lineFlags & kFormulaOutputLine)) continue;
        auto record = std::make_unique<qzTableColume>(id);
        record->text = line->name;
        record->measuredWidth = ColumnTextLength(line->name) + 1;  // in characters
        if (record->mask) {
            *record->mask |= kFormulaColumnMask;
            if (first) *record->mask = (*record->mask & ~kFirstFormulaColumnDrop) | kFirstFormulaColumnMark;
        }
        first = false;
        columns.push_back(record.release());
        const int col = static_cast<int>(columns.size()) - 1;
        if (col >= GetColumnCount()) SetColumnCount(col + 1);
        if (m_nFixedRowCount > 0) {
            if (CGridCell* cell = GetCell(0, col)) {
                cell->text = columns[static_cast<std::size_t>(col)]->text;
                cell->displayText = cell->text;
                cell->data = reinterpret_cast<std::uintptr_t>(columns[static_cast<std::size_t>(col)]);
            }
        }
        ++id;
    }
    GridTableInfo info;
    info.flags = kTableReportRows;
    SetupTable(&info);
}

void CKtGridTable::OnCalcResult(int count, formula::CLineProperty* line, StockUserInfo* target, int state,
                                int flags)
{
    if (line) FillFormulaResultRows(line, target, state, flags);
    // No worker thread ever runs, so the grid hides while the first result comes in.
    if (flags & (kCalcOnlyStock | kCalcFirstStock)) show(plat::SW_HIDE);
    if (flags & (kCalcOnlyStock | kCalcLastStock)) {
        RenumberRows();
        SetFocusCell(m_nFixedRowCount, m_nFixedColCount);
        ResetScrollBars();
        show(plat::SW_SHOW);
    }
}

int CKtGridTable::FillFormulaResultRows(formula::CLineProperty* line, StockUserInfo* target, int startRow,
                                        int flags)
{
    if (!line || !line->series || line->count <= 0) return 0;
    int col = -1;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const qzTableColume* c = columns[i];
        if (c && c->columnId >= kFirstFormulaColumnId && c->text == line->name) {
            col = static_cast<int>(i);
            break;
        }
    }
    if (col < 0) return 0;
    const std::uint16_t columnId = columns[static_cast<std::size_t>(col)]->columnId;
    const bool withCode = (flags & kFormulaWithCodeAndName) && target;
    if (withCode) AddStock(target);
    std::string codeText;
    if (withCode)
        if (CPublicData* data = GetPublicData()) data->GetCodeText(codeText, &target->key);
    const int codeCol = GetColumnIndexById(quotecol::kCode);
    const int nameCol = GetColumnIndexById(quotecol::kName);
    const int step = (flags & kFormulaRowsBackwards) ? -1 : 1;
    int& widest = m_FormulaColumnWidths[columnId];
    int written = 0;
    for (int i = 0; i < line->count; ++i) {
        const int row = startRow + step * i;
        if (row < m_nFixedRowCount || row >= GetRowCount()) break;
        const std::string text = FormulaValueText(line->series[i]);
        SetCellMarkupText(row, col, text, kCellByIndex | kCellWiden, nullptr);
        widest = std::max(widest, ColumnTextLength(text));
        if (withCode) {
            if (codeCol >= 0) SetCellMarkupText(row, codeCol, codeText, kCellByIndex, nullptr);
            if (nameCol >= 0) SetCellMarkupText(row, nameCol, target->GetName(), kCellByIndex, nullptr);
        }
        ++written;
    }
    return written;
}

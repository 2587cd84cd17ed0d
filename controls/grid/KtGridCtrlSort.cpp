// Sorting the grid: header clicks, the row sort by displayed texts, the text comparison,
// which columns sort, and the sort-key record with which derived grids sort their lists.
#include "controls/grid/KtGridCtrl.h"

#include "common/RecordSort.h"
#include "common/instruments/FinanceData.h"
#include "common/instruments/StockUserInfo.h"
#include "platform/base/NumberText.h"
#include "platform/base/Text.h"
#include "platform/paint/Cursor.h"
#include "platform/ui/Input.h"
#include "controls/grid/TableColume.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace {

constexpr std::int32_t kSortNumeric = 0x20000;
constexpr std::int32_t kSortNumericAlt = 0x40000;
constexpr std::int32_t kSortAbsolute = 0x800000;
constexpr std::uint16_t kNameColumnId = 10047;
constexpr int kTextKeyBytes = 64;
constexpr double kInvalidKeyValue = -2147483648.0;

bool IsFinanceColumn(int id) { return (id >= 11151 && id <= 11159) || (id >= 11172 && id <= 11199); }

bool IsUnsortableColumn(int id) { return id == 10073 || id == 10075 || id == 10076 || (id >= 10078 && id <= 10082); }

int Sign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

// One record of the text sort: the entry, then its 64-byte key (GBK, zero-padded).
struct TextKeyRecord {
    StockUserInfo* entry = nullptr;
    char key[kTextKeyBytes] = {};
};

void SortTable(void* data, int count, int size, int offset, int kind, bool ascending)
{
    RecordSortSpec spec;
    spec.pData = data;
    spec.nRecordSize = static_cast<int16_t>(size);
    spec.nKeyOffset = static_cast<int16_t>(offset);
    spec.nKeyType = static_cast<int16_t>(kind);
    spec.nFirst = 0;
    spec.nLast = count - 1;
    if (ascending)
        SortRecordsAscending(&spec);
    else
        SortRecordsDescending(&spec);
}

} // namespace

// ---- header clicks -----------------------------------------------------------------------

void CKtGridCtrl::OnFixedRowClick(const CCellID& cell, int direction)
{
    if (!IsValid(cell)) return;
    if (!TestFlags(kGridListMode)) {
        m_nMouseState = cell.col < m_nFixedColCount ? 1 : 2;
        ExtendSelection(cell);
        return;
    }
    if (!TestFlags(kGridHeaderSort)) return;
    const plat::Cursor before = plat::getCursor();
    plat::setCursor(plat::Cursor::standard(plat::IDC_WAIT));
    if (direction == 0 || direction == 1) {
        m_bSortUp = direction == 1;
    } else if (cell.col == m_nSortCol) {
        m_bSortUp = !m_bSortUp;
    } else {
        m_nSortCol = static_cast<std::int16_t>(cell.col);
        m_bSortUp = true;
    }
    SortByColumn(m_nSortCol, m_bSortUp, true);
    RenumberRows();
    InvalidateGrid();
    plat::setCursor(before);
}

int CKtGridCtrl::CompareCellText(const std::string& a, const std::string& b)
{
    if (!(m_dwSortColFlags & (kSortNumeric | kSortNumericAlt))) {
        // Byte-wise on the GBK forms, so Chinese texts keep their old order.
        return Sign(plat::toGbk(a).compare(plat::toGbk(b)));
    }
    double x = plat::strtodC(a.c_str(), nullptr);
    double y = plat::strtodC(b.c_str(), nullptr);
    if (m_dwSortColFlags & kSortAbsolute) {
        x = std::fabs(x);
        y = std::fabs(y);
    }
    if (x == y) return 0;
    return x > y ? -1 : 1;
}

bool CKtGridCtrl::IsColumnSortable(int row, int col)
{
    qzTableColume* column = GetColumn(col);
    return !column || !IsUnsortableColumn(column->columnId);
}

bool CKtGridCtrl::ClearSortColumn()
{
    if (m_nSortCol < 0) return false;
    m_nSortCol = -1;
    SortKeysClear();
    InvalidateGrid();
    return true;
}

// ---- the row sort ------------------------------------------------------------------------

void CKtGridCtrl::ScrollToRow(int row, int above)
{
    if (row < m_nFixedRowCount || row > m_nRowCount || above >= row) return;
    int position = GetTotalFixedRowHeight();
    for (int r = m_nFixedRowCount; r <= row - above - 1; ++r) position += GetRowHeight(r);
    SetScrollInfoEx(plat::SB_VERT, position);
}

int CKtGridCtrl::FindCellRow(const CGridCell* cell, int col)
{
    if (col >= m_nColCount) col = 0;
    for (int row = m_nFixedRowCount; row < m_nRowCount; ++row)
        if (GetCell(row, col) == cell) return row;
    return -1;
}

bool CKtGridCtrl::SortByColumn(int col, bool order, bool keepFocus)
{
    qzTableColume* column = GetColumnRecord(col);
    if (!column || !isVisible()) return false;
    m_dwSortColFlags = static_cast<std::uint32_t>(column->GetStyle());
    if (m_dwSortColFlags & kColumnNotSortable) return false;
    ClearSelection();
    const CCellID focus = m_cellFocus;
    const CGridCell* focusCell = GetCell(focus.row, focus.col);
    const bool sorted = SortTextItems(col, order, m_nFixedRowCount, -1);
    const int focusCol = m_cellPressed.col >= m_nFixedColCount ? m_cellPressed.col : m_nFixedColCount;
    if (!IsValid(focus) || !keepFocus || !sorted) {
        SetFocusCell(std::max(focus.row, m_nFixedRowCount), focusCol);
        DrawRowRange(nullptr, focus.row, focus.row, true, 0);
        return sorted;
    }
    if (m_bPaged) return sorted;
    const int g = FindCellRow(focusCell, focus.col);
    if (g < 0) return sorted;
    SetFocusCell(std::max(g, m_nFixedRowCount), focusCol);
    m_mapSelectedBefore.clear();
    DrawRowRange(nullptr, g, g, true, 0);
    const int distance = focus.row - GetTopleftNonFixedCell().row;
    ScrollToRow(g, (distance >= 1 && distance <= g - 1 ? distance : 0) + 1);
    m_cellFocus.row = g;
    m_cellPressed.row = g;
    return sorted;
}

bool CKtGridCtrl::SortTextItems(int col, bool order, int low, int high)
{
    if (col < 0 || col >= m_nColCount) return false;
    if (high == -1) high = m_nRowCount - 1;
    if (low >= high) return false;
    const std::string pivot = GetDisplayText((low + high) / 2, col);
    int i = low, j = high;
    while (i <= j) {
        if (order) {
            while (i < high && CompareCellText(GetDisplayText(i, col), pivot) > 0) ++i;
            while (j > low && CompareCellText(GetDisplayText(j, col), pivot) < 0) --j;
        } else {
            while (i < high && CompareCellText(GetDisplayText(i, col), pivot) < 0) ++i;
            while (j > low && CompareCellText(GetDisplayText(j, col), pivot) > 0) --j;
        }
        if (i <= j) {
            if (CompareCellText(GetDisplayText(i, col), GetDisplayText(j, col)) != 0) {
                // Only the rows' cells move, with their heights; cells keep data and states.
                std::swap(m_arRows[i], m_arRows[j]);
                std::swap(m_arRowHeight[i], m_arRowHeight[j]);
            }
            ++i;
            --j;
        }
    }
    if (low < j) SortTextItems(col, order, low, j);
    if (i < high) SortTextItems(col, order, i, high);
    return true;
}

// ---- the sort-key record -----------------------------------------------------------------

SortKeyValue* CKtGridCtrl::SortKeysSort(std::vector<StockUserInfo*>* list, int columnId, bool ascending)
{
    if (!list) return nullptr;
    GridSortKeys& k = m_SortKeys;
    const bool rebuild = columnId != k.columnId || static_cast<int>(list->size()) != k.count + k.leadingCount;
    const bool sort = rebuild || (ascending ? 1 : 0) != k.ascending;
    std::vector<TextKeyRecord> texts;
    if (rebuild) {
        k.list = list;
        k.columnId = columnId;
        if (IsFinanceColumn(columnId)) {
            if (!SortKeysPrepare()) return nullptr;
        } else if (columnId == kNameColumnId || columnId == kCodeColumnId) {
            k.leadingCount = k.grid ? k.grid->GetFixedRowCount() : 0;
            const int drop = std::min<int>(k.leadingCount, static_cast<int>(list->size()));
            list->erase(list->begin(), list->begin() + drop);
            k.count = static_cast<int>(list->size());
            if (k.count == 0) return nullptr;
            texts.resize(list->size());
            for (std::size_t i = 0; i < list->size(); ++i) {
                StockUserInfo* entry = (*list)[i];
                texts[i].entry = entry;
                if (!entry) continue;
                const std::string key = plat::toGbk(columnId == kNameColumnId ? entry->GetName() : entry->key.codeText());
                std::memcpy(texts[i].key, key.data(), std::min<std::size_t>(key.size(), kTextKeyBytes));
            }
        } else {
            // No keys for this column: the values of an earlier list must not refill this one.
            SortKeysClear();
        }
    }
    k.ascending = ascending ? 1 : 0;
    if (sort) {
        if (!texts.empty()) {
            SortTable(texts.data(), static_cast<int>(texts.size()), sizeof(TextKeyRecord),
                      offsetof(TextKeyRecord, key), kTextKeyBytes, ascending);
            list->assign(k.leadingCount, nullptr);
            for (const TextKeyRecord& r : texts) list->push_back(r.entry);
            k.count = 0;
        } else if (!k.buffer.empty()) {
            SortTable(k.buffer.data(), static_cast<int>(k.buffer.size()), sizeof(SortKeyValue),
                      offsetof(SortKeyValue, value), kSortKeyDouble, ascending);
            list->assign(k.leadingCount, nullptr);
            for (const SortKeyValue& v : k.buffer)
                if (v.entry) list->push_back(v.entry);
        }
    }
    return k.buffer.empty() || !texts.empty() ? nullptr : k.buffer.data();
}

bool CKtGridCtrl::SortKeysPrepare()
{
    GridSortKeys& k = m_SortKeys;
    if (!k.list || k.columnId == -1) return false;
    k.buffer.clear();
    k.leadingCount = k.grid ? k.grid->GetFixedRowCount() : 0;
    const int drop = std::min<int>(k.leadingCount, static_cast<int>(k.list->size()));
    k.list->erase(k.list->begin(), k.list->begin() + drop);
    k.count = static_cast<int>(k.list->size());
    if (k.count == 0) return false;
    k.buffer.resize(k.list->size());
    for (std::size_t i = 0; i < k.list->size(); ++i) {
        StockUserInfo* entry = (*k.list)[i];
        k.buffer[i].entry = entry;
        if (!entry) {
            k.buffer[i].value = kInvalidKeyValue;
            continue;
        }
        double value = 0.0;
        if (const HisFinanceData* found = FindFinanceData(&entry->key)) {
            const HisFinanceData copy = *found;
            value = GetFinanceFieldValue(&copy, k.columnId);
            if (value == kInvalidKeyValue) value = 0.0;
        }
        k.buffer[i].value = value;
    }
    return true;
}

double CKtGridCtrl::SortKeysGetValue(int index, const StockUserInfo* entry) const
{
    const GridSortKeys& k = m_SortKeys;
    if (index < 0 || index >= static_cast<int>(k.buffer.size())) return 0.0;
    if (entry && k.buffer[index].entry != entry) return 0.0;
    return k.buffer[index].value;
}

void CKtGridCtrl::SortKeysClear()
{
    m_SortKeys.buffer.clear();
    m_SortKeys.count = 0;
}

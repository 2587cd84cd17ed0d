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

bool IsUnsortableColumn(int id) { return id == 10073 || id == 10075 || id == 10076 || (id >= 10078 && id <= 10082); }

int Sign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

} // namespace

// ---- header clicks -----------------------------------------------------------------------

void CKtGridCtrl::OnFixedRowClick(const CCellID& cell, int direction)
{
    if (!IsValid(cell)) return;
    if (!TestFlags(kGridListMode)) {
        m_nMouseState = cell.col < m_nFixedColCount ? 1 : 2;
        selection.Extend(cell);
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
    m_SortKeys.Clear();
    InvalidateGrid();
    return true;
}

// ---- the row sort ------------------------------------------------------------------------

void CKtGridCtrl::ScrollToRow(int row, int above)
{
    if (row < m_nFixedRowCount || row > m_nRowCount || above >= row) return;
    int position = GetTotalFixedRowHeight();
    for (int r = m_nFixedRowCount; r <= row - above - 1; ++r) position += GetRowHeight(r);
    scrollBars.SetPosition(plat::SB_VERT, position);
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
    selection.Clear();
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
    selection.before.clear();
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

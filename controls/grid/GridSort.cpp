// The grid's row sort by displayed texts and the text comparison.
#include "controls/grid/GridSort.h"

#include "controls/grid/KtGridCtrl.h"
#include "controls/grid/TableColume.h"
#include "platform/base/NumberText.h"
#include "platform/base/Text.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::int32_t kSortNumeric = 0x20000;
constexpr std::int32_t kSortNumericAlt = 0x40000;
constexpr std::int32_t kSortAbsolute = 0x800000;

int Sign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

} // namespace

int GridSort::CompareCellText(const std::string& a, const std::string& b) const
{
    if (!(columnFlags & (kSortNumeric | kSortNumericAlt))) {
        // Byte-wise on the GBK forms, so Chinese texts keep their old order.
        return Sign(plat::toGbk(a).compare(plat::toGbk(b)));
    }
    double x = plat::strtodC(a.c_str(), nullptr);
    double y = plat::strtodC(b.c_str(), nullptr);
    if (columnFlags & kSortAbsolute) {
        x = std::fabs(x);
        y = std::fabs(y);
    }
    if (x == y) return 0;
    return x > y ? -1 : 1;
}

void GridSort::ScrollToRow(int row, int above)
{
    if (row < m_grid.m_nFixedRowCount || row > m_grid.m_nRowCount || above >= row) return;
    int position = m_grid.sizes.GetTotalFixedRowHeight();
    for (int r = m_grid.m_nFixedRowCount; r <= row - above - 1; ++r) position += m_grid.sizes.GetRowHeight(r);
    m_grid.scrollBars.SetPosition(plat::SB_VERT, position);
}

int GridSort::FindCellRow(const CGridCell* cell, int col) const
{
    if (col >= m_grid.m_nColCount) col = 0;
    for (int row = m_grid.m_nFixedRowCount; row < m_grid.m_nRowCount; ++row)
        if (m_grid.GetCell(row, col) == cell) return row;
    return -1;
}

bool GridSort::SortByColumn(int col, bool order, bool keepFocus)
{
    qzTableColume* column = m_grid.GetColumnRecord(col);
    if (!column || !m_grid.isVisible()) return false;
    columnFlags = static_cast<std::uint32_t>(column->GetStyle());
    if (columnFlags & kColumnNotSortable) return false;
    m_grid.selection.Clear();
    const CCellID focus = m_grid.m_cellFocus;
    const CGridCell* focusCell = m_grid.GetCell(focus.row, focus.col);
    const bool sorted = m_grid.SortTextItems(col, order, m_grid.m_nFixedRowCount, -1);
    const int focusCol = m_grid.mouse.pressedCell.col >= m_grid.m_nFixedColCount ? m_grid.mouse.pressedCell.col : m_grid.m_nFixedColCount;
    if (!m_grid.IsValid(focus) || !keepFocus || !sorted) {
        m_grid.SetFocusCell(std::max(focus.row, m_grid.m_nFixedRowCount), focusCol);
        m_grid.DrawRowRange(nullptr, focus.row, focus.row, true, 0);
        return sorted;
    }
    if (m_grid.pageTable.paged) return sorted;
    const int g = FindCellRow(focusCell, focus.col);
    if (g < 0) return sorted;
    m_grid.SetFocusCell(std::max(g, m_grid.m_nFixedRowCount), focusCol);
    m_grid.selection.before.clear();
    m_grid.DrawRowRange(nullptr, g, g, true, 0);
    const int distance = focus.row - m_grid.geometry.GetTopleftNonFixedCell().row;
    ScrollToRow(g, (distance >= 1 && distance <= g - 1 ? distance : 0) + 1);
    m_grid.m_cellFocus.row = g;
    m_grid.mouse.pressedCell.row = g;
    return sorted;
}

bool GridSort::IsColumnStale()
{
    if (column < 0) return false;
    qzTableColume* record = m_grid.GetColumn(column);
    return !record || record->columnId != keys.columnId;
}

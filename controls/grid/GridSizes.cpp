// Row heights and column widths of a grid.
#include "controls/grid/GridSizes.h"

#include "controls/grid/KtGridCtrl.h"
#include "controls/grid/TableColume.h"
#include "platform/paint/Dc.h"

#include <algorithm>
#include <cstdlib>

namespace {
// The first count sizes (fewer when the array is shorter).
int SumSizes(const std::vector<unsigned>& sizes, int count)
{
    int sum = 0;
    for (int i = 0; i < count && i < static_cast<int>(sizes.size()); ++i) sum += static_cast<int>(sizes[i]);
    return sum;
}
} // namespace


int GridSizes::GetRowHeight(int row) const
{
    if (row < 0 || row >= m_grid.m_nRowCount || row >= static_cast<int>(rowHeights.size())) return 0;
    return static_cast<int>(rowHeights[row]);
}

int GridSizes::GetColumnWidth(int col) const
{
    if (col < 0 || col >= m_grid.m_nColCount || col >= static_cast<int>(colWidths.size())) return -1;
    return static_cast<int>(colWidths[col]);
}

bool GridSizes::SetRowHeight(int row, int height)
{
    if (row < 0 || row >= m_grid.m_nRowCount || height <= 0) return false;
    rowHeights[row] = static_cast<unsigned>(height);
    return true;
}

bool GridSizes::SetRowHeights(int height, int first, int end)
{
    if (first == -1) first = 0;
    if (end == -1) end = m_grid.m_nRowCount;
    if (first < 0 || first >= end || end > m_grid.m_nRowCount) return false;
    for (int row = first; row < end; ++row) rowHeights[row] = static_cast<unsigned>(height);
    return true;
}

bool GridSizes::SetColWidth(int col, int width)
{
    if (col < 0 || col >= m_grid.m_nColCount || width < 0) return false;
    colWidths[col] = static_cast<unsigned>(width);
    m_grid.columnChars.Store(col, width);
    return true;
}

bool GridSizes::WidenColumnTo(int col, int width)
{
    if (col < 0 || col >= m_grid.m_nColCount || col >= static_cast<int>(colWidths.size())) return false;
    if (width <= GetColumnWidth(col)) return false;
    colWidths[col] = static_cast<unsigned>(width);
    return true;
}

int GridSizes::GetVirtualWidth() const { return SumSizes(colWidths, m_grid.m_nColCount); }
int GridSizes::GetVirtualHeight() const { return SumSizes(rowHeights, m_grid.m_nRowCount); }
int GridSizes::GetFixedColumnWidth() const { return SumSizes(colWidths, m_grid.m_nFixedColCount); }
int GridSizes::GetTotalFixedRowHeight() const { return SumSizes(rowHeights, m_grid.m_nFixedRowCount); }

int GridSizes::GetHeaderRowHeightNeeded(int row, plat::Dc* dc)
{
    if (!dc || row < 0 || row >= m_grid.m_nRowCount) return 0;
    plat::Font old;
    const plat::Font* font = m_grid.GetGridFont(0);
    if (font) old = dc->selectFont(*font);
    int needed = 0;
    for (int col = 0; col < m_grid.m_nColCount; ++col) {
        auto* column = reinterpret_cast<qzTableColume*>(m_grid.GetItemData(row, col));
        if (!column) continue;
        const int width = GetColumnWidth(col);
        plat::Rect rc{0, 0, width, GetRowHeight(row)};
        dc->drawText(GetColumnDisplayTitle(column), rc, plat::DT_CALCRECT | plat::DT_WORDBREAK);
        int height = rc.height();
        if (column->GetStyle() & kColumnTwoLineTitle) height = 2 * height + 4;
        needed = std::max(needed, height);
    }
    if (font) dc->selectFont(old);
    return needed + 4;
}

bool GridSizes::FitColumnToCells(int col, bool reset)
{
    if (col < 0 || col >= m_grid.m_nColCount) return false;
    plat::Dc dc;
    int width = 0;
    for (int row = 0; row < m_grid.m_nRowCount; ++row) width = std::max(width, m_grid.cellPainter.GetTextExtent(row, col, &dc).cx);
    colWidths[col] = static_cast<unsigned>(width);
    if (reset) m_grid.ResetScrollBars();
    return true;
}

bool GridSizes::FitRowToCells(int row, bool reset)
{
    if (row < 0 || row >= m_grid.m_nRowCount) return false;
    plat::Dc dc;
    int height = 0;
    for (int col = 0; col < m_grid.m_nColCount; ++col) height = std::max(height, m_grid.cellPainter.GetTextExtent(row, col, &dc).cy);
    rowHeights[row] = static_cast<unsigned>(height);
    if (reset) m_grid.ResetScrollBars();
    return true;
}

void GridSizes::StretchColumns()
{
    if (m_grid.m_nColCount <= 0) return;
    plat::Rect grid;
    m_grid.GetGridRect(&grid);
    const int spare = grid.width() - 2 - GetVirtualWidth();
    const int n = m_grid.m_nColCount;
    const int each = spare / n;  // toward zero
    const int rest = std::abs(spare) % n;
    for (int col = 0; col < n; ++col) {
        int width = GetColumnWidth(col) + each;
        if (col < rest) width += spare > 0 ? 1 : -1;
        colWidths[col] = static_cast<unsigned>(std::max(width, 0));
    }
    if (m_grid.TestFlags(kGridDrawing)) m_grid.InvalidateGrid();
}

int GridSizes::ColumnLeft(int col, int topLeftCol) const
{
    return gridpaint::PixelOfIndex(col, m_grid.m_nFixedColCount, topLeftCol, [this](int i) { return GetColumnWidth(i); });
}

int GridSizes::RowTop(int row, int topLeftRow) const
{
    return gridpaint::PixelOfIndex(row, m_grid.m_nFixedRowCount, topLeftRow, [this](int i) { return GetRowHeight(i); });
}

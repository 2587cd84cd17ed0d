// Mapping between cells and client pixels, the grid rectangle, invalidation and the scroll
// state the geometry reads.
#include "controls/grid/KtGridCtrl.h"
#include "controls/grid/GridCellGeometry.h"

#include "controls/grid/GridFlags.h"
#include "platform/controls/ControlConstants.h"
#include "platform/paint/Dc.h"
#include "controls/grid/TableColume.h"
#include "controls/ControlHost.h"

#include <algorithm>
#include <functional>

namespace {
// The host page's area stops this far above its bottom.
constexpr int kHostBottomReserve = 100;
} // namespace

// ---- validity ------------------------------------------------------------------------------

bool CKtGridCtrl::IsValidCell(int row, int col) const
{
    return row >= 0 && row < m_nRowCount && col >= 0 && col < m_nColCount;
}

// ---- scroll information --------------------------------------------------------------------

// ---- cells and pixels ----------------------------------------------------------------------

int gridpaint::IndexAtPixel(int pos, bool allowFixed, int fixedCount, int firstScrolled, int count,
                              const std::function<int(int)>& sizeOf)
{
    int fixedSize = 0;
    for (int i = 0; i < fixedCount; ++i) fixedSize += sizeOf(i);
    if (pos < 0 || (!allowFixed && pos < fixedSize)) return -1;
    const bool inFixed = pos < fixedSize;
    int sum = inFixed ? 0 : fixedSize;
    int i = inFixed ? 0 : firstScrolled;
    for (const int end = inFixed ? fixedCount : count; i < end; ++i) {
        sum += sizeOf(i);
        if (sum > pos) break;
    }
    return i;
}

int gridpaint::PixelOfIndex(int index, int fixedCount, int firstScrolled,
                              const std::function<int(int)>& sizeOf)
{
    int pos = 0;
    if (index < fixedCount) {
        for (int i = 0; i < index; ++i) pos += sizeOf(i);
        return pos;
    }
    for (int i = 0; i < fixedCount; ++i) pos += sizeOf(i);
    for (int i = firstScrolled; i < index; ++i) pos += sizeOf(i);
    return pos;
}

GridCellRange CKtGridCtrl::GetVisibleNonFixedCellRange(plat::Rect* rect) { return geometry.VisibleCellRange(rect, 0); }

// ---- the grid rectangle and invalidation ---------------------------------------------------

void CKtGridCtrl::GetGridRect(plat::Rect* rect)
{
    if (!rect) return;
    plat::Window* page = hostLink.paintInHost ? GetParentPage() : nullptr;
    if (page) {
        GetControlHost()->GetPageViewRect(page, rect);
        rect->bottom -= kHostBottomReserve;
    } else {
        *rect = exists() ? clientRect() : plat::Rect{};
    }
    if (displayOptions.columnSets > 1) rect->right /= displayOptions.columnSets;
}

std::unique_ptr<plat::ClientDc> CKtGridCtrl::GetGridDC()
{
    if (hostLink.paintInHost) {
        if (plat::Window* page = GetParentPage(); page && page->exists()) return page->getDc();
    }
    return exists() ? getDc() : nullptr;
}

bool CKtGridCtrl::InvalidateGrid()
{
    if (hostLink.paintInHost) {
        plat::Window* page = GetParentPage();
        if (!page) return false;
        page->invalidate(false);
        return true;
    }
    if (exists()) invalidate(false);
    return true;
}

bool CKtGridCtrl::InvalidateGridRect(const plat::Rect& rect, bool erase)
{
    if (hostLink.paintInHost) {
        plat::Window* page = GetParentPage();
        if (!page) return false;
        page->invalidateRect(rect, false);
        return true;
    }
    if (exists()) invalidateRect(rect, erase);
    return true;
}

bool CKtGridCtrl::UpdateGridRect()
{
    plat::Rect rect;
    GetGridRect(&rect);
    if (rect.isEmpty()) {
        plat::Window* outer = parent();
        for (int i = 0; i < 2 && outer; ++i) outer = outer->parent();
        if (outer) rect = outer->clientRect();
    }
    rect.top += geometry.GetHeaderHeight();
    if (rect.height() == pageTable.lastGridRect.height()) return false;
    pageTable.lastGridRect = rect;
    return true;
}

// ---- column widths in characters -----------------------------------------------------------

int gridpaint::MeasureZeroWidth(const plat::Font* font)
{
    plat::Dc dc;
    if (font) dc.selectFont(*font);
    return dc.getTextExtent("0").cx;
}

// ---- the cell geometry ---------------------------------------------------------------------

CCellID GridCellGeometry::GetTopleftNonFixedCell()
{
    const int hPos = m_grid.scrollBars.Position(plat::SB_HORZ);
    int col = m_grid.m_nFixedColCount;
    int right = 0;
    while (right < hPos && col < m_grid.m_nColCount - 1) right += m_grid.sizes.GetColumnWidth(col++);

    const int vPos = m_grid.scrollBars.Position(plat::SB_VERT);
    int row = m_grid.m_nFixedRowCount;
    const int height = m_grid.sizes.GetRowHeight(m_grid.m_nFixedRowCount);
    // Rows are taken as equally high.
    if (height > 0 && m_grid.m_nRowCount - m_grid.m_nFixedRowCount >= 2) row += (vPos + height - 1) / height;
    return CCellID(row, col);
}

CCellID GridCellGeometry::GetCellFromPt(int x, int y, bool allowFixed)
{
    int set = 0;
    if (m_grid.displayOptions.HasColumnSets()) {
        plat::Rect grid;
        m_grid.GetGridRect(&grid);
        const int setWidth = grid.width();
        if (setWidth > 0 && x >= setWidth) {
            set = std::min<int>(x / setWidth, m_grid.displayOptions.columnSets - 1);
            x -= set * setWidth;
        }
    }
    const CCellID topLeft = GetTopleftNonFixedCell();
    CCellID cell;

    const int col = gridpaint::IndexAtPixel(x, allowFixed, m_grid.m_nFixedColCount, topLeft.col, m_grid.m_nColCount,
                                 [this](int i) { return m_grid.sizes.GetColumnWidth(i); });
    cell.col = col >= m_grid.m_nColCount ? -1 : col;
    // Below the last row: the row count, an invalid id.
    cell.row = gridpaint::IndexAtPixel(y, allowFixed, m_grid.m_nFixedRowCount, topLeft.row, m_grid.m_nRowCount,
                            [this](int i) { return m_grid.sizes.GetRowHeight(i); });

    if (set > 0) {
        if (cell.row <= 0) return CCellID();
        cell.row += set * m_grid.pageTable.pageRows;
        cell.col = 1;
    }
    return cell;
}

bool GridCellGeometry::GetCellTopLeft(int row, int col, plat::Point* point)
{
    if (!point || !m_grid.IsValidCell(row, col)) return false;
    const CCellID topLeft = GetTopleftNonFixedCell();
    if ((row >= m_grid.m_nFixedRowCount && row < topLeft.row) || (col >= m_grid.m_nFixedColCount && col < topLeft.col))
        return false;
    *point = {m_grid.sizes.ColumnLeft(col, topLeft.col), m_grid.sizes.RowTop(row, topLeft.row)};
    return true;
}

bool GridCellGeometry::GetCellClientRect(int row, int col, plat::Rect* rect)
{
    if (!rect) return false;
    int shift = 0;
    if (m_grid.pageTable.pageRows > 0 && row > m_grid.pageTable.pageRows) {
        plat::Rect grid;
        m_grid.GetGridRect(&grid);
        const bool multiple = row % m_grid.pageTable.pageRows == 0;
        const int set = multiple ? (row - 1) / m_grid.pageTable.pageRows : row / m_grid.pageTable.pageRows;
        row = multiple ? m_grid.pageTable.pageRows : row % m_grid.pageTable.pageRows;
        shift = grid.width() * set;
    }
    plat::Point topLeft;
    if (!GetCellTopLeft(row, col, &topLeft)) return false;
    rect->left = topLeft.x + shift;
    rect->top = topLeft.y;
    rect->right = rect->left + m_grid.sizes.GetColumnWidth(col) - 1;
    rect->bottom = rect->top + m_grid.sizes.GetRowHeight(row) - 1;
    return true;
}

bool GridCellGeometry::IsCellShown(int row, int col)
{
    if (!m_grid.IsValidCell(row, col)) return false;
    const CCellID topLeft = GetTopleftNonFixedCell();
    if ((row >= m_grid.m_nFixedRowCount && row < topLeft.row) || (col >= m_grid.m_nFixedColCount && col < topLeft.col))
        return false;
    plat::Rect grid;
    m_grid.GetGridRect(&grid);
    if (m_grid.sizes.ColumnLeft(col, topLeft.col) >= grid.right) return false;
    if (row < m_grid.m_nFixedRowCount) return m_grid.sizes.RowTop(row, topLeft.row) < grid.bottom;
    int needed = m_grid.sizes.GetTotalFixedRowHeight() + (row - topLeft.row + 1) * m_grid.sizes.GetRowHeight(topLeft.row);
    if (m_grid.displayOptions.HasColumnSets()) needed = m_grid.sizes.GetTotalFixedRowHeight() + (needed - m_grid.sizes.GetTotalFixedRowHeight()) / m_grid.displayOptions.columnSets;
    return grid.bottom >= needed;
}

bool GridCellGeometry::IsValidRange(const GridCellRange& r) const
{
    return r.minRow >= 0 && r.minCol >= 0 && r.maxRow >= 0 && r.maxCol >= 0 && r.maxRow < m_grid.m_nRowCount &&
           r.maxCol < m_grid.m_nColCount && r.minRow <= r.maxRow && r.minCol <= r.maxCol;
}

int GridCellGeometry::GetHeaderHeight()
{
    const int height = m_grid.sizes.GetTotalFixedRowHeight();
    return height != 0 ? height : m_grid.sizes.titleRowHeight;
}

void GridCellGeometry::InvalidateCell(const CCellID& cell)
{
    if (!m_grid.CanDraw() || !IsCellShown(cell.row, cell.col)) return;
    plat::Rect rc;
    if (!GetCellClientRect(cell.row, cell.col, &rc)) return;
    rc.right += 1;
    rc.bottom += 1;
    m_grid.InvalidateGridRect(rc, true);
}

GridCellRange GridCellGeometry::VisibleCellRange(plat::Rect* rect, int tolerance)
{
    plat::Rect grid;
    m_grid.GetGridRect(&grid);
    const CCellID topLeft = GetTopleftNonFixedCell();
    const int height = m_grid.sizes.GetRowHeight(topLeft.row);
    int lastRow = topLeft.row;
    if (height > 0) lastRow += (grid.bottom - m_grid.sizes.GetTotalFixedRowHeight() - height + tolerance) / height;
    lastRow = std::min(lastRow, m_grid.m_nRowCount - 1);

    int right = m_grid.sizes.GetFixedColumnWidth();
    int lastCol = topLeft.col;
    for (; lastCol < m_grid.m_nColCount; ++lastCol) {
        right += m_grid.sizes.GetColumnWidth(lastCol);
        if (right >= grid.right) break;
    }
    lastCol = std::min(lastCol, m_grid.m_nColCount - 1);
    if (rect) *rect = {0, 0, std::min(right, grid.right), grid.bottom};
    return GridCellRange(topLeft.row, topLeft.col, lastRow, lastCol);
}

// A grid's selected cells.
#include "controls/grid/GridSelection.h"

#include "controls/grid/GridCell.h"
#include "controls/grid/GridFlags.h"
#include "controls/grid/KtGridCtrl.h"

#include <algorithm>
#include <memory>

void GridSelection::Range(int minRow, int minCol, int maxRow, int maxCol, bool redrawNow)
{
    CKtGridCtrl& g = m_grid;
    if (!g.TestFlags(kGridSelection)) return;
    std::unique_ptr<plat::ClientDc> dc = redrawNow ? g.GetGridDC() : nullptr;
    auto show = [&](int row, int col) {
        if (dc)
            g.RedrawCell(row, col, &dc->dc());
        else
            g.geometry.InvalidateCell(CCellID(row, col));
    };
    const GridCellRange range(minRow, minCol, maxRow, maxCol);
    const bool valid = minRow >= 0 && minCol >= 0 && maxRow >= 0 && maxCol >= 0 && maxRow < g.m_nRowCount &&
                       maxCol < g.m_nColCount && minRow <= maxRow && minCol <= maxCol;
    for (auto it = cells.begin(); it != cells.end();) {
        const CCellID cell = it->second;
        CGridCell* c = g.IsValid(cell) ? g.GetCell(cell.row, cell.col) : nullptr;
        if (c) c->state &= ~kCellSelected;
        if (!(valid && range.Contains(cell.row, cell.col))) {
            if (c) show(cell.row, cell.col);
            // The map follows the bits, so the copy and cut commands see what is selected.
            it = cells.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& [key, cell] : before) {
        if (CGridCell* c = g.IsValid(cell) ? g.GetCell(cell.row, cell.col) : nullptr) {
            c->state |= kCellSelected;
            cells[key] = cell;
            show(cell.row, cell.col);
        }
    }
    if (valid) {
        for (int row = minRow; row <= maxRow; ++row)
            for (int col = minCol; col <= maxCol; ++col) {
                CGridCell* c = g.GetCell(row, col);
                if (!c) continue;
                cells[{row, col}] = CCellID(row, col);
                if (c->state & kCellSelected) continue;
                c->state |= kCellSelected;
                show(row, col);
            }
    }
}

void GridSelection::All()
{
    CKtGridCtrl& g = m_grid;
    if (!g.TestFlags(kGridSelection)) return;
    Range(g.m_nFixedRowCount, g.m_nFixedColCount, g.m_nRowCount - 1, g.m_nColCount - 1, true);
}

void GridSelection::ColumnSpan(const CCellID& cell)
{
    CKtGridCtrl& g = m_grid;
    if (!g.TestFlags(kGridSelection) || !g.IsValid(cell) || cell.col < g.m_nFixedColCount) return;
    const CCellID& anchor = g.mouse.anchorCell;
    Range(g.m_nFixedRowCount, std::min(anchor.col, cell.col), g.m_nRowCount - 1, std::max(anchor.col, cell.col),
          true);
}

void GridSelection::RowSpan(const CCellID& cell)
{
    CKtGridCtrl& g = m_grid;
    if (!g.TestFlags(kGridSelection) || !g.IsValid(cell) || cell.row < g.m_nFixedRowCount) return;
    const CCellID& anchor = g.mouse.anchorCell;
    Range(std::min(anchor.row, cell.row), g.m_nFixedColCount, std::max(anchor.row, cell.row), g.m_nColCount - 1,
          true);
}

void GridSelection::CellSpan(const CCellID& cell)
{
    CKtGridCtrl& g = m_grid;
    if (!g.TestFlags(kGridSelection) || !g.IsValid(cell) || cell.row < g.m_nFixedRowCount ||
        cell.col < g.m_nFixedColCount)
        return;
    const CCellID& anchor = g.mouse.anchorCell;
    Range(std::min(anchor.row, cell.row), std::min(anchor.col, cell.col), std::max(anchor.row, cell.row),
          std::max(anchor.col, cell.col), true);
}

void GridSelection::Extend(const CCellID& cell)
{
    switch (m_grid.mouse.state) {
    case kMouseSelectAll: All(); break;
    case kMouseSelectCols: ColumnSpan(cell); break;
    case kMouseSelectRows: RowSpan(cell); break;
    case kMouseSelectCells: CellSpan(cell); break;
    default: break;
    }
}

GridCellRange GridSelection::Bounds() const
{
    GridCellRange bounds(m_grid.m_nRowCount, m_grid.m_nColCount, -1, -1);
    for (const auto& [key, cell] : cells) {
        if (!m_grid.IsValid(cell)) continue;
        bounds.minRow = std::min(bounds.minRow, cell.row);
        bounds.minCol = std::min(bounds.minCol, cell.col);
        bounds.maxRow = std::max(bounds.maxRow, cell.row);
        bounds.maxCol = std::max(bounds.maxCol, cell.col);
    }
    return bounds;
}

void GridSelection::Clear()
{
    for (auto& [key, cell] : cells)
        if (CGridCell* c = m_grid.GetCell(key.first, key.second)) c->state &= ~kCellSelected;
    cells.clear();
    before.clear();
}

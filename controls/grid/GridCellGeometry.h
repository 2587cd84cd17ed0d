// Where a grid's cells are in its window's client pixels: the first scrolled cell, the cell at a
// point, a cell's corner and rectangle, whether it is shown, the range shown, the header height,
// and invalidating one cell.
#pragma once

#include "controls/grid/CellID.h"
#include "platform/paint/Geometry.h"

class CKtGridCtrl;

class GridCellGeometry {
public:
    explicit GridCellGeometry(CKtGridCtrl& grid) : m_grid(grid) {}
    GridCellGeometry(const GridCellGeometry&) = delete;
    GridCellGeometry& operator=(const GridCellGeometry&) = delete;

    // The first body cell the scroll position shows.
    CCellID GetTopleftNonFixedCell();
    // In column-set mode a point in a later set gives the row that set shows there.
    CCellID GetCellFromPt(int x, int y, bool allowFixed = true);
    bool GetCellTopLeft(int row, int col, plat::Point* point);
    bool GetCellClientRect(int row, int col, plat::Rect* rect);
    bool IsCellShown(int row, int col);
    bool IsValidRange(const GridCellRange& range) const;
    int GetHeaderHeight();
    void InvalidateCell(const CCellID& cell);
    // The visible range with rows counted as shown while at most `tolerance` pixels of them
    // are cut off (0: only whole rows).
    GridCellRange VisibleCellRange(plat::Rect* rect, int tolerance);

private:
    CKtGridCtrl& m_grid;
};

// A grid's selected cells: the cells selected now (their state bits and the map kept alike) and
// the ones selected before a Ctrl-click added more, and the spans a mouse drag selects.
#pragma once

#include <map>
#include <utility>

#include "controls/grid/CellID.h"

class CKtGridCtrl;

class GridSelection {
public:
    explicit GridSelection(CKtGridCtrl& grid) : m_grid(grid) {}
    GridSelection(const GridSelection&) = delete;
    GridSelection& operator=(const GridSelection&) = delete;

    // Selects the range (with the cells selected before) and drops the rest; the changed cells
    // are drawn now or invalidated. An invalid range leaves only the cells selected before.
    void Range(int minRow, int minCol, int maxRow, int maxCol, bool redrawNow);
    // Every body cell.
    void All();
    // From the anchor cell to the cell: whole columns, whole rows or the cells between.
    void ColumnSpan(const CCellID& cell);
    void RowSpan(const CCellID& cell);
    void CellSpan(const CCellID& cell);
    // The span the mouse state selects, to the cell.
    void Extend(const CCellID& cell);
    // The smallest range holding every selected cell (empty: rows and columns past the grid).
    GridCellRange Bounds() const;
    // Nothing selected, before or now.
    void Clear();

    // Both maps are keyed by the (row, column) pair: rows may pass 65535.
    std::map<std::pair<int, int>, CCellID> cells;
    std::map<std::pair<int, int>, CCellID> before;

private:
    CKtGridCtrl& m_grid;
};

// A grid's sort: the column sorted and its direction, the row sort by the cells' displayed texts
// with the focus row kept in view, the text comparison by the column's flags, and the key record
// with which derived grids sort their lists.
#pragma once

#include <cstdint>
#include <string>

#include "controls/grid/GridSortKeys.h"

class CKtGridCtrl;
class CGridCell;

class GridSort {
public:
    explicit GridSort(CKtGridCtrl& grid) : m_grid(grid) { keys.grid = &grid; }
    GridSort(const GridSort&) = delete;
    GridSort& operator=(const GridSort&) = delete;

    // Sorts the body rows by a column's texts (the grid's row sort), the focus kept on its cell
    // and scrolled to where it was when asked; false when the column does not sort.
    bool SortByColumn(int col, bool order, bool keepFocus);
    // Negative when a sorts before b: numbers (largest first, by size when the column asks) for
    // numeric columns, else the texts' GBK bytes.
    int CompareCellText(const std::string& a, const std::string& b) const;
    // A sort column whose keys were taken for another column.
    bool IsColumnStale();
    // Scrolls so that the row shows with `above` rows over it.
    void ScrollToRow(int row, int above);
    // The body row holding the cell in a column, -1 when none.
    int FindCellRow(const CGridCell* cell, int col) const;

    std::int16_t column = -1;
    bool ascending = false;
    // Header clicks on one column in a row (a third returns to the server's order).
    std::int16_t clickCount = 0;
    // The style of the column of the last sort.
    std::uint32_t columnFlags = 0;
    GridSortKeys keys;

private:
    CKtGridCtrl& m_grid;
};

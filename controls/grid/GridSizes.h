// A grid's row heights and column widths, the standard sizes new rows and columns take, and the
// sums, fits and pixel offsets built on them.
#pragma once

#include <vector>

class CKtGridCtrl;
namespace plat {
class Dc;
}

class GridSizes {
public:
    explicit GridSizes(CKtGridCtrl& grid) : m_grid(grid) {}
    GridSizes(const GridSizes&) = delete;
    GridSizes& operator=(const GridSizes&) = delete;

    // 0 for a row outside the grid, -1 for a column outside it.
    int GetRowHeight(int row) const;
    int GetColumnWidth(int col) const;
    bool SetRowHeight(int row, int height);
    // The rows from first to before end (-1: the first and the end of the grid).
    bool SetRowHeights(int height, int first = -1, int end = -1);
    bool SetColWidth(int col, int width);
    // Widens a column to fit what it shows now; the column's stored character count (the
    // user's width, shared by every table of the layout) stays as it was. False when unchanged.
    bool WidenColumnTo(int col, int width);
    int GetVirtualWidth() const;
    int GetVirtualHeight() const;
    int GetFixedColumnWidth() const;
    int GetTotalFixedRowHeight() const;
    int GetHeaderRowHeightNeeded(int row, plat::Dc* dc);
    bool FitColumnToCells(int col, bool reset = true);
    bool FitRowToCells(int row, bool reset = true);
    // The spare width of the grid rectangle shared out over the columns.
    void StretchColumns();
    // The left edge of a column and the top of a row with the body scrolled to the given first
    // column or row.
    int ColumnLeft(int col, int topLeftCol) const;
    int RowTop(int row, int topLeftRow) const;

    std::vector<unsigned> rowHeights;
    std::vector<unsigned> colWidths;
    int titleRowHeight = 0;
    int stdColWidth = 0;
    int stdRowHeight = 0;

private:
    CKtGridCtrl& m_grid;
};

// A grid cell id and a range of cells.
#pragma once

struct CCellID {
    int row = -1;
    int col = -1;

    CCellID() = default;
    CCellID(int r, int c) : row(r), col(c) {}
    bool IsValid() const { return row >= 0 && col >= 0; }
    friend bool operator==(const CCellID&, const CCellID&) = default;
};

// -1 everywhere: empty.
struct GridCellRange {
    int minRow = -1;
    int minCol = -1;
    int maxRow = -1;
    int maxCol = -1;

    GridCellRange() = default;
    GridCellRange(int r0, int c0, int r1, int c1) : minRow(r0), minCol(c0), maxRow(r1), maxCol(c1) {}
    bool IsEmpty() const { return minRow == -1 && minCol == -1 && maxRow == -1 && maxCol == -1; }
    bool Contains(int r, int c) const { return r >= minRow && r <= maxRow && c >= minCol && c <= maxCol; }
    friend bool operator==(const GridCellRange&, const GridCellRange&) = default;
};

// A grid row: one owned cell a column.
#pragma once

#include <memory>
#include <vector>

#include "controls/grid/GridCell.h"

class GRID_ROW {
public:
    GRID_ROW() = default;
    // n new empty cells.
    explicit GRID_ROW(int n);
    ~GRID_ROW();  // deletes the cells last to first
    GRID_ROW(const GRID_ROW&) = delete;
    GRID_ROW& operator=(const GRID_ROW&) = delete;

    int GetSize() const { return static_cast<int>(m_cells.size()); }
    CGridCell* GetAt(int i) const;
    // Stores a cell, handing back the one it replaces (null outside).
    std::unique_ptr<CGridCell> SetAt(int i, std::unique_ptr<CGridCell> cell);
    std::unique_ptr<CGridCell> TakeAt(int i);
    void InsertAt(int i, std::unique_ptr<CGridCell> cell);
    void Add(std::unique_ptr<CGridCell> cell) { m_cells.push_back(std::move(cell)); }
    void RemoveAt(int i);
    // Cells beyond n are deleted (last to first); new places are empty until set.
    void SetSize(int n);
    void RemoveAll();

private:
    std::vector<std::unique_ptr<CGridCell>> m_cells;
};

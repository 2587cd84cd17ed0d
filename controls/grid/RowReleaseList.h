// Rows cut off by shrinking a grid, kept until they are deleted in one batch.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "controls/grid/GridRow.h"

class RowReleaseList {
public:
    RowReleaseList() = default;
    ~RowReleaseList() { ReleaseRows(); }
    RowReleaseList(const RowReleaseList&) = delete;
    RowReleaseList& operator=(const RowReleaseList&) = delete;

    // Deletes what it still held, then takes the rows first..end-1 of the array.
    void Hold(std::vector<std::unique_ptr<GRID_ROW>>& rows, int first, int end);
    // Deletes the held rows (each with its cells).
    void ReleaseRows();
    int GetCount() const { return static_cast<int>(m_rows.size()); }

    // The grid's timer that releases the held rows, 0 while none runs.
    std::uint32_t timer = 0;

private:
    std::vector<std::unique_ptr<GRID_ROW>> m_rows;
};

#include "controls/grid/RowReleaseList.h"

void RowReleaseList::Hold(std::vector<std::unique_ptr<GRID_ROW>>& rows, int first, int end)
{
    ReleaseRows();
    const int size = static_cast<int>(rows.size());
    if (first < 0) first = 0;
    if (end > size) end = size;
    for (int i = first; i < end; ++i) m_rows.push_back(std::move(rows[i]));
}

void RowReleaseList::ReleaseRows()
{
    while (!m_rows.empty()) m_rows.pop_back();
}

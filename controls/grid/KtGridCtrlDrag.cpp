// Moving a column: the copy put in its new place, the sort column kept, the old one deleted.
#include "controls/grid/KtGridCtrl.h"

bool CKtGridCtrl::MoveColumn(int from, int to, int extra)
{
    if (from < m_nFixedColCount || from >= m_nColCount || to < m_nFixedColCount || to > m_nColCount) return false;
    // The copy goes in front of `to`; past the last column it is appended.
    const int inserted = CopyColumn(from, to == m_nColCount ? -1 : to);
    if (inserted < 0) return true;
    // The sort index keeps naming the sorted column.
    if (sorting.column >= 0) {
        int sort = sorting.column;
        if (sort == from)
            sort = from < to ? to - 1 : to;
        else if (from < to && sort > from && sort < to)
            --sort;
        else if (to <= from && sort >= to && sort < from)
            ++sort;
        sorting.column = static_cast<std::int16_t>(sort);
    }
    DeleteColumn(inserted <= from ? from + 1 : from);
    ResetScrollBars();
    InvalidateGrid();
    return true;
}

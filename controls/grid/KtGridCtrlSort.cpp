// Sorting the grid: header clicks, which columns sort, clearing the sort and the row swaps.
#include "controls/grid/KtGridCtrl.h"

#include "common/RecordSort.h"
#include "common/instruments/FinanceData.h"
#include "common/instruments/StockUserInfo.h"
#include "platform/base/NumberText.h"
#include "platform/base/Text.h"
#include "platform/paint/Cursor.h"
#include "platform/ui/Input.h"
#include "controls/grid/TableColume.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace {

bool IsUnsortableColumn(int id) { return id == 10073 || id == 10075 || id == 10076 || (id >= 10078 && id <= 10082); }

} // namespace

// ---- header clicks -----------------------------------------------------------------------

void CKtGridCtrl::OnFixedRowClick(const CCellID& cell, int direction)
{
    if (!IsValid(cell)) return;
    if (!TestFlags(kGridListMode)) {
        mouse.state = cell.col < m_nFixedColCount ? 1 : 2;
        selection.Extend(cell);
        return;
    }
    if (!TestFlags(kGridHeaderSort)) return;
    const plat::Cursor before = plat::getCursor();
    plat::setCursor(plat::Cursor::standard(plat::IDC_WAIT));
    if (direction == 0 || direction == 1) {
        sorting.ascending = direction == 1;
    } else if (cell.col == sorting.column) {
        sorting.ascending = !sorting.ascending;
    } else {
        sorting.column = static_cast<std::int16_t>(cell.col);
        sorting.ascending = true;
    }
    sorting.SortByColumn(sorting.column, sorting.ascending, true);
    RenumberRows();
    InvalidateGrid();
    plat::setCursor(before);
}

bool CKtGridCtrl::IsColumnSortable(int row, int col)
{
    qzTableColume* column = GetColumn(col);
    return !column || !IsUnsortableColumn(column->columnId);
}

bool CKtGridCtrl::ClearSortColumn()
{
    if (sorting.column < 0) return false;
    sorting.column = -1;
    sorting.keys.Clear();
    InvalidateGrid();
    return true;
}

// ---- the row sort ------------------------------------------------------------------------

bool CKtGridCtrl::SortTextItems(int col, bool order, int low, int high)
{
    if (col < 0 || col >= m_nColCount) return false;
    if (high == -1) high = m_nRowCount - 1;
    if (low >= high) return false;
    const std::string pivot = GetDisplayText((low + high) / 2, col);
    int i = low, j = high;
    while (i <= j) {
        if (order) {
            while (i < high && sorting.CompareCellText(GetDisplayText(i, col), pivot) > 0) ++i;
            while (j > low && sorting.CompareCellText(GetDisplayText(j, col), pivot) < 0) --j;
        } else {
            while (i < high && sorting.CompareCellText(GetDisplayText(i, col), pivot) < 0) ++i;
            while (j > low && sorting.CompareCellText(GetDisplayText(j, col), pivot) > 0) --j;
        }
        if (i <= j) {
            if (sorting.CompareCellText(GetDisplayText(i, col), GetDisplayText(j, col)) != 0) {
                // Only the rows' cells move, with their heights; cells keep data and states.
                std::swap(m_arRows[i], m_arRows[j]);
                std::swap(sizes.rowHeights[i], sizes.rowHeights[j]);
            }
            ++i;
            --j;
        }
    }
    if (low < j) SortTextItems(col, order, low, j);
    if (i < high) SortTextItems(col, order, i, high);
    return true;
}

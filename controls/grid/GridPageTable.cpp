// A paged grid's page table.
#include "controls/grid/GridPageTable.h"

#include "controls/grid/KtGridCtrl.h"

#include <algorithm>
#include <memory>

namespace {

// A default row height of 0 or less is taken as this.
constexpr int kFallbackRowHeight = 10;

} // namespace

int GridPageTable::Count(int n, int* rowsPerSet)
{
    if (rowsPerSet) *rowsPerSet = 0;
    if (n <= 0) return 0;
    m_grid.UpdateGridRect();
    if (m_grid.m_rcLastGrid.isEmpty()) return 0;
    if (m_grid.m_nStdRowHeight <= 0) m_grid.m_nStdRowHeight = kFallbackRowHeight;
    const int rows = m_grid.m_rcLastGrid.height() / m_grid.m_nStdRowHeight;
    if (rowsPerSet) *rowsPerSet = rows;
    int pages = 0;
    int onPage = 0;
    for (int j = m_grid.m_nFixedRowCount; j < n; ++j) {
        ++onPage;
        if (onPage == rows || j == n - 1) {
            ++pages;
            onPage = 0;
        }
    }
    return std::max(1, pages);
}

void GridPageTable::SetCount(int n)
{
    n = std::max(0, n);
    auto& pages = m_grid.m_arPages;
    while (static_cast<int>(pages.size()) > n) pages.pop_back();
    while (static_cast<int>(pages.size()) < n) pages.push_back(std::make_unique<PAGEINFO>());
}

bool GridPageTable::AddRows(int n)
{
    if (m_grid.m_arPages.empty()) {
        auto page = std::make_unique<PAGEINFO>();
        page->first = page->last = m_grid.m_nFixedRowCount;
        m_grid.m_arPages.push_back(std::move(page));
        ++m_grid.m_nPageCount;
    }
    PAGEINFO& last = *m_grid.m_arPages.back();
    const int q = m_grid.m_nPageRows * std::max<int>(1, m_grid.m_nColSets);
    if (last.last + n - last.first < q) {
        last.last += n;
        return false;
    }
    last.last = last.first + q - 1;
    auto next = std::make_unique<PAGEINFO>();
    next->first = next->last = last.last + 1;
    const int firstRow = next->first;
    m_grid.m_arPages.push_back(std::move(next));
    const int before = m_grid.m_nPageCount++;
    // The last page was being shown: the new one is.
    if (before == m_grid.m_nCurPage + 1) m_grid.ShowPage(firstRow, true);
    return true;
}

void GridPageTable::SetCurrentForRow(int row)
{
    for (int i = static_cast<int>(m_grid.m_arPages.size()) - 1; i >= 0; --i) {
        const PAGEINFO& page = *m_grid.m_arPages[i];
        if (row >= page.first && row <= page.last) {
            m_grid.m_nCurPage = i;
            return;
        }
    }
}

void GridPageTable::Free() { m_grid.m_arPages.clear(); }

int GridPageTable::Height() const
{
    return m_grid.m_nPageCount * m_grid.m_nPageRows * m_grid.m_nStdRowHeight * m_grid.m_nColSets;
}

bool GridPageTable::FitColumnSets(int setPages)
{
    if (m_grid.m_nWantedColSets <= 1) return false;
    plat::Rect grid;
    m_grid.GetGridRect(&grid);
    const int whole = grid.width() * std::max<int>(1, m_grid.m_nColSets);
    const int columns = m_grid.GetVirtualWidth();
    int sets = m_grid.m_nWantedColSets;
    // Sets side by side each show all the columns: no more than the window holds whole.
    if (columns > 0) sets = std::min(sets, std::max(1, whole / columns));
    // Rows that one set holds leave the others empty, a title over nothing.
    sets = std::min(sets, std::max(1, setPages));
    if (sets == m_grid.m_nColSets) return false;
    m_grid.m_nColSets = static_cast<std::int16_t>(sets);
    return true;
}

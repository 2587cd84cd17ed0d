// A paged grid's page table.
#include "controls/grid/GridPageTable.h"

#include "controls/ControlHost.h"
#include "controls/grid/KtGridCtrl.h"
#include "data/comm/CommDataManager.h"
#include "platform/paint/Dc.h"
#include "platform/ui/Input.h"
#include "platform/controls/ControlConstants.h"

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
    if (before == m_grid.m_nCurPage + 1) Show(firstRow, true);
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

PAGEINFO* GridPageTable::At(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_grid.m_arPages.size())) return nullptr;
    return m_grid.m_arPages[index].get();
}

PAGEINFO* GridPageTable::Current() const
{
    if (m_grid.m_nCurPage < 0 || m_grid.m_nCurPage >= m_grid.m_nPageCount) return nullptr;
    return At(m_grid.m_nCurPage);
}

int GridPageTable::TopDataRow() const
{
    const PAGEINFO* page = Current();
    return (page ? page->first : -1) + m_grid.m_cellFocus.row - m_grid.m_nFixedRowCount;
}

void GridPageTable::Show(int row, bool setPage)
{
    if (m_grid.m_nLocateRow != -1 && row == -1) {
        row = m_grid.m_nLocateRow;
        m_grid.m_nLocateRow = -1;
    }
    if (setPage) {
        if (row == -1)
            m_grid.m_nCurPage = 0;
        else
            SetCurrentForRow(row);
    }
    PAGEINFO* page = Current();
    if (!page || page->last < page->first) return;
    if (row != -1) {
        m_grid.m_cellFocus = CCellID(row - page->first + 1, m_grid.m_nFixedColCount);
        if (setPage) m_grid.scrollBars.SetPosition(plat::SB_VERT, (page->first - 1) * m_grid.m_nStdRowHeight);
    }
    m_grid.SetDataRange(page);
}

void GridPageTable::RelayoutAndShow(bool keep)
{
    if (!keep && m_grid.m_nPageCount > 1) m_grid.LayoutPages(m_grid.m_nDataRowCount, TopDataRow(), 0);
    Show(-1, false);
}

void GridPageTable::ShowAt(int firstRow, bool zoom)
{
    int position = (firstRow - 1) * m_grid.m_nStdRowHeight;
    if (zoom && m_grid.scrollBars.thumbZoomOn && m_grid.scrollBars.thumbZoom > 0.0f)
        position = static_cast<int>(position / m_grid.scrollBars.thumbZoom);
    m_grid.scrollBars.SetPosition(plat::SB_VERT, std::max(0, position));
    m_grid.SetDataRange(Current());
    m_grid.OnRefreshDisplay(0, 0);
}

void GridPageTable::RelayoutOnSize()
{
    // Only the current child frame's grids lay out, and only when their height changed.
    plat::Window* frame = m_grid.GetParentChildFrame();
    if (!frame || frame != GetControlHost()->CurrentChildFrame()) return;
    plat::Window* page = m_grid.GetParentPage();
    if (!m_grid.m_arPages.empty() && page && GetControlHost()->PageKeepsGridPages(page)) return;
    if (!m_grid.UpdateGridRect()) return;
    m_grid.LayoutPages(m_grid.m_nDataRowCount, TopDataRow(), 0);
    if (GetCommDataManager().GetConnection(kStockServerKind)) m_grid.OnRefreshDisplay(0, 0);
}

void GridPageTable::Locate(const StockUserInfo* code)
{
    const int k = m_grid.m_nPageRows > 1 ? (m_grid.m_nDataRowCount - 1) / (m_grid.m_nPageRows - 1) : 0;
    const int attempts = k < 1 ? 1 : k + 1;
    int row = -1;
    bool found = false;
    const plat::WindowId self = m_grid.id();
    for (int i = 0; i < attempts && !found; ++i) {
        row = -1;
        found = m_grid.FindRowByCode(code, &row) != nullptr && row >= 0;
        if (!found && k >= 1) {
            m_grid.send(plat::WM_KEYDOWN, plat::VK_NEXT, 0);
            if (self != 0 && !plat::isWindow(self)) return;
        }
    }
    if (!found) return;
    const int old = m_grid.m_cellFocus.row;
    m_grid.m_cellFocus.row = row;
    auto dc = m_grid.GetGridDC();
    plat::Dc* target = dc ? &dc->dc() : nullptr;
    if (old != row) m_grid.DrawRowRange(target, old, old, false, 0);
    m_grid.DrawRowRange(target, row, row, true, 0);
}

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
// Layout: divide and set the bars only.
constexpr std::uint32_t kLayoutNoShow = 0x1000000;

} // namespace

int GridPageTable::Count(int n, int* rowsPerSet)
{
    if (rowsPerSet) *rowsPerSet = 0;
    if (n <= 0) return 0;
    m_grid.UpdateGridRect();
    if (lastGridRect.isEmpty()) return 0;
    if (m_grid.sizes.stdRowHeight <= 0) m_grid.sizes.stdRowHeight = kFallbackRowHeight;
    const int rows = lastGridRect.height() / m_grid.sizes.stdRowHeight;
    if (rowsPerSet) *rowsPerSet = rows;
    int total = 0;
    int onPage = 0;
    for (int j = m_grid.m_nFixedRowCount; j < n; ++j) {
        ++onPage;
        if (onPage == rows || j == n - 1) {
            ++total;
            onPage = 0;
        }
    }
    return std::max(1, total);
}

void GridPageTable::SetCount(int n)
{
    n = std::max(0, n);
    while (static_cast<int>(pages.size()) > n) pages.pop_back();
    while (static_cast<int>(pages.size()) < n) pages.push_back(std::make_unique<PAGEINFO>());
}

bool GridPageTable::AddRows(int n)
{
    if (pages.empty()) {
        auto page = std::make_unique<PAGEINFO>();
        page->first = page->last = m_grid.m_nFixedRowCount;
        pages.push_back(std::move(page));
        ++pageCount;
    }
    PAGEINFO& last = *pages.back();
    const int q = pageRows * std::max<int>(1, m_grid.displayOptions.columnSets);
    if (last.last + n - last.first < q) {
        last.last += n;
        return false;
    }
    last.last = last.first + q - 1;
    auto next = std::make_unique<PAGEINFO>();
    next->first = next->last = last.last + 1;
    const int firstRow = next->first;
    pages.push_back(std::move(next));
    const int before = pageCount++;
    // The last page was being shown: the new one is.
    if (before == currentIndex + 1) Show(firstRow, true);
    return true;
}

void GridPageTable::SetCurrentForRow(int row)
{
    for (int i = static_cast<int>(pages.size()) - 1; i >= 0; --i) {
        const PAGEINFO& page = *pages[i];
        if (row >= page.first && row <= page.last) {
            currentIndex = i;
            return;
        }
    }
}

void GridPageTable::Free() { pages.clear(); }

int GridPageTable::Height() const
{
    return pageCount * pageRows * m_grid.sizes.stdRowHeight * m_grid.displayOptions.columnSets;
}

bool GridPageTable::FitColumnSets(int setPages)
{
    if (m_grid.displayOptions.wantedColumnSets <= 1) return false;
    plat::Rect grid;
    m_grid.GetGridRect(&grid);
    const int whole = grid.width() * std::max<int>(1, m_grid.displayOptions.columnSets);
    const int columns = m_grid.sizes.GetVirtualWidth();
    int sets = m_grid.displayOptions.wantedColumnSets;
    // Sets side by side each show all the columns: no more than the window holds whole.
    if (columns > 0) sets = std::min(sets, std::max(1, whole / columns));
    // Rows that one set holds leave the others empty, a title over nothing.
    sets = std::min(sets, std::max(1, setPages));
    if (sets == m_grid.displayOptions.columnSets) return false;
    m_grid.displayOptions.columnSets = static_cast<std::int16_t>(sets);
    return true;
}

PAGEINFO* GridPageTable::At(int index) const
{
    if (index < 0 || index >= static_cast<int>(pages.size())) return nullptr;
    return pages[index].get();
}

PAGEINFO* GridPageTable::Current() const
{
    if (currentIndex < 0 || currentIndex >= pageCount) return nullptr;
    return At(currentIndex);
}

int GridPageTable::TopDataRow() const
{
    const PAGEINFO* page = Current();
    return (page ? page->first : -1) + m_grid.m_cellFocus.row - m_grid.m_nFixedRowCount;
}

void GridPageTable::Show(int row, bool setPage)
{
    if (locateRow != -1 && row == -1) {
        row = locateRow;
        locateRow = -1;
    }
    if (setPage) {
        if (row == -1)
            currentIndex = 0;
        else
            SetCurrentForRow(row);
    }
    PAGEINFO* page = Current();
    if (!page || page->last < page->first) return;
    if (row != -1) {
        m_grid.m_cellFocus = CCellID(row - page->first + 1, m_grid.m_nFixedColCount);
        if (setPage) m_grid.scrollBars.SetPosition(plat::SB_VERT, (page->first - 1) * m_grid.sizes.stdRowHeight);
    }
    m_grid.SetDataRange(page);
}

void GridPageTable::RelayoutAndShow(bool keep)
{
    if (!keep && pageCount > 1) Layout(dataRows, TopDataRow(), 0);
    Show(-1, false);
}

void GridPageTable::ShowAt(int firstRow, bool zoom)
{
    int position = (firstRow - 1) * m_grid.sizes.stdRowHeight;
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
    if (!pages.empty() && page && GetControlHost()->PageKeepsGridPages(page)) return;
    if (!m_grid.UpdateGridRect()) return;
    Layout(dataRows, TopDataRow(), 0);
    if (GetCommDataManager().GetConnection(kStockServerKind)) m_grid.OnRefreshDisplay(0, 0);
}

void GridPageTable::Locate(const StockUserInfo* code)
{
    const int k = pageRows > 1 ? (dataRows - 1) / (pageRows - 1) : 0;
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

bool GridPageTable::Layout(int n, int anchor, std::uint32_t flags)
{
    int rowsPerSet = 0;
    int onePerSet = Count(n, &rowsPerSet);
    // Without rows the sets stay as asked: nothing is shown to fit.
    if (n > m_grid.m_nFixedRowCount && FitColumnSets(onePerSet))
        onePerSet = Count(n, &rowsPerSet);
    const int sets = std::max<int>(1, m_grid.displayOptions.columnSets);
    const int total = (onePerSet + sets - 1) / sets;
    dataRows = n;
    pageCount = total;
    pageRows = rowsPerSet;
    const int q = rowsPerSet * sets;
    SetCount(total);
    if (pages.empty()) return false;

    int k = 0;
    int onPage = 0;
    pages[0]->first = m_grid.m_nFixedRowCount;
    for (int j = m_grid.m_nFixedRowCount; j < n && k < total; ++j) {
        ++onPage;
        if (onPage > q) {
            pages[k]->last = j - 1;
            if (++k >= total) break;
            pages[k]->first = j;
            onPage = 1;
        }
        if (onPage == q || j == n - 1) {
            pages[k]->last = j;
            if (j != n - 1 && k + 1 < total) pages[++k]->first = j + 1;
            onPage = 0;
        }
    }
    pages[std::min(k, total - 1)]->last = n - 1;
    m_grid.scrollBars.UpdatePaged();
    if (flags & kLayoutNoShow) return true;

    if (anchor > 1) {
        PAGEINFO& first = *pages.front();
        first = *pages.back();
        if (first.last - pageRows > 0) {
            int p = (first.last - pageRows) * m_grid.sizes.stdRowHeight;
            if (m_grid.scrollBars.thumbZoomOn && m_grid.scrollBars.thumbZoom > 0.0f)
                p = static_cast<int>(static_cast<float>(p - pageRows * m_grid.sizes.stdRowHeight) / m_grid.scrollBars.thumbZoom);
            if (sets == 1) first.first = first.last - pageRows + 1;
            m_grid.scrollBars.SetPosition(plat::SB_VERT, p);
        }
        Show(-1, true);
        return true;
    }
    Show(anchor, true);
    return true;
}

// Display pages: the page table of paged grids, showing and stepping through pages, their scroll
// bars with the compressed thumb, and locating an instrument's row across pages.
#include "controls/grid/KtGridCtrl.h"

#include "controls/MyScrollBar.h"
#include "controls/grid/GridFlags.h"
#include "platform/controls/ControlConstants.h"
#include "controls/ControlHost.h"

#include <algorithm>

namespace {

// LayoutPages: divide and set the bars only.
constexpr std::uint32_t kLayoutNoShow = 0x1000000;
// A default row height of 0 or less is taken as this.
constexpr int kFallbackRowHeight = 10;
// The track is this much shorter than the grid rectangle's bottom edge.
constexpr int kTrackReserve = 38;
// A thumb shorter than this is compressed to this length.
constexpr int kMinZoomThumb = 20;
constexpr std::uint32_t kPageRefreshMs = 50;

} // namespace

// ---- the page table ------------------------------------------------------------------------

int CKtGridCtrl::CountPages(int n, int* rowsPerSet)
{
    if (rowsPerSet) *rowsPerSet = 0;
    if (n <= 0) return 0;
    UpdateGridRect();
    if (m_rcLastGrid.isEmpty()) return 0;
    if (m_nStdRowHeight <= 0) m_nStdRowHeight = kFallbackRowHeight;
    const int rows = m_rcLastGrid.height() / m_nStdRowHeight;
    if (rowsPerSet) *rowsPerSet = rows;
    int pages = 0;
    int onPage = 0;
    for (int j = m_nFixedRowCount; j < n; ++j) {
        ++onPage;
        if (onPage == rows || j == n - 1) {
            ++pages;
            onPage = 0;
        }
    }
    return std::max(1, pages);
}

void CKtGridCtrl::SetPageCount(int n)
{
    n = std::max(0, n);
    while (static_cast<int>(m_arPages.size()) > n) m_arPages.pop_back();
    while (static_cast<int>(m_arPages.size()) < n) m_arPages.push_back(std::make_unique<PAGEINFO>());
}

bool CKtGridCtrl::FitColumnSets(int setPages)
{
    if (m_nWantedColSets <= 1) return false;
    plat::Rect grid;
    GetGridRect(&grid);
    const int whole = grid.width() * std::max<int>(1, m_nColSets);
    const int columns = GetVirtualWidth();
    int sets = m_nWantedColSets;
    // Sets side by side each show all the columns: no more than the window holds whole.
    if (columns > 0) sets = std::min(sets, std::max(1, whole / columns));
    // Rows that one set holds leave the others empty, a title over nothing.
    sets = std::min(sets, std::max(1, setPages));
    if (sets == m_nColSets) return false;
    m_nColSets = static_cast<std::int16_t>(sets);
    return true;
}

bool CKtGridCtrl::LayoutPages(int n, int anchor, std::uint32_t flags)
{
    int rowsPerSet = 0;
    int onePerSet = CountPages(n, &rowsPerSet);
    // Without rows the sets stay as asked: nothing is shown to fit.
    if (n > m_nFixedRowCount && FitColumnSets(onePerSet)) onePerSet = CountPages(n, &rowsPerSet);
    const int sets = std::max<int>(1, m_nColSets);
    const int pages = (onePerSet + sets - 1) / sets;
    m_nDataRowCount = n;
    m_nPageCount = pages;
    m_nPageRows = rowsPerSet;
    const int q = rowsPerSet * sets;
    SetPageCount(pages);
    if (m_arPages.empty()) return false;

    int k = 0;
    int onPage = 0;
    m_arPages[0]->first = m_nFixedRowCount;
    for (int j = m_nFixedRowCount; j < n && k < pages; ++j) {
        ++onPage;
        if (onPage > q) {
            m_arPages[k]->last = j - 1;
            if (++k >= pages) break;
            m_arPages[k]->first = j;
            onPage = 1;
        }
        if (onPage == q || j == n - 1) {
            m_arPages[k]->last = j;
            if (j != n - 1 && k + 1 < pages) m_arPages[++k]->first = j + 1;
            onPage = 0;
        }
    }
    m_arPages[std::min(k, pages - 1)]->last = n - 1;
    UpdatePagedScrollBars();
    if (flags & kLayoutNoShow) return true;

    if (anchor > 1) {
        PAGEINFO& first = *m_arPages.front();
        first = *m_arPages.back();
        if (first.last - m_nPageRows > 0) {
            int p = (first.last - m_nPageRows) * m_nStdRowHeight;
            if (m_bZoomOn && m_fZoom > 0.0f)
                p = static_cast<int>(static_cast<float>(p - m_nPageRows * m_nStdRowHeight) / m_fZoom);
            if (sets == 1) first.first = first.last - m_nPageRows + 1;
            scrollBars.SetPosition(plat::SB_VERT, p);
        }
        ShowPage(-1, true);
        return true;
    }
    ShowPage(anchor, true);
    return true;
}

bool CKtGridCtrl::AddRowsToLastPage(int n)
{
    if (m_arPages.empty()) {
        auto page = std::make_unique<PAGEINFO>();
        page->first = page->last = m_nFixedRowCount;
        m_arPages.push_back(std::move(page));
        ++m_nPageCount;
    }
    PAGEINFO& last = *m_arPages.back();
    const int q = m_nPageRows * std::max<int>(1, m_nColSets);
    if (last.last + n - last.first < q) {
        last.last += n;
        return false;
    }
    last.last = last.first + q - 1;
    auto next = std::make_unique<PAGEINFO>();
    next->first = next->last = last.last + 1;
    const int firstRow = next->first;
    m_arPages.push_back(std::move(next));
    const int before = m_nPageCount++;
    if (before == m_nCurPage + 1) ShowPage(firstRow, true);  // the last page was being shown
    return true;
}

void CKtGridCtrl::SetCurrentPageForRow(int row)
{
    for (int i = static_cast<int>(m_arPages.size()) - 1; i >= 0; --i) {
        const PAGEINFO& page = *m_arPages[i];
        if (row >= page.first && row <= page.last) {
            m_nCurPage = i;
            return;
        }
    }
}

PAGEINFO* CKtGridCtrl::GetCurrentPage() const
{
    if (m_nCurPage < 0 || m_nCurPage >= m_nPageCount) return nullptr;
    return GetPage(m_nCurPage);
}

int CKtGridCtrl::GetCurrentTopDataRow() const
{
    const PAGEINFO* page = GetCurrentPage();
    return (page ? page->first : -1) + m_cellFocus.row - m_nFixedRowCount;
}

void CKtGridCtrl::ShowPage(int row, bool setPage)
{
    if (m_nLocateRow != -1 && row == -1) {
        row = m_nLocateRow;
        m_nLocateRow = -1;
    }
    if (setPage) {
        if (row == -1)
            m_nCurPage = 0;
        else
            SetCurrentPageForRow(row);
    }
    PAGEINFO* page = GetCurrentPage();
    if (!page || page->last < page->first) return;
    if (row != -1) {
        m_cellFocus = CCellID(row - page->first + 1, m_nFixedColCount);
        if (setPage) scrollBars.SetPosition(plat::SB_VERT, (page->first - 1) * m_nStdRowHeight);
    }
    SetDataRange(page);
}

void CKtGridCtrl::RelayoutAndShowPage(bool keep)
{
    if (!keep && m_nPageCount > 1) LayoutPages(m_nDataRowCount, GetCurrentTopDataRow(), 0);
    ShowPage(-1, false);
}

std::uint32_t CKtGridCtrl::OnScrollKey(std::uint32_t key)
{
    const int last = std::max(0, m_nPageCount - 1);
    switch (key) {
    case plat::VK_PRIOR: m_nCurPage = m_nCurPage > 0 ? m_nCurPage - 1 : last; break;
    case plat::VK_NEXT: m_nCurPage = m_nCurPage < last ? m_nCurPage + 1 : 0; break;
    case plat::VK_END: m_nCurPage = last; break;
    case plat::VK_HOME: m_nCurPage = 0; break;
    default: break;
    }
    if (m_nCurPage == 0 && m_nPageCount > 1) LayoutPages(m_nDataRowCount, GetCurrentTopDataRow(), 0);
    PAGEINFO* page = GetCurrentPage();
    SetDataRange(page);
    scrollBars.SetPosition(plat::SB_VERT, page ? (page->first - 1) * m_nStdRowHeight : 0);
    // The rows of the new page are asked for once the user stops paging.
    if (m_nRefreshTimer != 0) killTimer(m_nRefreshTimer);
    m_nRefreshTimer = timerIds.Self();
    setTimer(m_nRefreshTimer, kPageRefreshMs, true);
    return m_nRefreshTimer;
}

int CKtGridCtrl::GetPagedHeight() const { return m_nPageCount * m_nPageRows * m_nStdRowHeight * m_nColSets; }

// ---- the bars of paged grids ---------------------------------------------------------------

void CKtGridCtrl::UpdatePagedScrollBars()
{
    plat::Rect grid, body;
    if (!CanPageBars() || !scrollBars.ScrollableArea(&grid, &body)) return;
    scrollBars.vertRange = m_nPageCount;
    scrollBars.SetHorzRange(GetVirtualWidth(), grid.width());
    scrollBars.horzRange = GetVirtualWidth() - grid.width();

    plat::ScrollInfo v;
    v.mask = plat::SIF_RANGE | plat::SIF_PAGE | plat::SIF_POS;
    CMyScrollBar* external = scrollBars.VertBar();
    if (external) {
        external->GetScrollInfo(&v, plat::SIF_RANGE | plat::SIF_PAGE | plat::SIF_POS);
        if (v.nMax != scrollBars.vertRange || static_cast<int>(v.nPage) != body.height()) {
            const PAGEINFO* page = GetCurrentPage();
            v.nPos = page ? (page->first - 1) * m_nStdRowHeight : 0;
        }
    } else {
        getScrollInfo(plat::SB_VERT, &v);
    }
    v.mask = plat::SIF_RANGE | plat::SIF_PAGE | plat::SIF_POS | plat::SIF_DISABLENOSCROLL;
    const int M = (m_nDataRowCount - 1) * m_nStdRowHeight;
    const int P = m_nPageRows * m_nStdRowHeight;
    v.nMin = 0;
    v.nMax = M;
    v.nPage = static_cast<unsigned>(std::max(0, P));
    scrollBars.vertRange = M - P;
    if (scrollBars.vertRange < 0 || m_nPageRows < 1) {
        v.nMin = v.nMax = v.nPos = v.nTrackPos = 0;
        v.nPage = 0;
    }

    // A thumb under 20 px gets a compressed range; the thumb position maps back with the factor.
    const int track = grid.bottom - kTrackReserve;
    const long long thumb = M != 0 ? static_cast<long long>(P) * track / M : kMinZoomThumb;
    if (M != 0 && thumb < kMinZoomThumb) {
        const int compressed = static_cast<int>(static_cast<long long>(P) * track / kMinZoomThumb);
        // Only a compressed range longer than the page has a factor (equal ones would divide by 0).
        if (compressed > P) {
            m_fZoom = static_cast<float>(M - P) / static_cast<float>(compressed - P);
            m_bZoomOn = true;
            v.nMax = compressed;
        }
        if (!(compressed > P) || m_fZoom <= 0.0f) {
            m_fZoom = 0.0f;
            m_bZoomOn = false;
            v.nMax = M;
        }
    } else if (m_fZoom > 0.0f) {
        m_fZoom = 0.0f;
        m_bZoomOn = false;
    }

    if (external) {
        external->SetScrollInfo(v, true);
        if (ControlHost* host = GetControlHost()) host->RecalcTableLayout(parent());
    } else {
        setScrollInfo(plat::SB_VERT, v, true);
    }
}

void CKtGridCtrl::UpdateHorzScrollBar()
{
    plat::Rect grid, body;
    if (!CanPageBars() || !scrollBars.ScrollableArea(&grid, &body)) return;
    scrollBars.horzRange = GetVirtualWidth() - GetFixedColumnWidth() - 1;
    scrollBars.SetHorzRange(2 * scrollBars.horzRange, body.width());
    scrollBars.KeepHorzInRange();
}

bool CKtGridCtrl::CanPageBars() { return CanDraw() && !IsFixedLayout() && HasVertScrollBar() && m_nColCount >= 1; }

// ---- locating an instrument and the visible rows ----------------------------------------------

void CKtGridCtrl::LocateCode(const StockUserInfo* code)
{
    const int k = m_nPageRows > 1 ? (m_nDataRowCount - 1) / (m_nPageRows - 1) : 0;
    const int attempts = k < 1 ? 1 : k + 1;
    int row = -1;
    bool found = false;
    const plat::WindowId self = id();
    for (int i = 0; i < attempts && !found; ++i) {
        row = -1;
        found = FindRowByCode(code, &row) != nullptr && row >= 0;
        if (!found && k >= 1) {
            send(plat::WM_KEYDOWN, plat::VK_NEXT, 0);
            if (self != 0 && !plat::isWindow(self)) return;
        }
    }
    if (!found) return;
    const int old = m_cellFocus.row;
    m_cellFocus.row = row;
    auto dc = GetGridDC();
    plat::Dc* target = dc ? &dc->dc() : nullptr;
    if (old != row) DrawRowRange(target, old, old, false, 0);
    DrawRowRange(target, row, row, true, 0);
}

bool CKtGridCtrl::IsHostWindowValid() const { return m_pHostWnd && m_pHostWnd->exists(); }

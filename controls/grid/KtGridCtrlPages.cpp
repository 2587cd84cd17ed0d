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
constexpr std::uint32_t kPageRefreshMs = 50;

} // namespace

// ---- the page table ------------------------------------------------------------------------

bool CKtGridCtrl::LayoutPages(int n, int anchor, std::uint32_t flags)
{
    int rowsPerSet = 0;
    int onePerSet = pageTable.Count(n, &rowsPerSet);
    // Without rows the sets stay as asked: nothing is shown to fit.
    if (n > m_nFixedRowCount && pageTable.FitColumnSets(onePerSet))
        onePerSet = pageTable.Count(n, &rowsPerSet);
    const int sets = std::max<int>(1, m_nColSets);
    const int pages = (onePerSet + sets - 1) / sets;
    m_nDataRowCount = n;
    m_nPageCount = pages;
    m_nPageRows = rowsPerSet;
    const int q = rowsPerSet * sets;
    pageTable.SetCount(pages);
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
    scrollBars.UpdatePaged();
    if (flags & kLayoutNoShow) return true;

    if (anchor > 1) {
        PAGEINFO& first = *m_arPages.front();
        first = *m_arPages.back();
        if (first.last - m_nPageRows > 0) {
            int p = (first.last - m_nPageRows) * m_nStdRowHeight;
            if (scrollBars.thumbZoomOn && scrollBars.thumbZoom > 0.0f)
                p = static_cast<int>(static_cast<float>(p - m_nPageRows * m_nStdRowHeight) / scrollBars.thumbZoom);
            if (sets == 1) first.first = first.last - m_nPageRows + 1;
            scrollBars.SetPosition(plat::SB_VERT, p);
        }
        ShowPage(-1, true);
        return true;
    }
    ShowPage(anchor, true);
    return true;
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
            pageTable.SetCurrentForRow(row);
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

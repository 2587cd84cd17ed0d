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
        pageTable.Show(-1, true);
        return true;
    }
    pageTable.Show(anchor, true);
    return true;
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
    if (m_nCurPage == 0 && m_nPageCount > 1) LayoutPages(m_nDataRowCount, pageTable.TopDataRow(), 0);
    PAGEINFO* page = pageTable.Current();
    SetDataRange(page);
    scrollBars.SetPosition(plat::SB_VERT, page ? (page->first - 1) * m_nStdRowHeight : 0);
    // The rows of the new page are asked for once the user stops paging.
    if (m_nRefreshTimer != 0) killTimer(m_nRefreshTimer);
    m_nRefreshTimer = timerIds.Self();
    setTimer(m_nRefreshTimer, kPageRefreshMs, true);
    return m_nRefreshTimer;
}

// ---- locating an instrument and the visible rows ----------------------------------------------

bool CKtGridCtrl::IsHostWindowValid() const { return m_pHostWnd && m_pHostWnd->exists(); }

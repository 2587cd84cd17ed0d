// Display pages: the page table of paged grids, showing and stepping through pages, their scroll
// bars with the compressed thumb, and locating an instrument's row across pages.
#include "controls/grid/KtGridCtrl.h"

#include "controls/MyScrollBar.h"
#include "controls/grid/GridFlags.h"
#include "platform/controls/ControlConstants.h"
#include "controls/ControlHost.h"

#include <algorithm>

namespace {

constexpr std::uint32_t kPageRefreshMs = 50;

} // namespace

std::uint32_t CKtGridCtrl::OnScrollKey(std::uint32_t key)
{
    const int last = std::max(0, pageTable.pageCount - 1);
    switch (key) {
    case plat::VK_PRIOR: pageTable.currentIndex = pageTable.currentIndex > 0 ? pageTable.currentIndex - 1 : last; break;
    case plat::VK_NEXT: pageTable.currentIndex = pageTable.currentIndex < last ? pageTable.currentIndex + 1 : 0; break;
    case plat::VK_END: pageTable.currentIndex = last; break;
    case plat::VK_HOME: pageTable.currentIndex = 0; break;
    default: break;
    }
    if (pageTable.currentIndex == 0 && pageTable.pageCount > 1) pageTable.Layout(pageTable.dataRows, pageTable.TopDataRow(), 0);
    PAGEINFO* page = pageTable.Current();
    SetDataRange(page);
    scrollBars.SetPosition(plat::SB_VERT, page ? (page->first - 1) * sizes.stdRowHeight : 0);
    // The rows of the new page are asked for once the user stops paging.
    if (m_nRefreshTimer != 0) killTimer(m_nRefreshTimer);
    m_nRefreshTimer = timerIds.Self();
    setTimer(m_nRefreshTimer, kPageRefreshMs, true);
    return m_nRefreshTimer;
}

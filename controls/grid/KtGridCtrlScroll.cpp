// The grid's scroll ranges, and the scroll messages, the wheel and the capture's end handed on.
#include "controls/grid/KtGridCtrl.h"

#include "controls/MyScrollBar.h"
#include "controls/grid/GridFlags.h"
#include "platform/controls/ControlConstants.h"
#include "platform/ui/Input.h"
#include "controls/ControlHost.h"

#include <algorithm>

void CKtGridCtrl::ResetScrollBars()
{
    if (pageTable.paged) {
        InvalidateGrid();
        return;
    }
    if (!CanDraw() || m_nColCount < 1) return;
    plat::Rect grid, body;
    if (!scrollBars.ScrollableArea(&grid, &body)) return;
    const int wholeHeight = sizes.GetVirtualHeight() - sizes.GetTotalFixedRowHeight();
    scrollBars.vertRange = body.height() < wholeHeight ? wholeHeight - 1 : 0;
    scrollBars.horzRange = sizes.GetVirtualWidth() - grid.width();

    plat::ScrollInfo si = scrollBars.SetHorzRange(sizes.GetVirtualWidth(), grid.width());
    scrollBars.KeepHorzInRange();
    si.nMax = scrollBars.vertRange;
    si.nPage = static_cast<unsigned>(body.height());
    si.nPos = scrollBars.Position(plat::SB_VERT);
    if (CMyScrollBar* external = scrollBars.VertBar())
        external->SetScrollInfo(si, true);
    else
        setScrollInfo(plat::SB_VERT, si, HasVertScrollBar());
    if (IsFixedLayout() || !HasVertScrollBar()) showScrollBar(plat::SB_VERT, false);
}

// ---- the scroll messages ---------------------------------------------------------------------

plat::LParam CKtGridCtrl::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    if (msg == plat::WM_VSCROLL || msg == plat::WM_HSCROLL) {
        // From a bar control lParam names it; the window's own bars and the grid itself send 0.
        plat::Window* from = l ? plat::Window::fromId(static_cast<plat::WindowId>(l)) : nullptr;
        auto* bar = dynamic_cast<CMyScrollBar*>(from);
        const int code = static_cast<int>(plat::loWord(w));
        const int pos = static_cast<int>(plat::hiWord(w));
        if (msg == plat::WM_VSCROLL)
            bodyScroll.Vert(code, pos, bar);
        else
            bodyScroll.Horz(code, pos, bar);
        return 0;
    }
    return plat::Window::onMessage(msg, w, l);
}

bool CKtGridCtrl::onMouseWheel(std::uint32_t flags, int delta, plat::Point screenPt)
{
    return bodyScroll.Wheel(delta);
}

void CKtGridCtrl::onCaptureChanged(plat::WindowId newCapture) { autoScroll.Stop(); }

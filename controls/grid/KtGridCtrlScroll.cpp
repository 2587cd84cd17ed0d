// Scrolling the grid's body: the scroll ranges, the scroll messages, the wheel and scrolling a
// cell into view.
#include "controls/grid/KtGridCtrl.h"

#include "controls/MyScrollBar.h"
#include "controls/grid/GridFlags.h"
#include "platform/controls/ControlConstants.h"
#include "platform/ui/Input.h"
#include "controls/ControlHost.h"

#include <algorithm>

namespace {

enum class Direction { None, Up, Down };

} // namespace

void CKtGridCtrl::ResetScrollBars()
{
    if (m_bPaged) {
        InvalidateGrid();
        return;
    }
    if (!CanDraw() || m_nColCount < 1) return;
    plat::Rect grid, body;
    if (!scrollBars.ScrollableArea(&grid, &body)) return;
    const int wholeHeight = GetVirtualHeight() - GetTotalFixedRowHeight();
    scrollBars.vertRange = body.height() < wholeHeight ? wholeHeight - 1 : 0;
    scrollBars.horzRange = GetVirtualWidth() - grid.width();

    plat::ScrollInfo si = scrollBars.SetHorzRange(GetVirtualWidth(), grid.width());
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
            OnVScroll(code, pos, bar);
        else
            OnHScroll(code, pos, bar);
        return 0;
    }
    return plat::Window::onMessage(msg, w, l);
}

void CKtGridCtrl::ScrollBody(int dx, int dy)
{
    plat::Rect grid;
    GetGridRect(&grid);
    plat::Rect body = grid;
    if (dy != 0) body.top += GetTotalFixedRowHeight();
    if (dx != 0) body.left += GetFixedColumnWidth();
    if (!m_bPaintInHost && exists()) scrollWindow(dx, dy, &body, &body);
}

void CKtGridCtrl::OnHScroll(int code, int position, CMyScrollBar* bar)
{
    if (exists() && plat::Window::focus() != id()) setFocus();
    const int p = scrollBars.Position(plat::SB_HORZ);
    const CCellID topLeft = GetTopleftNonFixedCell();
    if (bar) m_cellFocus.col = topLeft.col;
    plat::Rect grid;
    GetGridRect(&grid);
    switch (code) {
    case plat::SB_LINELEFT:
        if (p > 0 && topLeft.col > m_nFixedColCount) {
            const int w = GetColumnWidth(topLeft.col - 1);
            scrollBars.SetPosition(plat::SB_HORZ, std::max(0, p - w));
            ScrollBody(w, 0);
            InvalidateGrid();
        }
        break;
    case plat::SB_LINERIGHT:
        if (p < scrollBars.horzRange) {
            const int w = GetColumnWidth(topLeft.col);
            scrollBars.SetPosition(plat::SB_HORZ, p + w);
            if (scrollBars.Position(plat::SB_HORZ) == p) break;
            ScrollBody(-w, 0);
            InvalidateGrid();
        }
        break;
    case plat::SB_PAGELEFT:
        if (p > 0) {
            scrollBars.SetPosition(plat::SB_HORZ, std::max(0, p - grid.width()));
            InvalidateGrid();
        }
        break;
    case plat::SB_PAGERIGHT:
        if (p < scrollBars.horzRange) {
            scrollBars.SetPosition(plat::SB_HORZ, std::min(scrollBars.horzRange, p + grid.width()));
            InvalidateGrid();
        }
        break;
    case plat::SB_THUMBPOSITION:
    case plat::SB_THUMBTRACK:
        scrollBars.SetPosition(plat::SB_HORZ, scrollBars.Position(plat::SB_HORZ, true));
        InvalidateGrid();
        break;
    case plat::SB_LEFT:
        if (p > 0) {
            scrollBars.SetPosition(plat::SB_HORZ, 0);
            InvalidateGrid();
        }
        break;
    case plat::SB_RIGHT:
        if (p < scrollBars.horzRange) {
            scrollBars.SetPosition(plat::SB_HORZ, scrollBars.horzRange);
            InvalidateGrid();
        }
        break;
    default: break;
    }
}

void CKtGridCtrl::OnVScroll(int code, int position, CMyScrollBar* bar)
{
    if (m_bPaged) {
        OnPagedVScroll(code);
        return;
    }
    const int p = scrollBars.Position(plat::SB_VERT);
    const int r0 = GetTopleftNonFixedCell().row;
    plat::Rect grid;
    GetGridRect(&grid);
    const CCellID focus = m_cellFocus;
    Direction direction = Direction::None;
    bool pageCode = code == plat::SB_PAGEUP || code == plat::SB_PAGEDOWN || code == plat::SB_TOP ||
                    code == plat::SB_BOTTOM;
    switch (code) {
    case plat::SB_LINEUP:
        if (p >= 1 && r0 > m_nFixedRowCount) {
            const int h = GetRowHeight(r0 - 1);
            scrollBars.SetPosition(plat::SB_VERT, std::max(0, p - h));
            ScrollBody(0, h);
            InvalidateGrid();
            direction = Direction::Up;
        }
        break;
    case plat::SB_LINEDOWN:
        if (p < scrollBars.vertRange) {
            const int h = GetRowHeight(r0);
            scrollBars.SetPosition(plat::SB_VERT, p + h);
            if (scrollBars.Position(plat::SB_VERT) == p) return;
            ScrollBody(0, -h);
            InvalidateGrid();
            direction = Direction::Down;
        }
        break;
    case plat::SB_PAGEUP:
        if (p >= 1) {
            DrawRowRange(nullptr, focus.row, focus.row, false, 0);
            scrollBars.SetPosition(plat::SB_VERT, std::max(0, p - grid.height()));
            InvalidateGrid();
            direction = Direction::Up;
        }
        break;
    case plat::SB_PAGEDOWN:
        if (p < scrollBars.vertRange) {
            DrawRowRange(nullptr, focus.row, focus.row, false, 0);
            scrollBars.SetPosition(plat::SB_VERT, std::min(scrollBars.vertRange, p + grid.height()));
            InvalidateGrid();
            direction = Direction::Down;
        }
        break;
    case plat::SB_THUMBPOSITION:
        scrollBars.SetPosition(plat::SB_VERT, scrollBars.Position(plat::SB_VERT, true));
        InvalidateGrid();
        break;
    case plat::SB_TOP:
        if (p > 0) {
            scrollBars.SetPosition(plat::SB_VERT, 0);
            InvalidateGrid();
        }
        break;
    case plat::SB_BOTTOM:
        if (p < scrollBars.vertRange) {
            scrollBars.SetPosition(plat::SB_VERT, scrollBars.vertRange);
            InvalidateGrid();
        }
        break;
    default: break;  // SB_THUMBTRACK: the body follows the thumb when it is released
    }

    if (bar) {
        // The focus row follows what the quote-table window's bar scrolled.
        const int d = GetTopleftNonFixedCell().row - r0;
        if (direction == Direction::None && d != 0) {
            direction = d < 1 ? Direction::Up : Direction::Down;
            pageCode = true;
        }
        int row = focus.row;
        if (direction == Direction::Up) {
            row = focus.row + d;
            if (d == 0 || row > m_nRowCount - 1) row = m_nRowCount - 1;
        } else if (direction == Direction::Down) {
            row = focus.row + d;
            if (d == 0 || row < m_nFixedRowCount) row = m_nFixedRowCount;
        }
        if (direction != Direction::None && row != focus.row) {
            if (code == plat::SB_LINEUP || code == plat::SB_LINEDOWN || code == plat::SB_PAGEUP)
                DrawRowRange(nullptr, focus.row, focus.row, false, 0);
            DrawRowRange(nullptr, row, row, true, 0);
            m_cellFocus = CCellID(row, focus.col);
        }
    }
    if (pageCode) OnRefreshDisplay(0, 0);
}

void CKtGridCtrl::OnPagedVScroll(int code)
{
    switch (code) {
    case plat::SB_LINEUP:
    case plat::SB_LINEDOWN:
    case plat::SB_PAGEUP:
    case plat::SB_PAGEDOWN: {
        static constexpr std::uint32_t keys[] = {plat::VK_UP, plat::VK_DOWN, plat::VK_PRIOR, plat::VK_NEXT};
        send(plat::WM_KEYDOWN, keys[code], 0);
        OnRefreshDisplay(0, 0);
        return;
    }
    case plat::SB_TOP:
        if (m_nCurPage > 0) {
            scrollBars.SetPosition(plat::SB_VERT, 0);
            RelayoutAndShowPage(false);
            OnRefreshDisplay(0, 0);
        }
        return;
    case plat::SB_BOTTOM:
        if (m_nCurPage < scrollBars.vertRange) {
            scrollBars.SetPosition(plat::SB_VERT, scrollBars.vertRange);
            RelayoutAndShowPage(false);
            OnRefreshDisplay(0, 0);
        }
        return;
    case plat::SB_THUMBTRACK:
    case plat::SB_THUMBPOSITION: {
        PAGEINFO* page = GetCurrentPage();
        if (!page || m_nStdRowHeight <= 0) return;
        const int t = scrollBars.Position(plat::SB_VERT, true);
        if (m_bZoomOn && m_fZoom > 0.0f) {
            page->first = static_cast<int>(m_fZoom * static_cast<float>(t) / static_cast<float>(m_nStdRowHeight)) + 1;
        } else {
            const int step = (t - (page->first - 1) * m_nStdRowHeight) / m_nStdRowHeight;
            if (step == 0) return;
            page->first += step;
        }
        page->last = std::min(page->first + m_nColSets * m_nPageRows - 1, m_nDataRowCount - 1);
        SetDataRange(page);
        return;
    }
    default: return;
    }
}

// ---- the wheel, auto-scrolling and scrolling into view --------------------------------------

bool CKtGridCtrl::OnMouseWheel(std::uint32_t flags, int delta, plat::Point point)
{
    if (m_nWheelRows == -1) {
        const int notches = std::abs(delta / plat::WHEEL_DELTA);
        for (int i = 0; i < notches; ++i)
            post(plat::WM_VSCROLL, static_cast<plat::WParam>(delta > 0 ? plat::SB_PAGEUP : plat::SB_PAGEDOWN), 0);
        return true;
    }
    const int count = std::abs(delta * m_nWheelRows / plat::WHEEL_DELTA);
    for (int i = 0; i < count; ++i) post(plat::WM_KEYDOWN, delta > 0 ? plat::VK_UP : plat::VK_DOWN, 0);
    return true;
}

bool CKtGridCtrl::onMouseWheel(std::uint32_t flags, int delta, plat::Point screenPt)
{
    return OnMouseWheel(flags, delta, screenPt);
}

void CKtGridCtrl::onCaptureChanged(plat::WindowId newCapture) { autoScroll.Stop(); }

void CKtGridCtrl::ScrollCellIntoView(int row, int col, int leftSteps, int rightSteps)
{
    const GridCellRange visible = GetVisibleNonFixedCellRange();
    if (rightSteps == -1) rightSteps = col - visible.maxCol;
    if (leftSteps == -1) leftSteps = visible.minCol - col;
    const int pagesAhead = m_nPageRows >= 1 ? (row - 1) / m_nPageRows + 1 : 1;
    const int downSteps = row - visible.maxRow * pagesAhead;
    const int upSteps = visible.minRow - row;
    for (int i = 0; i < rightSteps; ++i) send(plat::WM_HSCROLL, plat::SB_LINERIGHT, 0);
    for (int i = 0; i < leftSteps; ++i) send(plat::WM_HSCROLL, plat::SB_LINELEFT, 0);
    for (int i = 0; i < downSteps; ++i) OnVScroll(plat::SB_LINEDOWN, 0, nullptr);
    for (int i = 0; i < upSteps; ++i) OnVScroll(plat::SB_LINEUP, 0, nullptr);
}

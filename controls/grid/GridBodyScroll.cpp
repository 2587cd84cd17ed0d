// Scrolling a grid's body: the scroll messages of its bars (paged grids step pages), the wheel,
// and scrolling a cell into view.
#include "controls/grid/GridBodyScroll.h"

#include "controls/grid/KtGridCtrl.h"
#include "platform/controls/ControlConstants.h"
#include "platform/ui/Input.h"

#include <algorithm>
#include <cstdlib>

namespace {

enum class Direction { None, Up, Down };

} // namespace

void GridBodyScroll::Body(int dx, int dy)
{
    plat::Rect grid;
    m_grid.GetGridRect(&grid);
    plat::Rect body = grid;
    if (dy != 0) body.top += m_grid.sizes.GetTotalFixedRowHeight();
    if (dx != 0) body.left += m_grid.sizes.GetFixedColumnWidth();
    if (!m_grid.hostLink.paintInHost && m_grid.exists()) m_grid.scrollWindow(dx, dy, &body, &body);
}

void GridBodyScroll::Horz(int code, int position, CMyScrollBar* bar)
{
    if (m_grid.exists() && plat::Window::focus() != m_grid.id()) m_grid.setFocus();
    const int p = m_grid.scrollBars.Position(plat::SB_HORZ);
    const CCellID topLeft = m_grid.geometry.GetTopleftNonFixedCell();
    if (bar) m_grid.m_cellFocus.col = topLeft.col;
    plat::Rect grid;
    m_grid.GetGridRect(&grid);
    switch (code) {
    case plat::SB_LINELEFT:
        if (p > 0 && topLeft.col > m_grid.m_nFixedColCount) {
            const int w = m_grid.sizes.GetColumnWidth(topLeft.col - 1);
            m_grid.scrollBars.SetPosition(plat::SB_HORZ, std::max(0, p - w));
            Body(w, 0);
            m_grid.InvalidateGrid();
        }
        break;
    case plat::SB_LINERIGHT:
        if (p < m_grid.scrollBars.horzRange) {
            const int w = m_grid.sizes.GetColumnWidth(topLeft.col);
            m_grid.scrollBars.SetPosition(plat::SB_HORZ, p + w);
            if (m_grid.scrollBars.Position(plat::SB_HORZ) == p) break;
            Body(-w, 0);
            m_grid.InvalidateGrid();
        }
        break;
    case plat::SB_PAGELEFT:
        if (p > 0) {
            m_grid.scrollBars.SetPosition(plat::SB_HORZ, std::max(0, p - grid.width()));
            m_grid.InvalidateGrid();
        }
        break;
    case plat::SB_PAGERIGHT:
        if (p < m_grid.scrollBars.horzRange) {
            m_grid.scrollBars.SetPosition(plat::SB_HORZ, std::min(m_grid.scrollBars.horzRange, p + grid.width()));
            m_grid.InvalidateGrid();
        }
        break;
    case plat::SB_THUMBPOSITION:
    case plat::SB_THUMBTRACK:
        m_grid.scrollBars.SetPosition(plat::SB_HORZ, m_grid.scrollBars.Position(plat::SB_HORZ, true));
        m_grid.InvalidateGrid();
        break;
    case plat::SB_LEFT:
        if (p > 0) {
            m_grid.scrollBars.SetPosition(plat::SB_HORZ, 0);
            m_grid.InvalidateGrid();
        }
        break;
    case plat::SB_RIGHT:
        if (p < m_grid.scrollBars.horzRange) {
            m_grid.scrollBars.SetPosition(plat::SB_HORZ, m_grid.scrollBars.horzRange);
            m_grid.InvalidateGrid();
        }
        break;
    default: break;
    }
}

void GridBodyScroll::Vert(int code, int position, CMyScrollBar* bar)
{
    if (m_grid.pageTable.paged) {
        PagedVert(code);
        return;
    }
    const int p = m_grid.scrollBars.Position(plat::SB_VERT);
    const int r0 = m_grid.geometry.GetTopleftNonFixedCell().row;
    plat::Rect grid;
    m_grid.GetGridRect(&grid);
    const CCellID focus = m_grid.m_cellFocus;
    Direction direction = Direction::None;
    bool pageCode = code == plat::SB_PAGEUP || code == plat::SB_PAGEDOWN || code == plat::SB_TOP ||
                    code == plat::SB_BOTTOM;
    switch (code) {
    case plat::SB_LINEUP:
        if (p >= 1 && r0 > m_grid.m_nFixedRowCount) {
            const int h = m_grid.sizes.GetRowHeight(r0 - 1);
            m_grid.scrollBars.SetPosition(plat::SB_VERT, std::max(0, p - h));
            Body(0, h);
            m_grid.InvalidateGrid();
            direction = Direction::Up;
        }
        break;
    case plat::SB_LINEDOWN:
        if (p < m_grid.scrollBars.vertRange) {
            const int h = m_grid.sizes.GetRowHeight(r0);
            m_grid.scrollBars.SetPosition(plat::SB_VERT, p + h);
            if (m_grid.scrollBars.Position(plat::SB_VERT) == p) return;
            Body(0, -h);
            m_grid.InvalidateGrid();
            direction = Direction::Down;
        }
        break;
    case plat::SB_PAGEUP:
        if (p >= 1) {
            m_grid.DrawRowRange(nullptr, focus.row, focus.row, false, 0);
            m_grid.scrollBars.SetPosition(plat::SB_VERT, std::max(0, p - grid.height()));
            m_grid.InvalidateGrid();
            direction = Direction::Up;
        }
        break;
    case plat::SB_PAGEDOWN:
        if (p < m_grid.scrollBars.vertRange) {
            m_grid.DrawRowRange(nullptr, focus.row, focus.row, false, 0);
            m_grid.scrollBars.SetPosition(plat::SB_VERT, std::min(m_grid.scrollBars.vertRange, p + grid.height()));
            m_grid.InvalidateGrid();
            direction = Direction::Down;
        }
        break;
    case plat::SB_THUMBPOSITION:
        m_grid.scrollBars.SetPosition(plat::SB_VERT, m_grid.scrollBars.Position(plat::SB_VERT, true));
        m_grid.InvalidateGrid();
        break;
    case plat::SB_TOP:
        if (p > 0) {
            m_grid.scrollBars.SetPosition(plat::SB_VERT, 0);
            m_grid.InvalidateGrid();
        }
        break;
    case plat::SB_BOTTOM:
        if (p < m_grid.scrollBars.vertRange) {
            m_grid.scrollBars.SetPosition(plat::SB_VERT, m_grid.scrollBars.vertRange);
            m_grid.InvalidateGrid();
        }
        break;
    default: break;  // SB_THUMBTRACK: the body follows the thumb when it is released
    }

    if (bar) {
        // The focus row follows what the quote-table window's bar scrolled.
        const int d = m_grid.geometry.GetTopleftNonFixedCell().row - r0;
        if (direction == Direction::None && d != 0) {
            direction = d < 1 ? Direction::Up : Direction::Down;
            pageCode = true;
        }
        int row = focus.row;
        if (direction == Direction::Up) {
            row = focus.row + d;
            if (d == 0 || row > m_grid.m_nRowCount - 1) row = m_grid.m_nRowCount - 1;
        } else if (direction == Direction::Down) {
            row = focus.row + d;
            if (d == 0 || row < m_grid.m_nFixedRowCount) row = m_grid.m_nFixedRowCount;
        }
        if (direction != Direction::None && row != focus.row) {
            if (code == plat::SB_LINEUP || code == plat::SB_LINEDOWN || code == plat::SB_PAGEUP)
                m_grid.DrawRowRange(nullptr, focus.row, focus.row, false, 0);
            m_grid.DrawRowRange(nullptr, row, row, true, 0);
            m_grid.m_cellFocus = CCellID(row, focus.col);
        }
    }
    if (pageCode) m_grid.OnRefreshDisplay(0, 0);
}

void GridBodyScroll::PagedVert(int code)
{
    switch (code) {
    case plat::SB_LINEUP:
    case plat::SB_LINEDOWN:
    case plat::SB_PAGEUP:
    case plat::SB_PAGEDOWN: {
        static constexpr std::uint32_t keys[] = {plat::VK_UP, plat::VK_DOWN, plat::VK_PRIOR, plat::VK_NEXT};
        m_grid.send(plat::WM_KEYDOWN, keys[code], 0);
        m_grid.OnRefreshDisplay(0, 0);
        return;
    }
    case plat::SB_TOP:
        if (m_grid.pageTable.currentIndex > 0) {
            m_grid.scrollBars.SetPosition(plat::SB_VERT, 0);
            m_grid.pageTable.RelayoutAndShow(false);
            m_grid.OnRefreshDisplay(0, 0);
        }
        return;
    case plat::SB_BOTTOM:
        if (m_grid.pageTable.currentIndex < m_grid.scrollBars.vertRange) {
            m_grid.scrollBars.SetPosition(plat::SB_VERT, m_grid.scrollBars.vertRange);
            m_grid.pageTable.RelayoutAndShow(false);
            m_grid.OnRefreshDisplay(0, 0);
        }
        return;
    case plat::SB_THUMBTRACK:
    case plat::SB_THUMBPOSITION: {
        PAGEINFO* page = m_grid.pageTable.Current();
        if (!page || m_grid.sizes.stdRowHeight <= 0) return;
        const int t = m_grid.scrollBars.Position(plat::SB_VERT, true);
        if (m_grid.scrollBars.thumbZoomOn && m_grid.scrollBars.thumbZoom > 0.0f) {
            const float rowHeight = static_cast<float>(m_grid.sizes.stdRowHeight);
            page->first = static_cast<int>(m_grid.scrollBars.thumbZoom * static_cast<float>(t) / rowHeight) + 1;
        } else {
            const int step = (t - (page->first - 1) * m_grid.sizes.stdRowHeight) / m_grid.sizes.stdRowHeight;
            if (step == 0) return;
            page->first += step;
        }
        const int shown = m_grid.displayOptions.columnSets * m_grid.pageTable.pageRows;
        page->last = std::min(page->first + shown - 1, m_grid.pageTable.dataRows - 1);
        m_grid.SetDataRange(page);
        return;
    }
    default: return;
    }
}

bool GridBodyScroll::Wheel(int delta)
{
    if (wheelRows == -1) {
        const int notches = std::abs(delta / plat::WHEEL_DELTA);
        for (int i = 0; i < notches; ++i)
            m_grid.post(plat::WM_VSCROLL, static_cast<plat::WParam>(delta > 0 ? plat::SB_PAGEUP : plat::SB_PAGEDOWN),
                        0);
        return true;
    }
    const int count = std::abs(delta * wheelRows / plat::WHEEL_DELTA);
    for (int i = 0; i < count; ++i) m_grid.post(plat::WM_KEYDOWN, delta > 0 ? plat::VK_UP : plat::VK_DOWN, 0);
    return true;
}

void GridBodyScroll::CellIntoView(int row, int col, int leftSteps, int rightSteps)
{
    const GridCellRange visible = m_grid.GetVisibleNonFixedCellRange();
    if (rightSteps == -1) rightSteps = col - visible.maxCol;
    if (leftSteps == -1) leftSteps = visible.minCol - col;
    const int pagesAhead = m_grid.pageTable.pageRows >= 1 ? (row - 1) / m_grid.pageTable.pageRows + 1 : 1;
    const int downSteps = row - visible.maxRow * pagesAhead;
    const int upSteps = visible.minRow - row;
    for (int i = 0; i < rightSteps; ++i) m_grid.send(plat::WM_HSCROLL, plat::SB_LINERIGHT, 0);
    for (int i = 0; i < leftSteps; ++i) m_grid.send(plat::WM_HSCROLL, plat::SB_LINELEFT, 0);
    for (int i = 0; i < downSteps; ++i) Vert(plat::SB_LINEDOWN, 0, nullptr);
    for (int i = 0; i < upSteps; ++i) Vert(plat::SB_LINEUP, 0, nullptr);
}

// A grid's scroll bars.
#include "controls/grid/GridScrollBars.h"

#include "controls/ControlHost.h"
#include "controls/MyScrollBar.h"
#include "controls/grid/KtGridCtrl.h"
#include "platform/controls/ControlConstants.h"

#include <algorithm>

CMyScrollBar* GridScrollBars::VertBar()
{
    ControlHost* host = GetControlHost();
    return host ? host->TableScrollBar(m_grid.parent(), plat::SB_VERT, &m_grid) : nullptr;
}

CMyScrollBar* GridScrollBars::HorzBar()
{
    ControlHost* host = GetControlHost();
    return host ? host->TableScrollBar(m_grid.parent(), plat::SB_HORZ, &m_grid) : nullptr;
}

int GridScrollBars::Position(int bar, bool track)
{
    if (bar == plat::SB_VERT && m_grid.m_bPaged && !track) return 0;
    CMyScrollBar* external = bar == plat::SB_VERT ? VertBar() : HorzBar();
    plat::ScrollInfo si;
    const std::uint32_t mask = track ? plat::SIF_TRACKPOS : plat::SIF_POS;
    bool read = false;
    if (external) {
        read = external->GetScrollInfo(&si, mask);
    } else {
        si.mask = mask;
        read = m_grid.getScrollInfo(bar, &si);
    }
    if (!read) return 0;
    return track ? si.nTrackPos : si.nPos;
}

void GridScrollBars::SetPosition(int bar, int position, bool redraw)
{
    plat::ScrollInfo si;
    si.mask = plat::SIF_POS;
    si.nPos = position;
    if (bar == plat::SB_VERT) {
        if (CMyScrollBar* external = VertBar()) {
            if (!m_grid.m_bPaged) m_grid.setScrollInfo(plat::SB_VERT, si, redraw);
            external->SetScrollInfo(si, redraw);
            return;
        }
    } else if (CMyScrollBar* external = HorzBar()) {
        m_grid.setScrollInfo(plat::SB_HORZ, si, redraw);
        external->SetScrollInfo(si, redraw);
        return;
    }
    m_grid.setScrollInfo(bar, si, redraw);
}

bool GridScrollBars::ScrollableArea(plat::Rect* grid, plat::Rect* body)
{
    m_grid.GetGridRect(grid);
    *body = *grid;
    body->left += m_grid.GetFixedColumnWidth();
    body->top += m_grid.GetTotalFixedRowHeight();
    return !body->isEmpty();
}

plat::ScrollInfo GridScrollBars::SetHorzRange(int max, int page)
{
    // The position stays what the window's bar holds.
    plat::ScrollInfo si;
    si.mask = plat::SIF_RANGE | plat::SIF_PAGE | plat::SIF_POS;
    m_grid.getScrollInfo(plat::SB_HORZ, &si);
    si.mask |= plat::SIF_DISABLENOSCROLL;
    si.nMin = 0;
    si.nMax = max;
    si.nPage = static_cast<unsigned>(std::max(0, page));
    if (CMyScrollBar* external = HorzBar())
        external->SetScrollInfo(si, true);
    else if (m_grid.HasHorzScrollBar())
        m_grid.setScrollInfo(plat::SB_HORZ, si, true);
    return si;
}

void GridScrollBars::KeepHorzInRange()
{
    // Columns that fit again (a wider window) start at the left: no bar is left to scroll back.
    plat::Rect grid;
    m_grid.GetGridRect(&grid);
    if (m_grid.GetVirtualWidth() > grid.width() || Position(plat::SB_HORZ) == 0) return;
    SetPosition(plat::SB_HORZ, 0);
    m_grid.InvalidateGrid();
}

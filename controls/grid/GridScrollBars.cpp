// A grid's scroll bars.
#include "controls/grid/GridScrollBars.h"

#include "controls/ControlHost.h"
#include "controls/MyScrollBar.h"
#include "controls/grid/KtGridCtrl.h"
#include "platform/controls/ControlConstants.h"

#include "controls/grid/GridFlags.h"

#include <algorithm>

namespace {

// The track is this much shorter than the grid rectangle's bottom edge.
constexpr int kTrackReserve = 38;
// A thumb shorter than this is compressed to this length.
constexpr int kMinZoomThumb = 20;

} // namespace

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
    if (bar == plat::SB_VERT && m_grid.pageTable.paged && !track) return 0;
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
            if (!m_grid.pageTable.paged) m_grid.setScrollInfo(plat::SB_VERT, si, redraw);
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
    body->left += m_grid.sizes.GetFixedColumnWidth();
    body->top += m_grid.sizes.GetTotalFixedRowHeight();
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
    if (m_grid.sizes.GetVirtualWidth() > grid.width() || Position(plat::SB_HORZ) == 0) return;
    SetPosition(plat::SB_HORZ, 0);
    m_grid.InvalidateGrid();
}

void GridScrollBars::UpdatePaged()
{
    plat::Rect grid, body;
    if (!CanPage() || !ScrollableArea(&grid, &body)) return;
    vertRange = m_grid.pageTable.pageCount;
    SetHorzRange(m_grid.sizes.GetVirtualWidth(), grid.width());
    horzRange = m_grid.sizes.GetVirtualWidth() - grid.width();

    plat::ScrollInfo v;
    v.mask = plat::SIF_RANGE | plat::SIF_PAGE | plat::SIF_POS;
    CMyScrollBar* external = VertBar();
    if (external) {
        external->GetScrollInfo(&v, plat::SIF_RANGE | plat::SIF_PAGE | plat::SIF_POS);
        if (v.nMax != vertRange || static_cast<int>(v.nPage) != body.height()) {
            const PAGEINFO* page = m_grid.pageTable.Current();
            v.nPos = page ? (page->first - 1) * m_grid.sizes.stdRowHeight : 0;
        }
    } else {
        m_grid.getScrollInfo(plat::SB_VERT, &v);
    }
    v.mask = plat::SIF_RANGE | plat::SIF_PAGE | plat::SIF_POS | plat::SIF_DISABLENOSCROLL;
    const int M = (m_grid.pageTable.dataRows - 1) * m_grid.sizes.stdRowHeight;
    const int P = m_grid.pageTable.pageRows * m_grid.sizes.stdRowHeight;
    v.nMin = 0;
    v.nMax = M;
    v.nPage = static_cast<unsigned>(std::max(0, P));
    vertRange = M - P;
    if (vertRange < 0 || m_grid.pageTable.pageRows < 1) {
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
            thumbZoom = static_cast<float>(M - P) / static_cast<float>(compressed - P);
            thumbZoomOn = true;
            v.nMax = compressed;
        }
        if (!(compressed > P) || thumbZoom <= 0.0f) {
            thumbZoom = 0.0f;
            thumbZoomOn = false;
            v.nMax = M;
        }
    } else if (thumbZoom > 0.0f) {
        thumbZoom = 0.0f;
        thumbZoomOn = false;
    }

    if (external) {
        external->SetScrollInfo(v, true);
        if (ControlHost* host = GetControlHost()) host->RecalcTableLayout(m_grid.parent());
    } else {
        m_grid.setScrollInfo(plat::SB_VERT, v, true);
    }
}

void GridScrollBars::UpdatePagedHorz()
{
    plat::Rect grid, body;
    if (!CanPage() || !ScrollableArea(&grid, &body)) return;
    horzRange = m_grid.sizes.GetVirtualWidth() - m_grid.sizes.GetFixedColumnWidth() - 1;
    SetHorzRange(2 * horzRange, body.width());
    KeepHorzInRange();
}

bool GridScrollBars::CanPage()
{
    const bool drawing = m_grid.exists() && m_grid.TestFlags(kGridDrawing) != 0;
    return drawing && !m_grid.IsFixedLayout() && m_grid.HasVertScrollBar() && m_grid.m_nColCount >= 1;
}

bool GridScrollBars::VertInfo(GridScrollState* info)
{
    if (!info) return false;
    *info = {};
    plat::Rect grid, body;
    if (!ScrollableArea(&grid, &body)) return false;
    info->nMax = vertRange;
    info->nPage = body.height();
    info->nPos = Position(plat::SB_VERT);
    return true;
}

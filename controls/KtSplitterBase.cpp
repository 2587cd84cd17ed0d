#include "controls/KtSplitterBase.h"

#include "controls/resources/ControlResources.h"
#include "platform/controls/Resources.h"
#include "platform/paint/Brush.h"
#include "platform/paint/Dc.h"
#include "platform/paint/PaintConstants.h"
#include "platform/paint/Screen.h"
#include "platform/ui/Input.h"

#include <algorithm>

CKtSplitterBase::CKtSplitterBase()
{
    RegisterListSplitterResources();
    // Chosen once from the initial orientation, as the bar never turns.
    const std::uint32_t id = MovesAcross() ? kIdcSplitAcross : kIdcSplitDown;
    if (std::optional<plat::Cursor> c = plat::resources::cursor(id)) m_hCursor = *c;
}

CKtSplitterBase::~CKtSplitterBase() = default;

plat::Window* CKtSplitterBase::Host(plat::Window* given) const
{
    return given ? given : plat::Window::fromId(m_host);
}

bool CKtSplitterBase::GetSplitterRect(plat::Rect& rect)
{
    plat::Window* first = FirstPane();
    plat::Window* second = SecondPane();
    plat::Window* host = Host(nullptr);
    if (!first || !second || !host) return false;
    const plat::Rect a = host->screenToClient(first->windowRect());
    const plat::Rect b = host->screenToClient(second->windowRect());
    if (MovesAcross()) {
        rect = plat::Rect{a.right, a.top, b.left, a.bottom};
        m_sizeBar = plat::Size{rect.width(), rect.height()};
        return true;
    }
    rect = plat::Rect{a.left, a.bottom, a.right, b.top};
    m_sizeBar = plat::Size{rect.width(), rect.height()};
    return rect.height() > 0;
}

bool CKtSplitterBase::DrawTracker(const plat::Rect& rect)
{
    plat::Window* host = Host(nullptr);
    if (!host || !host->exists()) return false;
    plat::ClientDc cdc(*host);
    plat::Dc& dc = cdc.dc();
    const int oldRop = dc.setRop2(plat::R2_NOTXORPEN);
    const plat::Brush old = dc.selectBrush(plat::Brush(plat::getSysColor(plat::COLOR_BTNFACE)));
    dc.patBlt(rect.left, rect.top, rect.width(), rect.height(), plat::PATINVERT);
    dc.selectBrush(old);
    dc.setRop2(oldRop);
    return true;
}

plat::Point CKtSplitterBase::ClampPoint(const plat::Point& point, plat::Window& host) const
{
    plat::Rect area = host.clientRect();
    plat::Point p = point;
    if (MovesAcross()) {
        const int inset = 2 * m_sizeBar.cx;
        p.x = std::clamp(p.x, area.left + inset, std::max(area.left + inset, area.right - inset));
    } else {
        const int inset = 2 * m_sizeBar.cy;
        p.y = std::clamp(p.y, area.top + inset, std::max(area.top + inset, area.bottom - inset));
    }
    return p;
}

bool CKtSplitterBase::OnLButtonDown(std::uint32_t flags, const plat::Point& point, plat::Window* given)
{
    plat::Window* host = Host(given);
    plat::Rect bar;
    if (!host || !GetSplitterRect(bar) || !bar.contains(point)) return false;
    host->setCapture();
    plat::setCursor(m_hCursor);
    m_bTracking = true;
    m_ptPress = point;
    m_ptLast = point;
    m_rcTracker = bar;
    return DrawTracker(m_rcTracker);
}

void CKtSplitterBase::OnMouseMove(std::uint32_t flags, const plat::Point& point, plat::Window* given)
{
    plat::Window* host = Host(given);
    if (!host) return;
    plat::Rect bar;
    if (GetSplitterRect(bar) && bar.contains(point)) plat::setCursor(m_hCursor);
    if (!m_bTracking || m_ptLast == plat::Point{-1, -1} || m_ptLast == point) return;
    const plat::Point p = ClampPoint(point, *host);
    DrawTracker(m_rcTracker);
    if (MovesAcross()) m_rcTracker.offset(p.x - m_ptLast.x, 0);
    else m_rcTracker.offset(0, p.y - m_ptLast.y);
    DrawTracker(m_rcTracker);
    m_ptLast = p;
}

void CKtSplitterBase::OnLButtonUp(std::uint32_t flags, const plat::Point& point, plat::Window* given)
{
    if (!m_bTracking) return;
    plat::Window* host = Host(given);
    if (host) {
        const plat::Point p = ClampPoint(point, *host);
        const int distance = MovesAcross() ? p.x - m_ptPress.x : p.y - m_ptPress.y;
        if (distance != 0) host->send(kSplitterMovedMessage, MovesAcross() ? 1 : 0, distance);
    }
    if (plat::Window* stored = Host(nullptr); stored && stored->exists()) stored->invalidateRect(m_rcTracker, true);
    plat::Window::releaseCapture();
    m_ptPress = plat::Point{-1, -1};
    m_bTracking = false;
}

void CKtSplitterBase::ResizeWindowEdge(plat::Window* pane, int delta, int edge, bool horizontal)
{
    plat::Window* host = Host(nullptr);
    if (!pane || !host) return;
    plat::Rect r = pane->windowRect();
    if (horizontal) {
        if (edge == kEdgeTrailing) r.right += delta;
        else if (edge == kEdgeLeading) r.left += delta;
        else if (edge == kEdgeWhole) r.offset(delta, 0);
    } else {
        if (edge == kEdgeTrailing) r.bottom += delta;
        else if (edge == kEdgeLeading) r.top += delta;
        else if (edge == kEdgeWhole) r.offset(0, delta);
    }
    pane->moveWindow(host->screenToClient(r), true);
}

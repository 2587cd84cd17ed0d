// The scroll-bar overlay: placed from the owner's bar geometry, composed off screen from the
// shared grey drawings and copied in one block.
#include "controls/lists/ScrollBarEx.h"

#include "platform/controls/ControlConstants.h"
#include "platform/paint/Bitmap.h"
#include "platform/paint/Dc.h"
#include "platform/paint/PaintConstants.h"
#include "platform/paint/Screen.h"

CScrollBarEx::CScrollBarEx()
    : m_brushes(MakeScrollGreyBrushes()), m_penThin(ScrollThinPen()), m_penThick(ScrollThickPen())
{
}

CScrollBarEx::~CScrollBarEx() { destroy(); }

bool CScrollBarEx::Attach(plat::Window* owner, int orientation)
{
    if (!owner || (orientation != kHorizontal && orientation != kVertical)) return false;
    m_nOwner = owner->id();
    m_nOrientation = orientation;
    owner->modifyStyle(0, plat::WS_CLIPSIBLINGS);
    plat::Window* host = owner->parent();
    if (!host) return false;
    if (!createChild(*host, plat::Rect{}, kControlId, plat::WS_CHILD | plat::WS_VISIBLE | plat::SS_GRAYFRAME))
        return false;
    // A static without notify takes no input: the bar beneath gets the pointer.
    plat::setMouseTransparent(*this, true);
    UpdatePosition();
    return true;
}

void CScrollBarEx::UpdatePosition()
{
    plat::Window* owner = GetOwnerWnd();
    if (!exists() || !owner) return;
    owner->setWindowPos(plat::HWND_BOTTOM, 0, 0, 0, 0, plat::SWP_NOMOVE | plat::SWP_NOSIZE | plat::SWP_NOACTIVATE);
    plat::ScrollBarInfo info;
    plat::Rect r;
    const int object = m_nOrientation == kVertical ? plat::OBJID_VSCROLL : plat::OBJID_HSCROLL;
    if (plat::getScrollBarInfo(*owner, object, &info) && !info.rcScrollBar.isEmpty())
        if (plat::Window* host = parent()) r = host->screenToClient(info.rcScrollBar);
    setWindowPos(plat::HWND_TOP, r.left, r.top, r.width(), r.height(), plat::SWP_SHOWWINDOW | plat::SWP_NOZORDER);
    invalidate();
}

bool CScrollBarEx::Compose(plat::Dc& dc, const plat::ScrollBarInfo& info)
{
    const plat::Rect& bar = info.rcScrollBar;
    if (bar.isEmpty() || info.dxyLineButton <= 0 || info.xyThumbTop < 0 || info.xyThumbBottom < 0 ||
        info.xyThumbTop >= info.xyThumbBottom)
        return false;
    const bool vertical = m_nOrientation == kVertical;
    const int w = bar.width();
    const int h = bar.height();
    int boxW = plat::getSystemMetrics(vertical ? plat::SM_CXVSCROLL : plat::SM_CXHSCROLL);
    int boxH = plat::getSystemMetrics(vertical ? plat::SM_CYVSCROLL : plat::SM_CYHSCROLL);
    // A bar too short (narrow) for two whole arrow boxes shares its length between them.
    if (vertical && h < 2 * boxH + 1) boxH = (h - 1) / 2;
    if (!vertical && w < 2 * boxW + 1) boxW = (w - 1) / 2;
    plat::Rect start, end, channel, thumb;
    bool withThumb = false;
    if (vertical) {
        start = {0, 0, boxW, boxH};
        end = {0, h - boxH, boxW, h};
        channel = {0, boxH, w, h - boxH};
        thumb = {0, info.xyThumbTop, info.dxyLineButton, info.xyThumbBottom};
        withThumb = h > kThumbMinBar;
    } else {
        start = {0, 0, boxW, boxH};
        end = {w - boxW, 0, w, boxH};
        channel = {boxW, 0, w - boxW, h};
        thumb = {info.xyThumbTop, 0, info.xyThumbBottom, info.dxyLineButton};
        withThumb = w > kThumbMinBar;
    }
    dc.selectPen(m_penThick);
    DrawScrollGradientBox(dc, start, vertical, false, m_brushes);
    DrawScrollStartArrow(dc, start, vertical);
    DrawScrollGradientBox(dc, end, vertical, false, m_brushes);
    DrawScrollEndArrow(dc, end, vertical);
    DrawScrollGradientBox(dc, channel, vertical, true, m_brushes);
    if (withThumb) {
        DrawScrollGradientBox(dc, thumb, vertical, false, m_brushes);
        dc.selectPen(m_penThin);
        DrawScrollThumbGrip(dc, thumb, vertical);
    }
    return true;
}

void CScrollBarEx::onPaint(plat::Dc& dc)
{
    plat::Window* owner = GetOwnerWnd();
    if (!owner || !exists()) return;
    plat::ScrollBarInfo info;
    const int object = m_nOrientation == kVertical ? plat::OBJID_VSCROLL : plat::OBJID_HSCROLL;
    if (!plat::getScrollBarInfo(*owner, object, &info) || info.rcScrollBar.isEmpty()) return;
    const int w = info.rcScrollBar.width();
    const int h = info.rcScrollBar.height();
    plat::Bitmap image(w, h);
    plat::Dc memory;
    memory.selectBitmap(image);
    if (!Compose(memory, info)) return;
    dc.bitBlt(0, 0, w, h, memory, 0, 0, plat::SRCCOPY);
}

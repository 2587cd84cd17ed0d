// The quote-table window's grey scroll bar: its own scroll information, the part geometry,
// off-screen painting, and the press, drag and release that reach its grid.
#include "controls/MyScrollBar.h"

#include "controls/MyScrollBarInfo.h"
#include "controls/MyScrollBarLook.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/ControlMessages.h"
#include "platform/paint/Dc.h"
#include "platform/paint/PaintConstants.h"

#include <algorithm>

namespace {

constexpr int kMyBarArrowExtra = 3;   // an arrow box is the bar's thickness plus this
constexpr std::uint32_t kMyBarNoPart = 0xFFFF;

} // namespace

CMyScrollBar::CMyScrollBar()
    : m_penThin(ScrollThinPen()), m_penThick(ScrollThickPen()), m_crThumb(kScrollThumbFace)
{
    m_si.nTrackPos = -1;
}

CMyScrollBar::~CMyScrollBar() { destroy(); }

bool CMyScrollBar::Create(std::uint32_t style, const plat::Rect& rect, plat::Window* parent, std::uint32_t id)
{
    if (!parent) return false;
    return createChild(*parent, rect, id, style | plat::WS_CHILD);
}

plat::Rect CMyScrollBar::SetSkinBitmap(const plat::Bitmap* skin)
{
    m_pSkin = skin;
    m_nCellWidth = SkinCellWidthOf(skin);
    return ThickenToSkinCell(rectInParent(), IsVerticalBar(), m_nCellWidth);
}

bool CMyScrollBar::IsVisible() const { return (style() & plat::WS_VISIBLE) != 0; }

bool CMyScrollBar::IsVerticalBar() const { return (style() & plat::SBS_VERT) != 0; }

bool CMyScrollBar::SetScrollInfo(const plat::ScrollInfo& info, bool redraw)
{
    if (!exists()) return false;
    return send(plat::SBM_SETSCROLLINFO, redraw ? 1 : 0, reinterpret_cast<plat::LParam>(&info)) != 0;
}

bool CMyScrollBar::GetScrollInfo(plat::ScrollInfo* info, std::uint32_t mask)
{
    if (!info || !exists()) return false;
    info->mask = mask;
    return send(plat::SBM_GETSCROLLINFO, 0, reinterpret_cast<plat::LParam>(info)) != 0;
}

plat::Window* CMyScrollBar::NotifyWindow()
{
    if (plat::Window* grid = GetGridWnd()) return grid;
    return parent();
}

// ---- geometry ----------------------------------------------------------------------------

void CMyScrollBar::ReadGeometry()
{
    m_bVertical = IsVerticalBar();
    const plat::Rect c = clientRect();
    m_nLength = m_bVertical ? c.height() : c.width();
    m_nThickness = m_bVertical ? c.width() : c.height();
    m_nArrowLength = m_nThickness + kMyBarArrowExtra;
}

plat::Rect CMyScrollBar::GetPartRect(int part, const plat::Rect& client)
{
    const int track = m_nLength - 2 * m_nArrowLength;
    m_nThumbLength = 0;
    m_nSpaceBefore = track;
    m_nSpaceAfter = 0;
    const long long range = static_cast<long long>(m_si.nMax) - m_si.nMin + 1;
    // A range of no size has no thumb (and nothing to divide by).
    if (m_bHasInfo && range >= 1) {
        const int pos = m_si.nPos;
        m_nThumbLength = static_cast<int>(static_cast<long long>(m_si.nPage) * track / range);
        // Measured from the range's start, so a range that does not begin at 0 places it right.
        m_nSpaceBefore = static_cast<int>((static_cast<long long>(pos) - m_si.nMin) * track / range);
        m_nSpaceAfter = track - m_nSpaceBefore - m_nThumbLength;
    }
    const int a = m_nArrowLength;
    const int before = m_nSpaceBefore;
    const int thumb = m_nThumbLength;
    // Along the bar from..to, across it the whole client.
    auto along = [&](int from, int to) {
        return m_bVertical ? plat::Rect{client.left, from, client.right, to} : plat::Rect{from, client.top, to, client.bottom};
    };
    const int lo = m_bVertical ? client.top : client.left;
    const int hi = m_bVertical ? client.bottom : client.right;
    switch (part) {
    case kPartStartArrow: return along(lo, lo + a);
    case kPartEndArrow: return along(hi - a, hi);
    case kPartThumb: return along(lo + a + before, lo + a + before + thumb);
    case kPartPageBefore:
    case kPartPageAfter:
    case kPartChannel:
        m_rcPageBefore = along(lo + a, lo + a + before);
        m_rcPageAfter = along(lo + a + before + thumb, hi - a);
        return along(lo + a, hi - a);
    default: return {};
    }
}

plat::Rect CMyScrollBar::StoredPartRect(int part) const
{
    switch (part) {
    case kPartStartArrow: return m_rcStartArrow;
    case kPartEndArrow: return m_rcEndArrow;
    case kPartPageBefore: return m_rcPageBefore;
    case kPartPageAfter: return m_rcPageAfter;
    case kPartChannel: return m_rcChannel;
    case kPartThumb: return m_rcThumb;
    default: return {};
    }
}

int CMyScrollBar::HitTest(plat::Point p) const
{
    const std::pair<const plat::Rect*, int> order[] = {{&m_rcStartArrow, kPartStartArrow},
                                                       {&m_rcEndArrow, kPartEndArrow},
                                                       {&m_rcThumb, kPartThumb},
                                                       {&m_rcPageBefore, kPartPageBefore},
                                                       {&m_rcPageAfter, kPartPageAfter}};
    for (const auto& [rect, part] : order)
        if (rect->contains(p)) return part;
    return kPartNone;
}

// ---- painting ----------------------------------------------------------------------------

void CMyScrollBar::PaintBar(plat::Dc& dc)
{
    const plat::Rect client = clientRect();
    plat::ScrollInfo si;
    m_bHasInfo = GetScrollInfo(&si, plat::SIF_ALL);
    m_rcStartArrow = GetPartRect(kPartStartArrow, client);
    m_rcEndArrow = GetPartRect(kPartEndArrow, client);
    m_rcChannel = GetPartRect(kPartChannel, client);
    m_rcThumb = GetPartRect(kPartThumb, client);
    dc.selectPen(m_penThick);
    for (const plat::Rect* arrow : {&m_rcStartArrow, &m_rcEndArrow})
        dc.fillSolidRect(*arrow, kScrollFlatFace);
    DrawScrollStartArrow(dc, m_rcStartArrow, m_bVertical);
    DrawScrollEndArrow(dc, m_rcEndArrow, m_bVertical);
    dc.fillSolidRect(m_rcChannel, kScrollFlatFace);
    if (!m_rcThumb.isEmpty()) {
        dc.fillSolidRect(m_rcThumb, m_crThumb);
        dc.selectPen(m_penThin);
        DrawScrollThumbGrip(dc, m_rcThumb, m_bVertical);
    }
}

void CMyScrollBar::onPaint(plat::Dc& dc)
{
    ReadGeometry();
    const plat::Rect client = clientRect();
    if (client.isEmpty()) return;
    plat::Bitmap image(client.width(), client.height());
    plat::Dc memory;
    memory.selectBitmap(image);
    PaintBar(memory);
    dc.bitBlt(0, 0, client.width(), client.height(), memory, 0, 0, plat::SRCCOPY);
}

void CMyScrollBar::Redraw()
{
    if (!exists()) return;
    auto dc = getDc();
    onPaint(dc->dc());
}

void CMyScrollBar::onSize(std::uint32_t, int cx, int cy) { m_nLength = IsVerticalBar() ? cy : cx; }

// ---- pointer -----------------------------------------------------------------------------

void CMyScrollBar::NotifyScroll(int code, int pos)
{
    plat::Window* target = NotifyWindow();
    if (!target) return;
    const plat::MsgId msg = IsVerticalBar() ? plat::WM_VSCROLL : plat::WM_HSCROLL;
    target->send(msg, plat::makeWParam(static_cast<std::uint32_t>(code) & 0xFFFF, static_cast<std::uint32_t>(pos) & 0xFFFF),
                 static_cast<plat::LParam>(id()));
}

void CMyScrollBar::onLButtonDown(std::uint32_t, plat::Point p)
{
    setCapture();
    const int part = HitTest(p);
    if (part == kPartThumb) {
        m_bDragging = true;
        m_ptDragStart = p;
        m_si.nTrackPos = m_si.nPos;
        m_nStartPos = m_si.nPos;
        return;
    }
    // One press, one message: the bar does not repeat while the button is held.
    m_nPressedPart = part;
    m_bOutside = false;
    NotifyScroll(part == kPartNone ? static_cast<int>(kMyBarNoPart) : part);
}

void CMyScrollBar::onMouseMove(std::uint32_t, plat::Point p)
{
    m_crThumb = m_rcThumb.contains(p) ? kScrollThumbHotFace : kScrollThumbFace;
    const plat::WindowId self = id();
    Redraw();
    // The platform tells every window when the pointer leaves; the request is remembered.
    m_bTracking = true;
    if (m_bDragging) {
        const int track = m_nLength - 2 * m_nArrowLength;
        const int travel = track - m_nThumbLength;
        const int delta = m_bVertical ? p.y - m_ptDragStart.y : p.x - m_ptDragStart.x;
        const long long span = static_cast<long long>(m_si.nMax) - m_si.nMin - static_cast<long long>(m_si.nPage) + 1;
        // A thumb that cannot travel (or a page past the range) keeps the start position.
        long long pos = (travel > 0 ? span * delta / travel : 0) + m_nStartPos;
        // The last position a page leaves, measured from max so a range off 0 ends right.
        const long long last = std::max<long long>(m_si.nMin, static_cast<long long>(m_si.nMax) - m_si.nPage + 1);
        if (pos < m_si.nMin) pos = m_si.nMin;
        if (pos > last) pos = last;
        if (pos != m_si.nTrackPos) {
            m_si.nPos = m_si.nTrackPos = static_cast<int>(pos);
            NotifyScroll(plat::SB_THUMBTRACK, m_si.nPos);
        }
        return;
    }
    if (!plat::isWindow(self)) return;
    if (m_nPressedPart != kPartNone) m_bOutside = !StoredPartRect(m_nPressedPart).contains(p);
}

void CMyScrollBar::onMouseLeave()
{
    m_bTracking = false;
    m_crThumb = kScrollThumbFace;
    Redraw();
}

void CMyScrollBar::onLButtonUp(std::uint32_t, plat::Point)
{
    releaseCapture();
    const plat::WindowId self = id();
    // The release goes to the parent itself (the table window), not to the bound grid.
    if (plat::Window* target = parent())
        target->send(plat::WM_LBUTTONUP, plat::MK_LBUTTON, static_cast<plat::LParam>(-1));
    if (!plat::isWindow(self)) return;
    if (m_bDragging)
        m_bDragging = false;
    else
        m_nPressedPart = kPartNone;
}

plat::LParam CMyScrollBar::windowProc(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    switch (msg) {
    case plat::WM_LBUTTONDBLCLK: return 1;  // the second press of a double click does not scroll
    case plat::SBM_SETSCROLLINFO:
        if (!StoreOwnScrollInfo(m_si, reinterpret_cast<const plat::ScrollInfo*>(l))) return 0;
        if (w) Redraw();
        return 1;
    case plat::SBM_GETSCROLLINFO: return ReadOwnScrollInfo(m_si, reinterpret_cast<plat::ScrollInfo*>(l)) ? 1 : 0;
    default: return plat::Window::windowProc(msg, w, l);
    }
}

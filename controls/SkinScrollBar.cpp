// The skinned scroll bar: geometry by the bar's own scroll information, drawing from the skin
// cells straight to the window, thumb dragging, hot parts and the held-part repeat.
#include "controls/SkinScrollBar.h"

#include "controls/MyScrollBarInfo.h"
#include "platform/controls/ControlConstants.h"
#include "platform/controls/ControlMessages.h"
#include "platform/controls/Resources.h"
#include "platform/paint/Dc.h"
#include "platform/paint/PaintConstants.h"
#include "platform/ui/Input.h"

#include <algorithm>
#include <optional>

namespace {

constexpr int kSkinColumns = 9;
constexpr int kHorizontalColumnShift = 4;
constexpr int kColumnThumb = 2;
constexpr int kColumnTrack = 3;
constexpr int kCapPixels = 3;
constexpr int kMinThumb = 6;      // a thumb of 5 px or less is drawn this long
constexpr int kThumbTrackMin = 5;  // a track this short or shorter has no thumb
constexpr int kTableSkinCell = 13;

// The table windows' skin, drawn here: grey arrow cells with dark triangles, a framed thumb
// (its 3-px caps darker) and a light track, one row only.
plat::Image DrawTableSkin()
{
    const int w = kTableSkinCell;
    plat::Bitmap bmp(w * kSkinColumns, w);
    bmp.fill(plat::rgb(0xD4, 0xD0, 0xC8));
    const plat::Color dark = plat::rgb(0x40, 0x40, 0x40);
    for (int half = 0; half < 2; ++half) {
        const int base = half * kHorizontalColumnShift * w;
        for (int i = 0; i < 4; ++i) {
            for (int j = -i; j <= i; ++j) {
                const int c = w / 2 + j;
                const int up = 4 + i, down = 8 - i;
                if (half == 0) {
                    bmp.setPixel(base + c, up, dark);            // up arrow
                    bmp.setPixel(base + w + c, down, dark);      // down arrow
                } else {
                    bmp.setPixel(base + up, c, dark);            // left arrow
                    bmp.setPixel(base + w + down, c, dark);      // right arrow
                }
            }
        }
        const int thumb = base + kColumnThumb * w;
        for (int y = 0; y < w; ++y)
            for (int x = 0; x < w; ++x) {
                const bool cap = half == 0 ? (y < kCapPixels || y >= w - kCapPixels)
                                           : (x < kCapPixels || x >= w - kCapPixels);
                bmp.setPixel(thumb + x, y, cap ? plat::rgb(0x80, 0x80, 0x80) : plat::rgb(0xB0, 0xB0, 0xB0));
                bmp.setPixel(base + kColumnTrack * w + x, y, plat::rgb(0xF0, 0xF0, 0xF0));
            }
    }
    return plat::Image(bmp);
}

} // namespace

CSkinScrollBar::CSkinScrollBar() { m_si.nTrackPos = -1; }

CSkinScrollBar::~CSkinScrollBar() { destroy(); }

bool CSkinScrollBar::Create(std::uint32_t style, const plat::Rect& rect, plat::Window* parent, std::uint32_t id)
{
    if (!parent) return false;
    return createChild(*parent, rect, id, style | plat::WS_CHILD);
}

const plat::Bitmap* CSkinScrollBar::TableSkin()
{
    static std::optional<plat::Bitmap> skin;
    if (!skin) {
        if (!plat::resources::contains(plat::ResourceKind::Bitmap, kIdbTableScrollSkin))
            plat::resources::addBitmap(kIdbTableScrollSkin, DrawTableSkin);
        std::optional<plat::Image> image = plat::resources::bitmap(kIdbTableScrollSkin);
        if (!image || image->isNull()) return nullptr;
        skin = image->bitmap().clone();
    }
    return &*skin;
}

int SkinCellWidthOf(const plat::Bitmap* skin) { return skin ? skin->width() / kSkinColumns : 0; }

plat::Rect ThickenToSkinCell(plat::Rect bar, bool vertical, int cellWidth)
{
    if (vertical)
        bar.right = bar.left + cellWidth;
    else
        bar.bottom = bar.top + cellWidth;
    return bar;
}

plat::Rect CSkinScrollBar::SetSkinBitmap(const plat::Bitmap* skin)
{
    m_pSkin = skin;
    m_nCellWidth = SkinCellWidthOf(skin);
    return ThickenToSkinCell(rectInParent(), IsVerticalBar(), m_nCellWidth);
}

bool CSkinScrollBar::IsVerticalBar() const { return (style() & plat::SBS_VERT) != 0; }

// ---- geometry ----------------------------------------------------------------------------

int CSkinScrollBar::Span() const { return m_si.nMax - m_si.nMin - static_cast<int>(m_si.nPage) + 1; }

int CSkinScrollBar::TrackLength() const { return std::max(0, m_nLength - 2 * m_nCellWidth); }

int CSkinScrollBar::ArrowLength() const { return TrackLength() > 0 ? m_nCellWidth : m_nLength / 2; }

int CSkinScrollBar::DrawThumbLength() const
{
    const int T = TrackLength();
    const long long range = static_cast<long long>(m_si.nMax) - m_si.nMin + 1;
    // A range of no size has no thumb (it would divide by zero).
    if (T <= kThumbTrackMin || Span() == 0 || range <= 0) return 0;
    const int len = static_cast<int>(static_cast<unsigned>(m_si.nPage * static_cast<unsigned>(T)) /
                                     static_cast<unsigned>(range));
    return len <= kThumbTrackMin ? kMinThumb : len;
}

int CSkinScrollBar::ThumbStart(int thumbLength) const
{
    const int S = Span();
    const int P = m_si.nTrackPos != -1 ? m_si.nTrackPos : m_si.nPos;
    const int free = TrackLength() - thumbLength;
    if (S == 0) return ArrowLength() + free / 2;
    return ArrowLength() + static_cast<int>(static_cast<long long>(P) * free / S);
}

plat::Rect CSkinScrollBar::AlongBar(int from, int to) const
{
    if (IsVerticalBar()) return {0, from, m_nCellWidth, to};
    return {from, 0, to, m_nCellWidth};
}

plat::Rect CSkinScrollBar::GetPartRect(int part) const
{
    const int A = ArrowLength();
    const int len = DrawThumbLength();
    const int start = ThumbStart(len);
    switch (part) {
    case plat::SB_LINEDOWN: return AlongBar(m_nLength - A, m_nLength);
    case plat::SB_PAGEUP: return AlongBar(A, start);
    case plat::SB_PAGEDOWN: return AlongBar(start + len, m_nLength - A);
    case plat::SB_THUMBTRACK: return AlongBar(start, start + len);
    default: return AlongBar(0, A);
    }
}

int CSkinScrollBar::PartFromPoint(plat::Point p) const
{
    const int c = Along(p);
    const int T = TrackLength();
    const long long range = static_cast<long long>(m_si.nMax) - m_si.nMin + 1;
    int len = 0;
    if (T > kThumbTrackMin && range > 0) {
        len = static_cast<int>(static_cast<unsigned>(m_si.nPage * static_cast<unsigned>(T)) /
                               static_cast<unsigned>(range));
        len = std::max(len, kMinThumb);
    }
    const int A = ArrowLength();
    const int start = ThumbStart(len);
    if (c < 0) return kPartNone;
    if (c < A) return plat::SB_LINEUP;
    if (c < start) return plat::SB_PAGEUP;
    if (c < start + len) return plat::SB_THUMBTRACK;
    if (c < m_nLength - A) return plat::SB_PAGEDOWN;
    return plat::SB_LINEDOWN;
}

plat::Rect CSkinScrollBar::GetSkinCell(int part, int state) const
{
    int column = 0;
    switch (part) {
    case plat::SB_LINEDOWN: column = 1; break;
    case plat::SB_PAGEUP:
    case plat::SB_PAGEDOWN: column = kColumnTrack; break;
    case plat::SB_THUMBTRACK: column = kColumnThumb; break;
    default: column = 0; break;
    }
    if (!IsVerticalBar()) column += kHorizontalColumnShift;
    const int W = m_nCellWidth;
    // A skin of the normal row alone shows its normal cells for the other states.
    if (!m_pSkin || (state + 1) * W > m_pSkin->height()) state = kStateNormal;
    return {column * W, state * W, (column + 1) * W, (state + 1) * W};
}

// ---- drawing -------------------------------------------------------------------------------

void CSkinScrollBar::DrawCell(plat::Dc& dc, const plat::Rect& target, plat::Dc& skin, const plat::Rect& cell) const
{
    if (target.isEmpty()) return;
    if (target.width() == cell.width() && target.height() == cell.height())
        dc.bitBlt(target.left, target.top, target.width(), target.height(), skin, cell.left, cell.top, plat::SRCCOPY);
    else
        dc.stretchBlt(target.left, target.top, target.width(), target.height(), skin, cell.left, cell.top,
                      cell.width(), cell.height(), plat::SRCCOPY);
}

void CSkinScrollBar::TileSkinCell(plat::Dc& dc, const plat::Rect& target, plat::Dc& skin, const plat::Rect& cell) const
{
    if (target.isEmpty() || cell.isEmpty()) return;
    for (int y = target.top; y < target.bottom; y += cell.height()) {
        const int h = std::min(cell.height(), target.bottom - y);
        for (int x = target.left; x < target.right; x += cell.width()) {
            const int w = std::min(cell.width(), target.right - x);
            dc.bitBlt(x, y, w, h, skin, cell.left, cell.top, plat::SRCCOPY);
        }
    }
}

void CSkinScrollBar::DrawCappedCell(plat::Dc& dc, const plat::Rect& target, plat::Dc& skin, const plat::Rect& cell) const
{
    if (target.isEmpty()) return;
    const int cap = kCapPixels;
    if (IsVerticalBar()) {
        const int w = std::min(target.width(), cell.width());
        dc.bitBlt(target.left, target.top, w, std::min(cap, target.height()), skin, cell.left, cell.top, plat::SRCCOPY);
        const int bottom = std::max(target.top, target.bottom - cap);
        dc.bitBlt(target.left, bottom, w, target.bottom - bottom, skin, cell.left, cell.bottom - (target.bottom - bottom),
                  plat::SRCCOPY);
        TileSkinCell(dc, {target.left, target.top + cap, target.right, target.bottom - cap}, skin,
                     {cell.left, cell.top + cap, cell.right, cell.bottom - cap});
    } else {
        const int h = std::min(target.height(), cell.height());
        dc.bitBlt(target.left, target.top, std::min(cap, target.width()), h, skin, cell.left, cell.top, plat::SRCCOPY);
        const int right = std::max(target.left, target.right - cap);
        dc.bitBlt(right, target.top, target.right - right, h, skin, cell.right - (target.right - right), cell.top,
                  plat::SRCCOPY);
        TileSkinCell(dc, {target.left + cap, target.top, target.right - cap, target.bottom}, skin,
                     {cell.left + cap, cell.top, cell.right - cap, cell.bottom});
    }
}

void CSkinScrollBar::DrawArrowState(int part, int state)
{
    if (!m_pSkin || !exists()) return;
    auto dc = getDc();
    plat::Dc skin;
    skin.selectBitmap(*m_pSkin);
    DrawCell(dc->dc(), GetPartRect(part), skin, GetSkinCell(part, state));
}

void CSkinScrollBar::DrawThumb(int state)
{
    if (!m_pSkin || !exists()) return;
    auto dc = getDc();
    plat::Dc skin;
    skin.selectBitmap(*m_pSkin);
    DrawCappedCell(dc->dc(), GetPartRect(plat::SB_THUMBTRACK), skin, GetSkinCell(plat::SB_THUMBTRACK, state));
}

void CSkinScrollBar::DrawTrackAndThumb()
{
    if (!m_pSkin || !exists()) return;
    auto dc = getDc();
    plat::Dc skin;
    skin.selectBitmap(*m_pSkin);
    const plat::Rect track = GetSkinCell(plat::SB_PAGEUP, kStateNormal);
    TileSkinCell(dc->dc(), GetPartRect(plat::SB_PAGEUP), skin, track);
    DrawCappedCell(dc->dc(), GetPartRect(plat::SB_THUMBTRACK), skin, GetSkinCell(plat::SB_THUMBTRACK, kStateNormal));
    TileSkinCell(dc->dc(), GetPartRect(plat::SB_PAGEDOWN), skin, track);
}

void CSkinScrollBar::onPaint(plat::Dc& dc)
{
    if (!m_pSkin) return;
    dc.fillSolidRect(clientRect(), plat::rgb(0, 0, 0));
    plat::Dc skin;
    skin.selectBitmap(*m_pSkin);
    DrawCell(dc, GetPartRect(plat::SB_LINEUP), skin, GetSkinCell(plat::SB_LINEUP, kStateNormal));
    DrawCell(dc, GetPartRect(plat::SB_LINEDOWN), skin, GetSkinCell(plat::SB_LINEDOWN, kStateNormal));
    DrawCappedCell(dc, GetPartRect(plat::SB_THUMBTRACK), skin, GetSkinCell(plat::SB_THUMBTRACK, kStateNormal));
    const plat::Rect track = GetSkinCell(plat::SB_PAGEUP, kStateNormal);
    TileSkinCell(dc, GetPartRect(plat::SB_PAGEUP), skin, track);
    TileSkinCell(dc, GetPartRect(plat::SB_PAGEDOWN), skin, track);
}

// ---- messages --------------------------------------------------------------------------------

void CSkinScrollBar::Notify(int code, int pos)
{
    plat::Window* target = NotifyWindow();
    if (!target) return;
    const plat::MsgId msg = IsVerticalBar() ? plat::WM_VSCROLL : plat::WM_HSCROLL;
    target->send(msg, plat::makeWParam(static_cast<std::uint32_t>(code), static_cast<std::uint32_t>(pos) & 0xFFFF),
                 static_cast<plat::LParam>(id()));
}

void CSkinScrollBar::onSize(std::uint32_t type, int cx, int cy) { m_nLength = IsVerticalBar() ? cy : cx; }

void CSkinScrollBar::onLButtonDown(std::uint32_t flags, plat::Point p)
{
    setCapture();
    const int part = PartFromPoint(p);
    if (part == plat::SB_THUMBTRACK) {
        m_bDragging = true;
        m_ptDrag = p;
        m_nDragPos = m_si.nPos;
        m_si.nTrackPos = m_si.nPos;
        return;
    }
    if (part == kPartNone) return;
    m_nPressedPart = part;
    const plat::WindowId self = id();
    Notify(part);
    if (!plat::isWindow(self)) return;  // the parent may close the bar
    setTimer(kSkinScrollDelayTimer, kSkinScrollDelayMs);
    m_bPaused = false;
    if (part == plat::SB_LINEUP || part == plat::SB_LINEDOWN) DrawArrowState(part, kStatePressed);
}

void CSkinScrollBar::onTimer(std::uint32_t timerId)
{
    if (timerId == kSkinScrollDelayTimer) {
        m_bRepeating = true;
        killTimer(kSkinScrollDelayTimer);
        setTimer(kSkinScrollRepeatTimer, kSkinScrollRepeatMs);
        timerId = kSkinScrollRepeatTimer;
    }
    if (timerId != kSkinScrollRepeatTimer || m_bPaused) return;
    switch (m_nPressedPart) {
    case plat::SB_LINEUP:
        if (m_si.nPos == m_si.nMin) {
            killTimer(kSkinScrollRepeatTimer);
            return;
        }
        Notify(plat::SB_LINEUP);
        return;
    case plat::SB_LINEDOWN:
        // The maximum, not the last position a page leaves: with a page the repeat runs on.
        if (m_si.nPos == m_si.nMax) {
            killTimer(kSkinScrollRepeatTimer);
            return;
        }
        Notify(plat::SB_LINEDOWN);
        return;
    case plat::SB_PAGEUP:
    case plat::SB_PAGEDOWN: {
        const plat::Point p = screenToClient(plat::getCursorPos());
        if (GetPartRect(plat::SB_THUMBTRACK).contains(p)) {
            killTimer(kSkinScrollRepeatTimer);
            return;
        }
        Notify(m_nPressedPart);
        return;
    }
    default: return;
    }
}

void CSkinScrollBar::onMouseMove(std::uint32_t flags, plat::Point p) { HandleMove(flags, p); }

void CSkinScrollBar::onMouseLeave()
{
    m_bTracking = false;
    HandleMove(0xFFFFFFFFu, {-1, -1});
}

void CSkinScrollBar::HandleMove(std::uint32_t flags, plat::Point p)
{
    // The platform tells every window when the mouse leaves; asking is remembered all the same.
    if (!m_bTracking && flags != 0xFFFFFFFFu) m_bTracking = true;
    if (m_bDragging) {
        const int T = TrackLength();
        int len = DrawThumbLength();
        if (T < kMinThumb) len = 0;
        const int free = T - len;
        const int S = Span();
        const int delta = Along(p) - Along(m_ptDrag);
        int pos = (free == 0 ? 0 : static_cast<int>(static_cast<long long>(S) * delta / free)) + m_nDragPos;
        if (pos < m_si.nMin) pos = m_si.nMin;
        if (pos > S) pos = S;
        if (pos == m_si.nTrackPos) return;
        const plat::Rect old = GetPartRect(plat::SB_THUMBTRACK);
        const bool forward = pos > m_si.nTrackPos;
        m_si.nTrackPos = pos;
        const plat::Rect now = GetPartRect(plat::SB_THUMBTRACK);
        if (m_pSkin) {
            auto dc = getDc();
            plat::Dc skin;
            skin.selectBitmap(*m_pSkin);
            const plat::Rect track = GetSkinCell(plat::SB_PAGEUP, kStateNormal);
            const plat::Rect left = forward ? AlongBar(Along(old.topLeft()), Along(now.topLeft()))
                                            : AlongBar(Along({now.right, now.bottom}), Along({old.right, old.bottom}));
            TileSkinCell(dc->dc(), left, skin, track);
            DrawCappedCell(dc->dc(), now, skin, GetSkinCell(plat::SB_THUMBTRACK, kStatePressed));
        }
        Notify(plat::SB_THUMBTRACK, pos);
        return;
    }
    if (m_nPressedPart != kPartNone) {
        const bool outside = !GetPartRect(m_nPressedPart).contains(p);
        if (outside != m_bPaused && (m_nPressedPart == plat::SB_LINEUP || m_nPressedPart == plat::SB_LINEDOWN))
            DrawArrowState(m_nPressedPart, outside ? kStateNormal : kStatePressed);
        m_bPaused = outside;
        return;
    }
    const int part = PartFromPoint(p);
    if (part == m_nHotPart) return;
    auto redraw = [this](int which, int state) {
        if (which == plat::SB_THUMBTRACK) DrawThumb(state);
        else if (which == plat::SB_LINEUP || which == plat::SB_LINEDOWN) DrawArrowState(which, state);
    };
    redraw(m_nHotPart, kStateNormal);
    redraw(part, kStateHot);
    m_nHotPart = part;
}

void CSkinScrollBar::onLButtonUp(std::uint32_t flags, plat::Point p)
{
    releaseCapture();
    if (m_bDragging) {
        m_bDragging = false;
        const plat::WindowId self = id();
        Notify(plat::SB_THUMBPOSITION, m_si.nTrackPos);
        if (!plat::isWindow(self)) return;
        if (m_si.nTrackPos != m_si.nPos && m_pSkin) {
            // The parent kept its position: the thumb goes back there.
            auto dc = getDc();
            plat::Dc skin;
            skin.selectBitmap(*m_pSkin);
            TileSkinCell(dc->dc(), GetPartRect(plat::SB_THUMBTRACK), skin, GetSkinCell(plat::SB_PAGEUP, kStateNormal));
        }
        m_si.nTrackPos = -1;
        DrawThumb(GetPartRect(plat::SB_THUMBTRACK).contains(p) ? kStateHot : kStateNormal);
        return;
    }
    if (m_nPressedPart == kPartNone) return;
    if (m_bRepeating) {
        killTimer(kSkinScrollRepeatTimer);
        m_bRepeating = false;
    } else {
        killTimer(kSkinScrollDelayTimer);
    }
    if (m_nPressedPart == plat::SB_LINEUP || m_nPressedPart == plat::SB_LINEDOWN)
        DrawArrowState(m_nPressedPart, kStateNormal);
    m_nPressedPart = kPartNone;
}

plat::LParam CSkinScrollBar::windowProc(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    switch (msg) {
    case plat::SBM_SETSCROLLINFO:
        if (!StoreOwnScrollInfo(m_si, reinterpret_cast<const plat::ScrollInfo*>(l))) return 0;
        if (w) DrawTrackAndThumb();
        return 1;
    case plat::SBM_GETSCROLLINFO: return ReadOwnScrollInfo(m_si, reinterpret_cast<plat::ScrollInfo*>(l)) ? 1 : 0;
    case plat::WM_LBUTTONDBLCLK: return 1;  // the second press of a double click does not scroll
    default: return plat::Window::windowProc(msg, w, l);
    }
}

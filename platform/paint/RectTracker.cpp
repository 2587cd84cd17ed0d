#include "platform/paint/RectTracker.h"

#include "platform/paint/Brush.h"
#include "platform/paint/Cursor.h"
#include "platform/paint/Dc.h"
#include "platform/paint/PaintConstants.h"
#include "platform/paint/Pen.h"

#include <cstdlib>

namespace plat {

Rect RectTracker::normalized() const
{
    Rect r = rect;
    r.normalize();
    return r;
}

Rect RectTracker::trueRect() const
{
    Rect r = normalized();
    r.inflate(1, 1);
    return r;
}

std::uint32_t RectTracker::handleMask() const
{
    std::uint32_t mask = 0x0F;
    const int room = handleSize * 3;
    if (std::abs(rect.right - rect.left) - room > 4) mask |= 0x50;
    if (std::abs(rect.bottom - rect.top) - room > 4) mask |= 0xA0;
    return mask;
}

Rect RectTracker::handleRect(int hit) const
{
    const Rect r = normalized();
    const int s = handleSize;
    const int midX = (r.left + r.right - s) / 2, midY = (r.top + r.bottom - s) / 2;
    // Inside: flush with the edges; outside: centred on them.
    const bool inside = (style & kResizeOutside) == 0;
    const int left = inside ? r.left : r.left - s / 2, top = inside ? r.top : r.top - s / 2;
    const int right = inside ? r.right - s : r.right - s / 2, bottom = inside ? r.bottom - s : r.bottom - s / 2;
    Point at;
    switch (hit) {
    case kHitTopLeft: at = {left, top}; break;
    case kHitTopRight: at = {right, top}; break;
    case kHitBottomRight: at = {right, bottom}; break;
    case kHitBottomLeft: at = {left, bottom}; break;
    case kHitTop: at = {midX, top}; break;
    case kHitRight: at = {right, midY}; break;
    case kHitBottom: at = {midX, bottom}; break;
    case kHitLeft: at = {left, midY}; break;
    default: return {};
    }
    return {at.x, at.y, at.x + s, at.y + s};
}

int RectTracker::hitTest(Point p) const
{
    const Rect r = normalized();
    if (r.left == r.right && r.top == r.bottom) return kHitNothing;
    if (style & (kResizeInside | kResizeOutside)) {
        const std::uint32_t mask = handleMask();
        for (int h = kHitTopLeft; h <= kHitLeft; ++h) {
            if (!(mask & (1u << h))) continue;
            if (handleRect(h).contains(p)) return h;
        }
    }
    if (r.contains(p)) return kHitMiddle;
    return kHitNothing;
}

int RectTracker::cursorOf(int hit)
{
    switch (hit) {
    case kHitTopLeft:
    case kHitBottomRight: return IDC_SIZENWSE;
    case kHitTopRight:
    case kHitBottomLeft: return IDC_SIZENESW;
    case kHitTop:
    case kHitBottom: return IDC_SIZENS;
    case kHitLeft:
    case kHitRight: return IDC_SIZEWE;
    case kHitMiddle: return IDC_HAND;
    default: return IDC_SIZEALL;
    }
}

bool RectTracker::beginTrack(int hit, Point p)
{
    if (hit == kHitNothing) return false;
    // A handle names the edges of the normalised rectangle.
    rect = normalized();
    tracking_ = hit;
    start_ = rect;
    anchor_ = p;
    return true;
}

void RectTracker::trackTo(Point p)
{
    if (!isTracking()) return;
    const int dx = p.x - anchor_.x, dy = p.y - anchor_.y;
    Rect r = start_;
    const bool left = tracking_ == kHitTopLeft || tracking_ == kHitBottomLeft || tracking_ == kHitLeft;
    const bool right = tracking_ == kHitTopRight || tracking_ == kHitBottomRight || tracking_ == kHitRight;
    const bool top = tracking_ == kHitTopLeft || tracking_ == kHitTopRight || tracking_ == kHitTop;
    const bool bottom = tracking_ == kHitBottomLeft || tracking_ == kHitBottomRight || tracking_ == kHitBottom;
    if (tracking_ == kHitMiddle) {
        r.offset(dx, dy);
    } else {
        if (left) r.left += dx;
        if (right) r.right += dx;
        if (top) r.top += dy;
        if (bottom) r.bottom += dy;
    }
    rect = r;
}

void RectTracker::draw(Dc& dc) const
{
    const Rect frame = trueRect();
    const int oldRop = dc.setRop2(R2_XORPEN);
    const Pen oldPen = dc.selectPen(Pen((style & kDottedLine) ? PS_DOT : PS_SOLID, 1, rgb(255, 255, 255)));
    const Brush oldBrush = dc.selectBrush(Brush::null());
    // The dots' gaps stay as they are: an opaque background would fill them and the frame
    // would read solid again.
    const int oldBk = dc.setBkMode(TRANSPARENT);
    dc.rectangle(frame);
    if (style & (kResizeInside | kResizeOutside)) {
        const std::uint32_t mask = handleMask();
        for (int h = kHitTopLeft; h <= kHitLeft; ++h) {
            if (!(mask & (1u << h))) continue;
            const Rect box = handleRect(h);
            dc.fillRect(box, Brush(rgb(0, 0, 0)));
            dc.rectangle(box);
        }
    }
    dc.setBkMode(oldBk);
    dc.selectBrush(oldBrush);
    dc.selectPen(oldPen);
    dc.setRop2(oldRop);
}

} // namespace plat

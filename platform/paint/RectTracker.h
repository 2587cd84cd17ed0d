// A rubber-band rectangle with eight handles: hit test, the handles a size shows, following the
// mouse to move or resize it (the rectangle may turn inside out), its cursors and its XOR frame.
#pragma once

#include "platform/paint/Geometry.h"

#include <cstdint>

namespace plat {

class Dc;

class RectTracker {
public:
    // Styles.
    static constexpr std::uint32_t kSolidLine = 1;
    static constexpr std::uint32_t kDottedLine = 2;
    static constexpr std::uint32_t kResizeInside = 8;
    static constexpr std::uint32_t kResizeOutside = 16;
    // Hit test results: the eight handles, inside, nothing.
    enum Hit {
        kHitNothing = -1,
        kHitTopLeft = 0,
        kHitTopRight = 1,
        kHitBottomRight = 2,
        kHitBottomLeft = 3,
        kHitTop = 4,
        kHitRight = 5,
        kHitBottom = 6,
        kHitLeft = 7,
        kHitMiddle = 8,
    };

    RectTracker() = default;
    RectTracker(const Rect& r, std::uint32_t style) : rect(r), style(style) {}

    Rect rect{-1, -1, -1, -1};
    std::uint32_t style = kSolidLine | kResizeInside;
    int handleSize = 6;

    // The rectangle with left <= right and top <= bottom.
    Rect normalized() const;
    // The normalised rectangle widened by one pixel each side (where the frame is drawn).
    Rect trueRect() const;
    // Bit n set when handle n shows: the corners always, the edge middles once the rectangle
    // is longer than three handles and a little more on that side.
    std::uint32_t handleMask() const;
    // The square of a handle (inside the rectangle with kResizeInside, else centred on it).
    Rect handleRect(int hit) const;
    // A handle shown under p, else kHitMiddle inside the rectangle, else kHitNothing.
    int hitTest(Point p) const;
    // The standard cursor (IDC_*) of a hit: diagonal at corners, vertical or horizontal at the
    // edges, the hand inside, the four-way arrow otherwise.
    static int cursorOf(int hit);

    // Following the mouse: starts on a hit at p (false for kHitNothing), moves or resizes with
    // every point and ends; no normalising on the way.
    bool beginTrack(int hit, Point p);
    void trackTo(Point p);
    void endTrack() { tracking_ = kHitNothing; }
    bool isTracking() const { return tracking_ != kHitNothing; }

    // A one-pixel XOR frame outside the normalised rectangle and the shown handles (filled
    // black, outlined with the same XOR pen).
    void draw(Dc& dc) const;

private:
    int tracking_ = kHitNothing;
    Rect start_;
    Point anchor_;
};

} // namespace plat

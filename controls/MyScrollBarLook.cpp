// The shared drawings of the grey scroll bars.
#include "controls/MyScrollBarLook.h"

#include "platform/paint/Dc.h"
#include "platform/paint/PaintConstants.h"

#include <algorithm>

namespace {

constexpr int kChevronHalf = 4;   // half the chevron's width
constexpr int kChevronNear = 7;   // the tip's distance from the box's outer edge
constexpr int kChevronFar = 11;   // the arms' distance from it
constexpr int kGripSpacing = 2;

int CentreOf(int low, int extent) { return low + extent / 2; }

} // namespace

plat::Pen ScrollThinPen() { return plat::Pen(plat::PS_INSIDEFRAME, 1, kScrollLineColour); }

plat::Pen ScrollThickPen() { return plat::Pen(plat::PS_INSIDEFRAME, 2, kScrollLineColour); }

std::array<plat::Brush, kScrollGreyBrushes> MakeScrollGreyBrushes()
{
    std::array<plat::Brush, kScrollGreyBrushes> brushes;
    for (int i = 0; i < kScrollGreyBrushes; ++i) {
        const int g = kScrollGreyFirst + kScrollGreyStep * i;
        brushes[i] = plat::Brush(plat::rgb(g, g, g));
    }
    return brushes;
}

void DrawScrollStartArrow(plat::Dc& dc, const plat::Rect& box, bool vertical)
{
    if (vertical) {
        const int c = CentreOf(box.left, box.width());
        dc.moveTo(c + kChevronHalf, box.top + kChevronFar);
        dc.lineTo(c, box.top + kChevronNear);
        dc.lineTo(c - kChevronHalf, box.top + kChevronFar);
    } else {
        const int c = CentreOf(box.top, box.height());
        dc.moveTo(box.left + kChevronFar, c - kChevronHalf);
        dc.lineTo(box.left + kChevronNear, c);
        dc.lineTo(box.left + kChevronFar, c + kChevronHalf);
    }
}

void DrawScrollEndArrow(plat::Dc& dc, const plat::Rect& box, bool vertical)
{
    if (vertical) {
        const int c = CentreOf(box.left, box.width());
        dc.moveTo(c + kChevronHalf, box.bottom - kChevronFar);
        dc.lineTo(c, box.bottom - kChevronNear);
        dc.lineTo(c - kChevronHalf, box.bottom - kChevronFar);
    } else {
        const int c = CentreOf(box.top, box.height());
        dc.moveTo(box.right - kChevronFar, c - kChevronHalf);
        dc.lineTo(box.right - kChevronNear, c);
        dc.lineTo(box.right - kChevronFar, c + kChevronHalf);
    }
}

void DrawScrollThumbGrip(plat::Dc& dc, const plat::Rect& thumb, bool vertical)
{
    if (vertical) {
        const int c = CentreOf(thumb.top, thumb.height());
        for (int y : {c, c - kGripSpacing, c + kGripSpacing}) {
            dc.moveTo(thumb.right - 3, y);
            dc.lineTo(thumb.left + 1, y);
        }
    } else {
        const int c = CentreOf(thumb.left, thumb.width());
        for (int x : {c, c - kGripSpacing, c + kGripSpacing}) {
            dc.moveTo(x, thumb.top + 3);
            dc.lineTo(x, thumb.bottom - 4);
        }
    }
}

void DrawScrollGradientBox(plat::Dc& dc, const plat::Rect& box, bool vertical, bool reversed,
                           const std::array<plat::Brush, kScrollGreyBrushes>& brushes)
{
    if (box.isEmpty()) return;
    const int n = kScrollGreyBrushes;
    // Vertical bars shade across x (dark at the left); horizontal ones across y (light on top).
    const int extent = vertical ? box.width() : box.height();
    for (int i = 0; i < extent; ++i) {
        const int rising = i * n / extent;
        const bool darkFirst = vertical != reversed;
        const int index = std::clamp(darkFirst ? rising : n - rising, 0, n - 1);
        const plat::Rect line = vertical ? plat::Rect{box.left + i, box.top, box.left + i + 1, box.bottom}
                                         : plat::Rect{box.left, box.top + i, box.right, box.top + i + 1};
        dc.fillRect(line, brushes[index]);
    }
    plat::Rect frame = box;
    dc.frameRect(frame, plat::Brush(kScrollOuterFrame));
    frame.deflate(1, 1);
    if (!frame.isEmpty()) dc.frameRect(frame, plat::Brush(kScrollInnerFrame));
}

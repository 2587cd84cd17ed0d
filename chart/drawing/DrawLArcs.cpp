// The curved tools: the arc, the half arcs, the circle and the ellipse.
#include "chart/drawing/DrawLArc.h"
#include "chart/drawing/DrawLEllipseArc.h"
#include "chart/drawing/DrawLRadiusArc.h"
#include "chart/drawing/DrawLRadiusRoundArc.h"

#include "chart/figures/KtMinuteFigure.h"
#include "platform/paint/Cursor.h"
#include "platform/paint/Dc.h"
#include "platform/paint/PaintConstants.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr const char* kArcSection = "ArcLine1";
constexpr const char* kHalfArcSection = "ArcLine2";
constexpr const char* kEllipseSection = "EllispeLine";
constexpr double kHalfArcRatios[] = {0.666666, 0.611111, 0.5, 0.388888, 0.333333};
// How near a click must come to a curve: the ellipses' band and the circles' one.
constexpr double kArcEllipseBand = 3.0;
constexpr double kArcCircleBand = 5.0;

int ArcCursor(int handle) { return handle < 0 ? plat::IDC_SIZEALL : plat::IDC_SIZENWSE; }

void ArcLine(plat::Dc* dc, const plat::Rect& s)
{
    dc->moveTo(s.left, s.top);
    dc->lineTo(s.right, s.bottom);
}

// The full ellipse of the box, outline only (an arc whose ends meet).
void ArcOutline(plat::Dc* dc, plat::Rect box)
{
    box.normalize();
    const plat::Point p{box.right, (box.top + box.bottom) / 2};
    dc->arc(box, p, p);
}

// The click lies on the second anchor's side of the horizontal through the first.
bool ArcOnSecondSide(const plat::Rect& s, int y)
{
    const int dy = s.bottom - s.top;
    return !((dy >= 0 && y < s.top) || (dy < 0 && y > s.top));
}

bool ArcOnAnchorLine(const CMathBreakLine& line, int x, int y) { return line.HitTest({x, y}); }

int ArcDistance(const plat::Rect& s, int x, int y)
{
    return int(std::sqrt(double(x - s.left) * (x - s.left) + double(y - s.top) * (y - s.top)));
}

bool ArcInPreview(const CDrawLine& tool) { return (tool.GetShortFlags() & CDrawLine::kStatePreview) != 0; }

} // namespace

// --- the arc ---

CDrawLArc::CDrawLArc(const plat::Rect& rect, CKtMinuteFigure* owner) : CDrawLine(rect, owner)
{
    LoadPenSettings(kArcSection);
    m_pen = m_defaultPen;
    m_periodFlags = m_defaultPeriodFlags;
    // The shape keeps the rectangle up to date itself.
    m_bRemapOnDraw = 0;
}

plat::Point* CDrawLArc::GetHandlePoint(plat::Point* out, int handle) const { return AnchorHandlePoint(out, handle); }

int CDrawLArc::GetHandleCursor(int handle) const { return ArcCursor(handle); }

bool CDrawLArc::GetMathLine(CMathBreakLine* out, int)
{
    const LineSegment& s = GetSegment();
    return MakeBreakLine(out, s.first, s.second, GetStyle());
}

int CDrawLArc::HitTest(int x, int y, PaneHost* view, int, int)
{
    CMathBreakLine line;
    if (const int handle = BeginShapeHit(x, y, view, &line))
        return handle;
    if (line.IsEmpty())
        return 0;
    const plat::Rect& s = line.GetSegment();
    const int dx = s.right - s.left, dy = s.bottom - s.top;
    if (dx == 0 || dy == 0 || !ArcOnSecondSide(s, y))
        return 0;
    // The centre is straight above or below the second anchor, on the first's horizontal.
    return IsNearEllipse(std::abs(x - s.right), std::abs(y - s.top), std::abs(dx), std::abs(dy), kArcEllipseBand) ? -1 : 0;
}

void CDrawLArc::ApplyProperty(int, int) { OpenFamilySheet(kArcSection, false); }

void CDrawLArc::DrawShape(plat::Dc* dc)
{
    if (!dc)
        return;
    plat::Rect s;
    if (!GetDrawnSegment(&s))
        return;
    if (!ArcInPreview(*this))
        m_rect = s;
    const int dx = s.right - s.left, dy = s.bottom - s.top;
    if (dx == 0 || dy == 0) {
        ArcLine(dc, s);
        return;
    }
    plat::Rect box{s.left, s.top - dy, s.left + 2 * dx, s.top + dy};
    box.normalize();
    const plat::Point first{s.left, s.top}, far{s.left + 2 * dx, s.top};
    // Counter-clockwise from the end that makes the curve pass the second anchor.
    if ((dx > 0) == (dy > 0))
        dc->arc(box, first, far);
    else
        dc->arc(box, far, first);
}

// --- the half arcs ---

CDrawLRadiusArc::CDrawLRadiusArc(const plat::Rect& rect, CKtMinuteFigure* owner) : CDrawLRatioTool(rect, owner)
{
    std::copy(std::begin(kHalfArcRatios), std::end(kHalfArcRatios), m_ratios);
    for (int k = 0; k < kRatioCount; ++k)
        m_states[k] = k < int(std::size(kHalfArcRatios)) ? 1 : -1;
    LoadPenSettings(kHalfArcSection);
    ReadPercentList(kHalfArcSection, m_ratios, kRatioCount);
    m_pen = m_defaultPen;
    m_bRemapOnDraw = 0;
}

void CDrawLRadiusArc::Serialize(plat::Archive& ar)
{
    CDrawLine::Serialize(ar);
    SerializeArrays(ar, &m_dRadius);
}

plat::Point* CDrawLRadiusArc::GetHandlePoint(plat::Point* out, int handle) const
{
    return AnchorHandlePoint(out, handle);
}

int CDrawLRadiusArc::GetHandleCursor(int handle) const { return ArcCursor(handle); }

bool CDrawLRadiusArc::GetMathLine(CMathBreakLine* out, int line)
{
    if (line != 1 && line != 2) {
        if (out)
            *out = CMathBreakLine();
        return false;
    }
    const LineSegment& s = GetSegment();
    return MakeBreakLine(out, s.first, s.second, GetStyle());
}

bool CDrawLRadiusArc::SetRect(const plat::Rect* rect, PaneHost* view)
{
    if (rect)
        m_dRadius = std::hypot(double(rect->left - rect->right), double(rect->top - rect->bottom));
    return CDrawLine::SetRect(rect, view);
}

int CDrawLRadiusArc::HitTest(int x, int y, PaneHost* view, int, int)
{
    CMathBreakLine line;
    if (const int handle = BeginShapeHit(x, y, view, &line))
        return handle;
    if (line.IsEmpty())
        return 0;
    const plat::Rect& s = line.GetSegment();
    if (ArcOnAnchorLine(line, x, y))
        return -1;
    if (!ArcOnSecondSide(s, y))
        return 0;
    const double r = std::hypot(double(s.right - s.left), double(s.bottom - s.top));
    const int dist = ArcDistance(s, x, y);
    for (int k = 0; k < kHitRatios; ++k) {
        const double g = r * m_ratios[k];
        if (g - kArcCircleBand < dist && dist < g + kArcCircleBand)
            return -1;
    }
    return 0;
}

void CDrawLRadiusArc::ApplyProperty(int, int) { OpenRatioSheet(kHalfArcSection); }

void CDrawLRadiusArc::DrawShape(plat::Dc* dc)
{
    if (!dc)
        return;
    plat::Rect s;
    if (!GetDrawnSegment(&s))
        return;
    if (!ArcInPreview(*this))
        m_rect = s;
    ArcLine(dc, s);
    const int dy = s.bottom - s.top;
    const int r = int(std::hypot(double(s.right - s.left), double(dy)));
    const int last = std::min(GetHandleCount(), kRatioCount - 1);
    for (int k = 0; k <= last; ++k) {
        if (m_states[k] != 1)
            continue;
        const int g = int(r * m_ratios[k]);
        const plat::Rect box{s.left - g, s.top - g, s.left + g, s.top + g};
        const plat::Point right{s.left + g, s.top}, left{s.left - g, s.top};
        // The upper half when the second anchor lies above the first.
        if (dy < 0)
            dc->arc(box, right, left);
        else
            dc->arc(box, left, right);
    }
}

// --- the circle ---

CDrawLRadiusRoundArc::CDrawLRadiusRoundArc(const plat::Rect& rect, CKtMinuteFigure* owner) : CDrawLRoundShape(rect, owner)
{
    m_pen = m_defaultPen;
    m_periodFlags = m_defaultPeriodFlags;
}

int CDrawLRadiusRoundArc::HitTest(int x, int y, PaneHost* view, int, int)
{
    CMathBreakLine line;
    if (const int handle = BeginShapeHit(x, y, view, &line))
        return handle;
    if (line.IsEmpty())
        return 0;
    if (ArcOnAnchorLine(line, x, y))
        return -1;
    const plat::Rect& s = line.GetSegment();
    const double r = std::hypot(double(s.right - s.left), double(s.bottom - s.top));
    const int dist = ArcDistance(s, x, y);
    return r - kArcCircleBand < dist && dist < r + kArcCircleBand ? -1 : 0;
}

void CDrawLRadiusRoundArc::ApplyProperty(int, int) { OpenFamilySheet(kHalfArcSection, true); }

void CDrawLRadiusRoundArc::DrawShape(plat::Dc* dc)
{
    if (!dc)
        return;
    plat::Rect s;
    if (!GetDrawnSegment(&s))
        return;
    const plat::Pen old = dc->selectPen(plat::Pen(plat::PS_DOT, m_pen.width, m_pen.color));
    ArcLine(dc, s);
    dc->selectPen(old);
    const int r = int(std::hypot(double(s.right - s.left), double(s.bottom - s.top)));
    const plat::Rect box{s.left - r, s.top - r, s.left + r, s.top + r};
    if (ArcInPreview(*this) || m_nFill == 0) {
        ArcOutline(dc, box);
        return;
    }
    m_rect = s;
    dc->fillEllipseAlpha(box, m_pen.color, kFillAlpha);
}

// --- the ellipse ---

CDrawLEllipseArc::CDrawLEllipseArc(const plat::Rect& rect, CKtMinuteFigure* owner) : CDrawLRoundShape(rect, owner)
{
    m_pen = m_defaultPen;
}

int CDrawLEllipseArc::HitTest(int x, int y, PaneHost* view, int, int)
{
    CMathBreakLine line;
    if (const int handle = BeginShapeHit(x, y, view, &line))
        return handle;
    if (line.IsEmpty())
        return 0;
    const plat::Rect& s = line.GetSegment();
    const int w = std::abs(s.right - s.left), h = std::abs(s.bottom - s.top);
    if ((w == 0 || h == 0) && ArcOnAnchorLine(line, x, y))
        return -1;
    const int cx = std::min(s.left, s.right) + w / 2;
    const bool falling = (s.right > s.left) == (s.bottom > s.top);
    const int cy = falling ? std::min(s.top, s.bottom) + h / 2 : std::max(s.top, s.bottom) - h / 2;
    return IsNearEllipse(std::abs(x - cx), std::abs(y - cy), w / 2, h / 2, kArcEllipseBand) ? -1 : 0;
}

void CDrawLEllipseArc::ApplyProperty(int, int) { OpenFamilySheet(kEllipseSection, true); }

void CDrawLEllipseArc::DrawShape(plat::Dc* dc)
{
    if (!dc)
        return;
    plat::Rect s;
    if (!GetDrawnSegment(&s))
        return;
    if (s.left == s.right || s.top == s.bottom) {
        ArcLine(dc, s);
        return;
    }
    if (!ArcInPreview(*this) && m_nFill != 0) {
        m_rect = s;
        dc->fillEllipseAlpha(s, m_pen.color, kFillAlpha);
        return;
    }
    ArcOutline(dc, s);
}

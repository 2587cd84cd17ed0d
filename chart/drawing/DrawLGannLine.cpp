#include "chart/drawing/DrawLGannLine.h"

#include "chart/figures/KtMinuteFigure.h"
#include "platform/paint/Cursor.h"
#include "platform/ui/Messages.h"
#include "host/PaneHost.h"

#include <algorithm>

namespace {

constexpr const char* kGannSection = "spline";
constexpr double kGannDefaultRatios[] = {0.125, 0.25, 0.333, 0.5};
constexpr int kGannFirstMarker = 4;

} // namespace

CDrawLGannLine::CDrawLGannLine(const plat::Rect& rect, CKtMinuteFigure* owner) : CDrawLRatioTool(rect, owner)
{
    AddStyle(kStyleRightOpen);
    LoadPenSettings(kGannSection);
    std::copy(std::begin(kGannDefaultRatios), std::end(kGannDefaultRatios), m_ratios);
    ReadPercentList(kGannSection, m_ratios, kRatioCount);
    m_pen = m_defaultPen;
    // A fraction read from the list beyond the four defaults waits for the "档位" page.
    for (int k = 0; k < kRatioCount; ++k)
        m_states[k] = k < int(std::size(kGannDefaultRatios)) ? 1 : -1;
}

plat::Point* CDrawLGannLine::GetHandlePoint(plat::Point* out, int handle) const
{
    if (!AnchorHandlePoint(out, handle) || handle == 1 || handle == 2)
        return out;
    const int k = handle - kGannFirstMarker;
    if (k < 0 || k >= kRatioCount || !(m_ratios[k] > 0) || m_states[k] != 1)
        return out;
    // The marker sits on the diagonal at the height of the price fraction.
    const LineSegment& s = m_segment;
    const double y = double(int(s.first.y + int((s.second.y - s.first.y) * m_ratios[k])));
    auto* self = const_cast<CDrawLGannLine*>(this);  // the line maps through the figure only
    CMathBreakLine diagonal, level;
    if (!self->MakeBreakLine(&diagonal, s.first, s.second, 0) || diagonal.IsEmpty())
        return out;
    if (!self->MakeBreakLine(&level, {s.first.x, y}, {s.second.x, y}, 0) || level.IsEmpty())
        return out;
    plat::Point p;
    if (!diagonal.Intersect(level, &p))
        return out;
    const plat::Rect& d = diagonal.GetSegment();
    if (p.x < std::min(d.left, d.right) || p.x > std::max(d.left, d.right) || p.y < std::min(d.top, d.bottom) ||
        p.y > std::max(d.top, d.bottom))
        return out;
    *out = p;
    return out;
}

int CDrawLGannLine::GetHandleCursor(int handle) const { return handle < 0 ? plat::IDC_SIZEALL : plat::IDC_SIZENWSE; }

bool CDrawLGannLine::MoveHandle(int handle, int x, int y, PaneHost* view)
{
    if (handle > 0 && view && view->IsLastMouseMessage(plat::WM_LBUTTONUP))
        return true;
    if (!m_pOwnerFigure || !m_pOwnerFigure->GetInnerRect().contains({x, y}))
        return false;
    if (handle == 1 || handle == 2 || handle < 0)
        return CDrawLine::MoveHandle(handle, x, y, view);
    return false;
}

void CDrawLGannLine::ApplyProperty(int, int) { OpenRatioSheet(kGannSection); }

bool CDrawLGannLine::GetMathLine(CMathBreakLine* out, int line)
{
    if (!out)
        return false;
    *out = CMathBreakLine();
    const LineSegment& s = GetSegment();
    const double x1 = s.first.x, y1 = s.first.y, x2 = s.second.x, y2 = s.second.y;
    switch (line) {
    case 1: return MakeBreakLine(out, {x1, y1}, {x2, y1}, 0);
    case 2: return MakeBreakLine(out, {x2, y1}, {x2, y2}, 0);
    case 3: return MakeBreakLine(out, {x2, y2}, {x1, y2}, 0);
    case 4: return MakeBreakLine(out, {x1, y2}, {x1, y1}, 0);
    default: break;
    }
    const int c = CountRatios();
    if (line >= 2 * c + 5 && line <= 3 * c + 4) {
        const int k = line - 2 * c - 5;
        if (m_states[k] != 1)
            return false;
        return MakeBreakLine(out, s.first, {x2, y1 + (y2 - y1) * m_ratios[k]}, GetStyle());
    }
    if (line >= 3 * c + 5 && line <= 4 * c + 4)
        return GetTimeLine(out, line - 3 * c - 5);
    if (line == 4 * c + 5)
        return MakeBreakLine(out, s.first, s.second, 0);
    return false;
}

// The time lines are built in pixels: through the first anchor and the fraction of the box's
// width on its far horizontal side.
bool CDrawLGannLine::GetTimeLine(CMathBreakLine* out, int k)
{
    if (m_states[k] != 1 || !m_pOwnerFigure)
        return false;
    const plat::Rect px = m_pOwnerFigure->DataToRect(GetSegment());
    if (px.left == kInvalidPixel || px.right == kInvalidPixel)
        return false;
    const plat::Point a{px.left, px.top};
    const plat::Point b{int(px.left + (px.right - px.left) * m_ratios[k]), px.bottom};
    return MakePixelBreakLine(out, a, b, GetStyle());
}

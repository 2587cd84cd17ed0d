#include "chart/drawing/DrawLSpeedLine.h"

#include "platform/paint/Cursor.h"
#include "platform/paint/Dc.h"

#include <algorithm>

namespace {

constexpr const char* kSpeedSection = "MwmSpeedLine";
constexpr double kSpeedHalf = 0.5;
constexpr double kSpeedThreeQuarters = 0.75;
constexpr int kSpeedShown = 2;

} // namespace

CDrawLSpeedLine::CDrawLSpeedLine(const plat::Rect& rect, CKtMinuteFigure* owner) : CDrawLRatioTool(rect, owner)
{
    AddStyle(kStyleRightOpen);
    m_ratios[0] = kSpeedHalf;
    m_ratios[1] = kSpeedThreeQuarters;
    LoadPenSettings(kSpeedSection);
    ReadPercentList(kSpeedSection, m_ratios, kRatioCount);
    m_pen = m_defaultPen;
    // Only the first two fan lines are shown on a new tool, whatever the list holds.
    for (int k = 0; k < kRatioCount; ++k)
        m_states[k] = k < kSpeedShown ? 1 : -1;
}

plat::Point* CDrawLSpeedLine::GetHandlePoint(plat::Point* out, int handle) const
{
    return AnchorHandlePoint(out, handle);
}

int CDrawLSpeedLine::GetHandleCursor(int handle) const { return handle < 0 ? plat::IDC_SIZEALL : plat::IDC_SIZENWSE; }

bool CDrawLSpeedLine::MoveHandle(int handle, int x, int y, PaneHost* view)
{
    if (handle == 1 || handle == 2 || handle < 0)
        return CDrawLine::MoveHandle(handle, x, y, view);
    return false;
}

void CDrawLSpeedLine::ApplyProperty(int, int) { OpenRatioSheet(kSpeedSection); }

bool CDrawLSpeedLine::GetMathLine(CMathBreakLine* out, int line)
{
    if (!out)
        return false;
    *out = CMathBreakLine();
    if (line <= 4)
        return false;
    const int n = CountRatios();
    const LineSegment& s = GetSegment();
    if (line >= 2 * n + 5 && line <= 3 * n + 4) {
        const int k = line - 2 * n - 5;
        if (m_states[k] != 1)
            return false;
        return MakeBreakLine(out, s.first, {s.second.x, s.first.y + m_ratios[k] * (s.second.y - s.first.y)}, GetStyle());
    }
    if (line == 4 * n + 5)
        return MakeBreakLine(out, s.first, s.second, GetStyle());
    return false;
}

void CDrawLSpeedLine::DrawShape(plat::Dc* dc)
{
    if (!dc)
        return;
    const plat::Pen old = dc->selectPen(plat::Pen(int(m_pen.style), m_pen.width, m_pen.color));
    for (int i = 0; i <= GetHandleCount(); ++i) {
        CMathBreakLine line;
        if (!GetMathLine(&line, i) || line.IsEmpty())
            continue;
        const plat::Rect& r = line.GetSegment();
        dc->moveTo(r.left, r.top);
        dc->lineTo(r.right, r.bottom);
    }
    dc->selectPen(old);
}

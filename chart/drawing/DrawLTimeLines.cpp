#include "chart/drawing/DrawLTimeLines.h"

#include "chart/drawing/DrawLFibonacciLine.h"
#include "chart/drawing/DrawLPeriodicLine.h"
#include "chart/figures/KtMinuteFigure.h"
#include "common/settings/PublicData.h"
#include "platform/paint/Cursor.h"
#include "platform/paint/Dc.h"
#include "platform/paint/PaintConstants.h"
#include "platform/ui/Messages.h"
#include "host/PaneHost.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

constexpr double kPeriodicRatios[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
constexpr double kFibonacciRatios[] = {1, 2, 3, 5, 8, 13, 21, 34, 55, 89, 144, 233};
constexpr int kTimeGetBarFailed = 0;
constexpr int kTimeGetBarAfter = 3;
constexpr int kTimeLabelFirst = 3;
constexpr int kTimeLabelLast = 12;

bool TimeInvalid(const plat::Rect& r)
{
    return r.left == CDrawLine::kInvalidPixel || r.right == CDrawLine::kInvalidPixel;
}

} // namespace

CDrawLTimeLines::CDrawLTimeLines(const plat::Rect& rect, CKtMinuteFigure* owner, const char* section,
                                 const double* ratios)
    : CDrawLRatioTool(rect, owner), m_section(section)
{
    AddStyle(kStyleLeftOpen | kStyleRightOpen);
    LoadPenSettings(section);
    std::copy(ratios, ratios + kRatioCount, m_ratios);
    ReadPercentList(section, m_ratios, kRatioCount);
    m_pen = m_defaultPen;
    std::fill(m_states, m_states + kRatioCount, 1);
}

CDrawLPeriodicLine::CDrawLPeriodicLine(const plat::Rect& rect, CKtMinuteFigure* owner)
    : CDrawLTimeLines(rect, owner, "dengbi", kPeriodicRatios)
{
}

CDrawLFibonacciLine::CDrawLFibonacciLine(const plat::Rect& rect, CKtMinuteFigure* owner)
    : CDrawLTimeLines(rect, owner, "FeiBoNaQi", kFibonacciRatios)
{
}

plat::Point* CDrawLTimeLines::GetHandlePoint(plat::Point* out, int handle) const
{
    return AnchorHandlePoint(out, handle);
}

int CDrawLTimeLines::GetHandleCursor(int handle) const { return handle < 0 ? plat::IDC_SIZEALL : plat::IDC_SIZENWSE; }

void CDrawLTimeLines::ApplyProperty(int, int) { OpenRatioSheet(m_section); }

bool CDrawLTimeLines::FindBar(double date, int* index) const
{
    if (!m_pOwnerFigure)
        return false;
    return m_pOwnerFigure->FindBarByDate(double(std::int64_t(date)), index) != 0;
}

bool CDrawLTimeLines::GetMathLine(CMathBreakLine* out, int line)
{
    if (!out)
        return false;
    *out = CMathBreakLine();
    if (!m_pOwnerFigure || line < 1)
        return false;
    const LineSegment& s = GetSegment();
    double x = 0.0;
    if (line == 1) {
        x = s.first.x;
    } else if (line == 2) {
        x = s.second.x;
    } else {
        const int k = line - 2;
        if (k >= kRatioCount)
            return false;
        int b1 = 0, b2 = 0;
        if (!FindBar(s.first.x, &b1) || !FindBar(s.second.x, &b2) || m_states[k] != 1)
            return false;
        const int index = int(double(b1) + double(b2 - b1) * m_ratios[k]);
        double date = 0.0;
        const int found = m_pOwnerFigure->GetBarDate(index, &date);
        if (found == kTimeGetBarFailed || found == kTimeGetBarAfter)
            return false;
        x = double(std::uint32_t(date));
    }
    return MakeBreakLine(out, {x, s.first.y}, {x, s.second.y}, GetStyle());
}

void CDrawLTimeLines::DrawLabel(plat::Dc* dc, const plat::Rect& line, const std::string& text) const
{
    const int bottom = std::max(line.top, line.bottom);
    plat::Rect box{line.left, bottom - kLabelHeight, line.left + kLabelWidth, bottom};
    const plat::Color old = dc->setTextColor(m_pen.color);
    dc->drawText(text, box, plat::DT_LEFT | plat::DT_TOP);
    dc->setTextColor(old);
}

void CDrawLPeriodicLine::DrawShape(plat::Dc* dc)
{
    if (!dc || !m_pOwnerFigure)
        return;
    int b1 = 0, b2 = 0;
    if (!FindBar(m_segment.first.x, &b1) || !FindBar(m_segment.second.x, &b2))
        return;
    for (int i = 1; i <= GetLineCount(); ++i) {
        CMathBreakLine line;
        if (!GetMathLine(&line, i) || line.IsEmpty())
            continue;
        const plat::Rect& s = line.GetSegment();
        dc->moveTo(s.left, s.top);
        dc->lineTo(s.right, s.bottom);
        if (i == 2)
            DrawLabel(dc, s, std::to_string(std::abs(b2 - b1)));
    }
}

void CDrawLFibonacciLine::DrawShape(plat::Dc* dc)
{
    if (!dc)
        return;
    for (int i = 1; i <= GetLineCount(); ++i) {
        CMathBreakLine line;
        if (!GetMathLine(&line, i) || line.IsEmpty())
            continue;
        const plat::Rect& s = line.GetSegment();
        dc->moveTo(s.left, s.top);
        dc->lineTo(s.right, s.bottom);
        if (i >= kTimeLabelFirst && i <= kTimeLabelLast && m_states[i - 2] == 1)
            DrawLabel(dc, s, std::to_string(int(m_ratios[i - 2])));
    }
}

void CDrawLFibonacciLine::Draw(plat::Dc* dc, const plat::Rect* clip)
{
    if (!dc || !m_pOwnerFigure)
        return;
    int b1 = 0, b2 = 0;
    if (!FindBar(m_segment.first.x, &b1) || !FindBar(m_segment.second.x, &b2))
        return;
    if (b2 != b1 + 1) {
        double date = 0.0;
        if (m_pOwnerFigure->GetBarDate(b1 + 1, &date) == kTimeGetBarFailed)
            return;
        m_segment.second.x = date;
        if (!m_bPreviewPending)
            m_previewSegment = m_segment;
    }
    const plat::Rect r = m_pOwnerFigure->DataToRect(m_segment);
    if (TimeInvalid(r))
        return;
    m_rect = r;
    m_segment.pixels = r;
    if (!Intersects(clip))
        return;
    // The base sequence without the period test and the remap; the preview stays pending.
    const std::int32_t remap = m_bRemapOnDraw;
    const std::int32_t pending = m_bPreviewPending;
    const std::int32_t flags[kPeriodFlagCount] = {1};
    auto savedFlags = m_periodFlags;
    std::copy(flags, flags + 1, m_periodFlags.begin());
    m_bRemapOnDraw = 0;
    CDrawLine::Draw(dc, clip);
    m_bRemapOnDraw = remap;
    m_periodFlags = savedFlags;
    if (!m_pOwnerFigure->IsCurrentDrawObj(this))
        m_bPreviewPending = pending;
}

bool CDrawLFibonacciLine::MoveHandle(int handle, int x, int y, PaneHost* view)
{
    if (handle != 1 && handle != 2)
        return CDrawLine::MoveHandle(handle, x, y, view);
    if (view && view->IsLastMouseMessage(plat::WM_LBUTTONUP))
        return true;
    m_nDraggedHandle = handle;
    LineSegment copy = m_segment;
    int b1 = 0, b2 = 0;
    if (!FindBar(copy.first.x, &b1) || !FindBar(copy.second.x, &b2))
        return false;
    if (b1 == b2) {
        double date = 0.0;
        if (m_pOwnerFigure->GetBarDate(b2 + 1, &date) == kTimeGetBarFailed)
            return false;
        copy.second.x = date;
    }
    plat::Rect r = m_pOwnerFigure->DataToRect(copy);
    if (TimeInvalid(r))
        return false;
    if (handle == 1)
        r.top = y;
    else
        r.bottom = y;
    return SetRect(&r, view);
}

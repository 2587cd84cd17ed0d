#include "chart/drawing/DrawLRatioLevels.h"

#include "chart/drawing/DrawLGoldenLine.h"
#include "chart/drawing/DrawLPercentLine.h"
#include "chart/drawing/DrawLWaveBandLine.h"
#include "chart/figures/KtMinuteFigure.h"
#include "platform/base/Archive.h"
#include "platform/base/NumberText.h"
#include "platform/paint/Cursor.h"
#include "platform/paint/Dc.h"
#include "platform/paint/PaintConstants.h"
#include "platform/ui/Messages.h"
#include "host/PaneHost.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

constexpr int kRatioFirstLevelLine = 3;
constexpr int kRatioFirstHandle = 4;
constexpr int kRatioDotStyle = 2;

constexpr double kPercentRatios[] = {0.125, 0.25, 0.33, 0.375, 0.5, 0.625, 0.667, 0.75, 0.875};
constexpr double kWaveBandRatios[] = {0.25, 0.33, 0.5};
constexpr double kGoldenRatios[] = {0.236, 0.382, 0.5, 0.618, 1.618, 2.618};

constexpr CDrawLRatioLevels::Design kPercentDesign{
    "PercentLine", kPercentRatios, 9, CDrawLRatioLevels::LabelKind::Percent, 20, true};
constexpr CDrawLRatioLevels::Design kWaveBandDesign{
    "bdline", kWaveBandRatios, 3, CDrawLRatioLevels::LabelKind::Percent, 40, false};
constexpr CDrawLRatioLevels::Design kGoldenDesign{
    "GoldenLine", kGoldenRatios, 6, CDrawLRatioLevels::LabelKind::Ratio, 40, false};

constexpr std::uint32_t kGoldenGreen = 0x0000FF00;
constexpr std::uint32_t kGoldenYellow = 0x0000FFFF;
constexpr std::uint32_t kGoldenBlue = 0x00FF0000;
constexpr int kGoldenCycle = 4;

} // namespace

CDrawLRatioLevels::CDrawLRatioLevels(const plat::Rect& rect, CKtMinuteFigure* owner, const Design& design)
    : CDrawLRatioTool(rect, owner), m_design(design)
{
    AddStyle(kStyleRightOpen);
    std::copy(design.ratios, design.ratios + design.ratioCount, m_ratios);
    LoadPenSettings(design.section);
    ReadPercentList(design.section, m_ratios, kRatioCount);
    m_pen = m_defaultPen;
    m_dLastLevel = 0.0;
    for (int k = 0; k < kRatioCount; ++k)
        m_states[k] = k < design.ratioCount ? 1 : -1;
}

CDrawLPercentLine::CDrawLPercentLine(const plat::Rect& rect, CKtMinuteFigure* owner)
    : CDrawLRatioLevels(rect, owner, kPercentDesign)
{
}

CDrawLWaveBandLine::CDrawLWaveBandLine(const plat::Rect& rect, CKtMinuteFigure* owner)
    : CDrawLRatioLevels(rect, owner, kWaveBandDesign)
{
}

CDrawLGoldenLine::CDrawLGoldenLine(const plat::Rect& rect, CKtMinuteFigure* owner)
    : CDrawLRatioLevels(rect, owner, kGoldenDesign)
{
}

int CDrawLRatioLevels::GetHandleCount() const { return CountRatios() + 3; }

// --- geometry ---

CMathBreakLine CDrawLRatioLevels::MakeLevelLine(const CDoublePoint& a, const CDoublePoint& b, std::uint32_t style)
{
    if (!m_pOwnerFigure)
        return {};
    plat::Point pa, pb;
    m_pOwnerFigure->DataToPoint2(&pa, a);
    if (pa.x == kInvalidPixel)
        return {};
    plat::Rect painter;
    m_pOwnerFigure->GetPainterRect(&painter);
    plat::Rect cross{0, 0, 0, 0};
    if (CMathLine(pa.x, pa.y, 0.0, true).ClipToRect(painter, &cross) < 2)
        return {};
    const int left = std::min(cross.left, cross.right), right = std::max(cross.left, cross.right);
    const bool leftOpen = (style & kStyleLeftOpen) != 0, rightOpen = (style & kStyleRightOpen) != 0;
    if (leftOpen && rightOpen)
        return CMathBreakLine(left, pa.y, right, pa.y);
    if (leftOpen)
        return CMathBreakLine(left, pa.y, pa.x, pa.y);
    if (rightOpen)
        return CMathBreakLine(pa.x, pa.y, right, pa.y);
    // Neither bit: from the first anchor's time to the second's.
    m_pOwnerFigure->DataToPoint2(&pb, b);
    if (pb.x == kInvalidPixel)
        return {};
    return CMathBreakLine(pa.x, pa.y, pb.x, pa.y);
}

CMathBreakLine CDrawLRatioLevels::GetAnchorLine()
{
    CMathBreakLine line;
    const LineSegment& s = GetSegment();
    MakeBreakLine(&line, s.first, s.second, 0);
    return line;
}

bool CDrawLRatioLevels::GetMathLine(CMathBreakLine* out, int line)
{
    if (!out)
        return false;
    *out = CMathBreakLine();
    const LineSegment& s = GetSegment();
    const double x1 = s.first.x, y1 = s.first.y, x2 = s.second.x, y2 = s.second.y;
    if (line == 1)
        *out = MakeLevelLine({x1, y1}, {x2, y1}, GetStyle());
    else if (line == 2)
        *out = MakeLevelLine({x1, y2}, {x2, y2}, GetStyle());
    else if (line >= kRatioFirstLevelLine && line < kRatioFirstLevelLine + kRatioCount) {
        const int k = line - kRatioFirstLevelLine;
        if (!(m_ratios[k] > 0) || m_states[k] != 1)
            return false;
        const double level = y1 + m_ratios[k] * (y2 - y1);
        m_dLastLevel = level;
        *out = MakeLevelLine({x1, level}, {x2, level}, GetStyle());
    } else {
        return false;
    }
    return !out->IsEmpty();
}

plat::Point* CDrawLRatioLevels::GetHandlePoint(plat::Point* out, int handle) const
{
    if (!out)
        return out;
    *out = {-1, -1};
    if (handle == 1) {
        *out = {m_rect.left, m_rect.top};
        return out;
    }
    if (handle == 2) {
        *out = {m_rect.right, m_rect.bottom};
        return out;
    }
    const int k = handle - kRatioFirstHandle;
    if (k < 0 || k >= kRatioCount || !(m_ratios[k] > 0) || m_states[k] != 1)
        return out;
    auto* self = const_cast<CDrawLRatioLevels*>(this);
    const LineSegment& s = m_segment;
    const double level = s.first.y + m_ratios[k] * (s.second.y - s.first.y);
    CMathBreakLine anchors, levelLine;
    if (!self->MakeBreakLine(&anchors, s.first, s.second, 0) ||
        !self->MakeBreakLine(&levelLine, {s.first.x, level}, {s.second.x, level}, 0))
        return out;
    plat::Point at;
    if (!anchors.Intersect(levelLine, &at))
        return out;
    const plat::Rect& a = anchors.GetSegment();
    if (at.x < std::min(a.left, a.right) || at.x > std::max(a.left, a.right) || at.y < std::min(a.top, a.bottom) ||
        at.y > std::max(a.top, a.bottom))
        return out;
    *out = at;
    return out;
}

int CDrawLRatioLevels::GetHandleCursor(int handle) const
{
    if (handle == 1 || handle == 2)
        return plat::IDC_SIZENWSE;
    if (handle == 3)
        return plat::IDC_ARROW;
    if (handle < 0)
        return plat::IDC_SIZEALL;
    const int k = handle - kRatioFirstHandle;
    return k >= 0 && k < kRatioCount && m_ratios[k] > 0 ? plat::IDC_SIZENWSE : 0;
}

// --- moves ---

bool CDrawLRatioLevels::MoveHandle(int handle, int x, int y, PaneHost* view)
{
    if (handle == 1 || handle == 2 || handle < 0)
        return CDrawLine::MoveHandle(handle, x, y, view);
    if (handle == 0)
        return false;
    if (view && view->IsLastMouseMessage(plat::WM_LBUTTONUP)) {
        // A dragged ratio is kept: the drawing file is written at the release.
        if (m_bRatioDragged) {
            m_bRatioDragged = false;
            NotifyChanged();
        }
        return true;
    }
    m_nDraggedHandle = 0;
    const int k = handle - kRatioFirstHandle;
    if (k < 0 || k >= kRatioCount || !(m_ratios[k] > 0))
        return false;
    const int ya = m_rect.top, yb = m_rect.bottom;
    if (y <= std::min(ya, yb) || y >= std::max(ya, yb) || ya == yb || m_states[k] != 1)
        return false;
    if (m_pOwnerFigure && view) {
        m_ratios[k] = double(ya - y) / double(ya - yb);
        m_bRatioDragged = true;
        view->InvalidateObject(nullptr);
    }
    const plat::Rect same = m_rect;
    return SetRect(&same, view);
}

bool CDrawLGoldenLine::MoveHandle(int handle, int x, int y, PaneHost* view)
{
    plat::Rect r = m_rect;
    if (handle == 1 || handle == 2) {
        if (handle == 1) {
            r.left = x;
            r.top = y;
        } else {
            r.right = x;
            r.bottom = y;
        }
        m_nDraggedHandle = handle;
        return SetRect(&r, view);
    }
    if (m_bPlacing)
        return MovePlacedCopy(x, y, view);
    if (view && view->IsLastMouseMessage(plat::WM_LBUTTONUP)) {
        m_nDraggedHandle = 0;
        r.offset(x - m_ptGrab.x, y - m_ptGrab.y);
        m_ptGrab = {x, y};
        return SetRect(&r, view);
    }
    plat::Rect preview = m_rcPreview;
    preview.offset(x - m_ptPreviewGrab.x, y - m_ptPreviewGrab.y);
    m_ptPreviewGrab = {x, y};
    return TrackTo(&preview, view);
}

int CDrawLGoldenLine::HitTest(int x, int y, PaneHost* view, int, int)
{
    for (int i = 1; i <= GetLineCount(); ++i) {
        plat::Point p;
        GetHandlePoint(&p, i);
        if (p.x == -1 && p.y == -1)
            continue;
        if (view)
            view->LPtoDPPoint(&p);
        plat::Rect square{p.x - kHandleHalf, p.y - kHandleHalf, p.x + kHandleHalf, p.y + kHandleHalf};
        if (view)
            view->DPtoLPRect(&square);
        if (x >= std::min(square.left, square.right) && x <= std::max(square.left, square.right) &&
            y >= std::min(square.top, square.bottom) && y <= std::max(square.top, square.bottom)) {
            if (i <= 2)
                return i;
            break;  // a level handle: the lines decide
        }
    }
    if (view && (view->IsLastMouseMessage(plat::WM_LBUTTONDOWN) || view->IsLastMouseMessage(plat::WM_LBUTTONUP)))
        SetStartPoint(x, y);
    for (int i = 1; i <= GetLineCount(); ++i) {
        CMathBreakLine line;
        if (!GetMathLine(&line, i) || line.IsEmpty())
            continue;
        const plat::Rect& s = line.GetSegment();
        if (x >= std::min(s.left, s.right) && x <= std::max(s.left, s.right) && line.HitTest({x, y}))
            return -i;
    }
    return 0;
}

int CDrawLGoldenLine::GetHandleCursor(int handle) const
{
    if (handle == 1 || handle == 2)
        return plat::IDC_SIZENWSE;
    return handle == 3 ? plat::IDC_ARROW : plat::IDC_SIZEALL;
}

std::uint32_t CDrawLGoldenLine::SequenceColor(std::int32_t sequence)
{
    switch ((sequence + 1) % kGoldenCycle) {
    case 0: return kGoldenGreen;
    case 2: return kGoldenYellow;
    case 3: return kGoldenBlue;
    default: return kKeepColor;
    }
}

void CDrawLGoldenLine::ApplySequence()
{
    const std::uint32_t color = SequenceColor(m_nSequence);
    if (color != kKeepColor)
        m_pen.color = color;
}

// --- drawing ---

std::string CDrawLRatioLevels::LabelText(int k) const
{
    if (k < 0 || k >= kRatioCount)
        return {};
    char ratio[64];
    if (m_design.label == LabelKind::Percent)
        plat::formatC(ratio, sizeof ratio, "%.2f%%", m_ratios[k] * 100.0);
    else
        plat::formatC(ratio, sizeof ratio, "%.3f", m_ratios[k]);
    const std::string price = FormatPrice(m_dLastLevel);
    return price.empty() ? std::string(ratio) : std::string(ratio) + " \\ " + price;
}

void CDrawLRatioLevels::DrawShape(plat::Dc* dc)
{
    if (!dc)
        return;
    PaneHost* view = m_pOwnerFigure ? m_pOwnerFigure->GetView() : nullptr;
    const bool labels = !(view && view->TestViewStyle(kNoLabelsStyle));
    const plat::Pen own(int(m_pen.style), m_pen.width, m_pen.color);
    const plat::Pen dotted(kRatioDotStyle, 1, m_pen.color);
    const plat::Pen old = dc->selectPen(own);
    auto drawLabel = [&](int i, const plat::Rect& s) {
        if (!labels || i <= 2 || m_states[i - kRatioFirstLevelLine] != 1)
            return;
        const std::string text = LabelText(i - kRatioFirstLevelLine);
        plat::Rect box{kLabelLeft, s.top - kLabelRise, std::max(s.left, s.right) - kLabelGap,
                       s.top - kLabelRise + m_design.labelHeight};
        const plat::Color oldColor = dc->setTextColor(m_pen.color);
        dc->drawText(text, box, plat::DT_RIGHT);
        dc->setTextColor(oldColor);
    };
    for (int i = 1; i <= GetHandleCount(); ++i) {
        CMathBreakLine line;
        if (!GetMathLine(&line, i) || line.IsEmpty())
            continue;
        const plat::Rect& s = line.GetSegment();
        dc->selectPen(i < kRatioFirstLevelLine ? dotted : own);
        if (m_design.labelFirst)
            drawLabel(i, s);
        dc->moveTo(s.left, s.top);
        dc->lineTo(s.right, s.bottom);
        if (!m_design.labelFirst)
            drawLabel(i, s);
    }
    const CMathBreakLine anchors = GetAnchorLine();
    if (!anchors.IsEmpty()) {
        dc->selectPen(dotted);
        const plat::Rect& s = anchors.GetSegment();
        dc->moveTo(s.left, s.top);
        dc->lineTo(s.right, s.bottom);
    }
    dc->selectPen(old);
}

// --- the sheet ---

void CDrawLRatioLevels::ApplyProperty(int, int) { OpenRatioSheet(m_design.section); }

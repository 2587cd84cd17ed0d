#include "chart/drawing/DrawLParallelLine.h"

#include "chart/figures/KtMinuteFigure.h"
#include "platform/base/Archive.h"
#include "platform/paint/Cursor.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "host/PaneHost.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kChannelSection = "prline";
constexpr float kChannelNoBarWidth = 0.00001f;
constexpr std::uint32_t kChannelKeyPlus = 107, kChannelKeyPlus2 = 187, kChannelKeyMinus = 109, kChannelKeyMinus2 = 189;

void ChannelShift(plat::Rect* r, plat::Point* third, int d)
{
    r->left += d;
    r->right += d;
    third->x += d;
}

} // namespace

CDrawLParallelLine::CDrawLParallelLine(const plat::Rect& rect, CKtMinuteFigure* owner) : CDrawLine(rect, owner)
{
    m_ptThirdPixel = {rect.right, rect.bottom};
    m_previewThird = m_thirdPoint;
    m_ptPreviewThirdPixel = m_ptThirdPixel;
    AddStyle(kStyleLeftOpen | kStyleRightOpen);
    LoadPenSettings(kChannelSection);
    m_pen = m_defaultPen;
}

void CDrawLParallelLine::Serialize(plat::Archive& ar)
{
    if (ar.isStoring() && m_pOwnerFigure && m_ptThirdPixel.x != kInvalidPixel) {
        CDoublePoint third;
        m_pOwnerFigure->PointToData2(&third, m_ptThirdPixel.x, m_ptThirdPixel.y, 0);
        m_thirdPoint = third;
    }
    CDrawLine::Serialize(ar);
    if (!ar.isStoring()) {
        // The pixel anchor is found again at the next drawing.
        m_ptThirdPixel = {kInvalidPixel, kInvalidPixel};
        m_previewThird = m_thirdPoint;
        m_ptPreviewThirdPixel = m_ptThirdPixel;
    }
}

plat::Point* CDrawLParallelLine::GetHandlePoint(plat::Point* out, int handle) const
{
    if (!out)
        return out;
    const bool preview = (GetShortFlags() & kStatePreview) != 0;
    const plat::Rect& r = preview ? m_rcPreview : m_rect;
    if (handle == 1)
        *out = {r.left, r.top};
    else if (handle == 2)
        *out = {r.right, r.bottom};
    else
        *out = preview ? m_ptPreviewThirdPixel : m_ptThirdPixel;
    return out;
}

int CDrawLParallelLine::GetHandleCursor(int handle) const { return handle < 0 ? plat::IDC_SIZEALL : plat::IDC_SIZENWSE; }

bool CDrawLParallelLine::GetMathLine(CMathBreakLine* out, int line)
{
    if (!out)
        return false;
    *out = CMathBreakLine();
    const LineSegment& s = GetSegment();
    if (line == 1 || line == 2)
        return MakeBreakLine(out, s.first, s.second, GetStyle());
    if (!m_pOwnerFigure)
        return false;
    const bool preview = (GetShortFlags() & kStatePreview) != 0;
    const plat::Rect& anchors = preview ? m_rcPreview : m_rect;
    plat::Point p;
    m_pOwnerFigure->DataToPoint2(&p, preview ? m_previewThird : m_thirdPoint);
    const plat::Rect px = m_pOwnerFigure->DataToRect(s);
    if (p.x == kInvalidPixel || px.left == kInvalidPixel || px.right == kInvalidPixel)
        return false;
    if (anchors.left == anchors.right) {
        // A vertical base: the base segment moved so that its second end sits on the third anchor.
        const plat::Rect moved{p.x - (anchors.right - anchors.left), p.y - (anchors.bottom - anchors.top), p.x, p.y};
        std::int32_t range[2] = {0, 0};
        const LineSegment data = m_pOwnerFigure->RectToData(moved, range);
        return MakeBreakLine(out, data.first, data.second, GetStyle());
    }
    // Any other parallel spans the drawing area whatever the extensions.
    const CMathLine base(px.left, px.top, px.right, px.bottom);
    const CMathLine parallel(p.x, p.y, base.m_slope, true);
    plat::Rect painter;
    m_pOwnerFigure->GetPainterRect(&painter);
    plat::Rect cross{0, 0, 0, 0};
    if (parallel.ClipToRect(painter, &cross) < 2)
        return false;
    *out = CMathBreakLine(cross.left, cross.top, cross.right, cross.bottom);
    return true;
}

void CDrawLParallelLine::Draw(plat::Dc* dc, const plat::Rect* clip)
{
    if (!dc || !IsShownInPeriod() || !m_pOwnerFigure)
        return;
    const plat::Rect r = m_pOwnerFigure->DataToRect(m_segment);
    m_pOwnerFigure->DataToPoint2(&m_ptThirdPixel, m_thirdPoint);
    if (r.left == kInvalidPixel || r.right == kInvalidPixel)
        return;
    m_rect = r;
    m_segment.pixels = r;
    m_bRemapOnDraw = 0;
    CDrawLine::Draw(dc, clip);
}

void CDrawLParallelLine::SetStartPoint(int x, int y)
{
    m_ptGrab = {x, y};
    m_ptPreviewGrab = {x, y};
    m_previewSegment = m_segment;
    m_previewThird = m_thirdPoint;
    const bool current = m_pOwnerFigure && m_pOwnerFigure->IsCurrentDrawObj(this);
    if (m_rect != m_rcPreview || current || m_ptThirdPixel != m_ptPreviewThirdPixel) {
        m_bPreviewPending = 1;
        m_rcPreview = m_rect;
        m_ptPreviewThirdPixel = m_ptThirdPixel;
    } else {
        m_bPreviewPending = 0;
    }
}

bool CDrawLParallelLine::MoveHandle(int handle, int x, int y, PaneHost* view)
{
    const bool release = view && view->IsLastMouseMessage(plat::WM_LBUTTONUP);
    if (handle > 0 && release)
        return true;
    if (!m_pOwnerFigure || !m_pOwnerFigure->GetInnerRect().contains({x, y}))
        return false;
    plat::Rect r = m_rect;
    plat::Point third = m_ptThirdPixel;
    if (handle >= 1 && handle <= 3) {
        if (handle == 1)
            r.left = x, r.top = y;
        else if (handle == 2)
            r.right = x, r.bottom = y;
        else
            third = {x, y};
        m_nDraggedHandle = handle;
    } else if (handle < 0) {
        if (m_bPlacing)
            return MovePlacedCopy(x, y, view);
        if (!release) {
            plat::Rect preview = m_rcPreview;
            plat::Point previewThird = m_ptPreviewThirdPixel;
            const int dx = x - m_ptPreviewGrab.x, dy = y - m_ptPreviewGrab.y;
            preview.offset(dx, dy);
            previewThird = {previewThird.x + dx, previewThird.y + dy};
            m_ptPreviewGrab = {x, y};
            return TrackTo3(&preview, previewThird, view);
        }
        m_nDraggedHandle = 0;
        const int dx = x - m_ptGrab.x, dy = y - m_ptGrab.y;
        r.offset(dx, dy);
        third = {third.x + dx, third.y + dy};
        m_ptGrab = {x, y};
    } else {
        return false;
    }
    return SetRect3(&r, third, view);
}

bool CDrawLParallelLine::MapThree(plat::Rect* rect, plat::Point* third, const LineSegment& reference,
                                  LineSegment* segment, CDoublePoint* thirdData, bool* clamped)
{
    std::int32_t range[2] = {0, 0};
    LineSegment s = m_pOwnerFigure->RectToData(*rect, range);
    if (rect->left == kInvalidPixel || rect->right == kInvalidPixel || s.first.x == kInvalidPixel ||
        s.second.x == kInvalidPixel)
        return false;
    CDoublePoint t;
    m_pOwnerFigure->PointToData2(&t, third->x, third->y, 0);
    if (t.x == kInvalidPixel)
        return false;
    const int movedSegment = m_pOwnerFigure->ClampSegmentToData(&s, &reference);
    const int movedThird = m_pOwnerFigure->ClampPointToData(&t);
    *clamped = movedSegment != 0 || movedThird != 0;
    if (*clamped) {
        // The three anchors move together so that the channel keeps its shape.
        plat::Point a, b, c;
        m_pOwnerFigure->DataToPoint2(&a, s.first);
        m_pOwnerFigure->DataToPoint2(&b, s.second);
        m_pOwnerFigure->DataToPoint2(&c, t);
        const int x1 = rect->left, x2 = rect->right, x3 = third->x;
        const bool between = x1 <= x2 ? (x3 >= x1 && x3 < x2) : (x3 <= x1 && x3 > x2);
        if (between || x3 < std::min(x1, x2)) {
            if (movedSegment == 1 || movedSegment == 4)
                ChannelShift(rect, third, a.x - x1);
            else if (movedSegment == 2 || movedSegment == 3)
                ChannelShift(rect, third, b.x - x2);
            if (movedThird == 1) {
                ChannelShift(rect, third, c.x - third->x);
                third->y = c.y;
            }
        } else if (movedThird == 1 || movedThird == 2) {
            ChannelShift(rect, third, c.x - x3);
            third->y = c.y;
        }
        s = m_pOwnerFigure->RectToData(*rect, range);
        m_pOwnerFigure->PointToData2(&t, third->x, third->y, 0);
        if (rect->left == kInvalidPixel || rect->right == kInvalidPixel || s.first.x == kInvalidPixel ||
            s.second.x == kInvalidPixel || t.x == kInvalidPixel)
            return false;
    }
    m_nRangeMax = range[0];
    m_nRangeMin = range[1];
    s.pixels = *rect;
    *segment = s;
    *thirdData = t;
    return true;
}

bool CDrawLParallelLine::SetRect3(const plat::Rect* rect, plat::Point third, PaneHost* view)
{
    if (!rect)
        return false;
    if (*rect == m_rect && third == m_ptThirdPixel) {
        m_bPreviewPending = 0;
        return false;
    }
    if (!view || !m_pOwnerFigure)
        return false;
    plat::Rect r = *rect;
    LineSegment segment;
    CDoublePoint thirdData;
    bool clamped = false;
    if (!MapThree(&r, &third, m_segment, &segment, &thirdData, &clamped))
        return false;
    // A committed third anchor sits on its bar.
    if (!clamped)
        m_pOwnerFigure->DataToPoint2(&third, thirdData);
    if (m_nDraggedHandle == 3) {
        SnapToBar(&thirdData, &third);
        m_nDraggedHandle = 0;
    }
    SnapDraggedEnd(&segment, &r);
    m_ptThirdPixel = third;
    m_thirdPoint = thirdData;
    CommitSegment(segment, r, view);
    return true;
}

void CDrawLParallelLine::OnCommitted()
{
    m_previewThird = m_thirdPoint;
    m_ptPreviewThirdPixel = m_ptThirdPixel;
}

bool CDrawLParallelLine::TrackTo3(const plat::Rect* rect, plat::Point third, PaneHost* view)
{
    if (!rect || (*rect == m_rcPreview && third == m_ptPreviewThirdPixel) || !view || !m_pOwnerFigure)
        return false;
    plat::Rect r = *rect;
    LineSegment segment;
    CDoublePoint thirdData;
    bool clamped = false;
    if (!MapThree(&r, &third, m_previewSegment, &segment, &thirdData, &clamped))
        return false;
    m_previewSegment = segment;
    m_rcPreview = r;
    m_ptPreviewThirdPixel = third;
    m_previewThird = thirdData;
    CKtMinuteFigure::InvalidateInView(this, view);
    return true;
}

int CDrawLParallelLine::OnToolKey(std::uint32_t key, std::uint32_t, std::uint32_t, PaneHost* view)
{
    if ((GetShortFlags() & kStateNoKeys) || !m_pOwnerFigure)
        return 0;
    const float width = m_pOwnerFigure->GetBarWidth();
    if (width == kChannelNoBarWidth)
        return 0;
    m_nKeyStep = std::floor(width) < 1.0f ? 1 : int(std::lround(width));
    const int step = m_nKeyStep;
    int dx = 0, dy = 0;
    switch (key) {
    case plat::VK_LEFT: dx = -step; break;
    case plat::VK_UP: dy = -step; break;
    case plat::VK_RIGHT: dx = step; break;
    case plat::VK_DOWN: dy = step; break;
    case kChannelKeyPlus:
    case kChannelKeyPlus2:
        if (m_nKeyStep < kMaxKeyStep)
            ++m_nKeyStep;
        return 1;
    case kChannelKeyMinus:
    case kChannelKeyMinus2:
        if (m_nKeyStep > kDefaultKeyStep)
            --m_nKeyStep;
        return 1;
    default: return 0;
    }
    plat::Rect r = m_rect;
    if (plat::getKeyState(plat::VK_CONTROL) < 0) {
        r.right += dx;
        r.bottom += dy;
    } else {
        r.offset(dx, dy);
    }
    const plat::Point third{m_ptThirdPixel.x + dx, m_ptThirdPixel.y + dy};
    if (view)
        view->InvalidateObject(nullptr);
    ConstrainRect(&r);
    std::int32_t range[2] = {0, 0};
    LineSegment segment = m_pOwnerFigure->RectToData(r, range);
    CDoublePoint thirdData;
    m_pOwnerFigure->PointToData2(&thirdData, third.x, third.y, 0);
    m_pOwnerFigure->ClampSegmentToData(&segment, &m_segment);
    // Both anchors on one bar is no channel.
    if (segment.first.x == segment.second.x)
        return 0;
    m_nRangeMax = range[0];
    m_nRangeMin = range[1];
    segment.pixels = r;
    m_segment = segment;
    m_rect = r;
    m_ptPreviewGrab = m_ptGrab;
    m_previewSegment = m_segment;
    m_rcPreview = m_rect;
    m_thirdPoint = thirdData;
    m_ptThirdPixel = third;
    m_previewThird = m_thirdPoint;
    m_ptPreviewThirdPixel = m_ptThirdPixel;
    if (view)
        view->InvalidateObject(nullptr);
    NotifyChanged();
    return 1;
}

void CDrawLParallelLine::BindToData(int period, const CodeInfo* code)
{
    if (BindThreeAnchors(period, code)) {
        m_previewSegment = m_segment;
        m_previewThird = m_thirdPoint;
    }
}

void CDrawLParallelLine::ApplyProperty(int, int)
{
    if (!m_pOwnerFigure || !GetView())
        return;
    int left = HasStyle(kStyleLeftOpen) ? 1 : 0;
    int right = HasStyle(kStyleRightOpen) ? 1 : 0;
    std::uint8_t pen[DrawLinePen::kSize] = {};
    m_pen.CopyTo(pen, int(sizeof pen));
    std::string name = kChannelSection;
    const DrawLineRequest records[] = {
        {kDrawLineObject, this, int(sizeof(CDrawLine))},
        {kDrawLineFigure, m_pOwnerFigure, int(sizeof(CKtMinuteFigure))},
        {kDrawLinePen, pen, int(sizeof pen)},
        {kDrawLineName, name.data(), int(name.size() + 1)},
        {kDrawLinePeriods, m_periodFlags.data(), int(sizeof(std::int32_t) * kPeriodFlagCount)},
    };
    if (EditInView(records, &left, &right) == 1)
        m_pen.CopyFrom(pen, int(sizeof pen));
    SendSaveDrawings();
}

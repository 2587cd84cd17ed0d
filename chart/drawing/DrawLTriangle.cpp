#include "chart/drawing/DrawLTriangle.h"

#include "chart/figures/KtMinuteFigure.h"
#include "platform/base/Archive.h"
#include "platform/paint/Dc.h"
#include "platform/ui/Messages.h"
#include "host/PaneHost.h"

namespace {

constexpr const char* kDrawLTriangleSection = "dwtrangle";

} // namespace

CDrawLTriangle::CDrawLTriangle(const plat::Rect& rect, CKtMinuteFigure* owner) : CDrawLRect(rect, owner)
{
    m_ptThird = {rect.right, rect.bottom};
    m_pen = m_defaultPen;
    if (m_pOwnerFigure) {
        std::int32_t beyond = 0;
        m_pOwnerFigure->PointToData(&m_thirdPoint, m_ptThird.x, m_ptThird.y, &beyond, 0);
    }
    m_previewSegment = m_segment;
    m_previewThird = m_thirdPoint;
    m_ptPreviewThirdPixel = m_ptThird;
}

void CDrawLTriangle::Serialize(plat::Archive& ar)
{
    if (ar.isStoring() && m_pOwnerFigure && m_ptThird.x != kInvalidPixel) {
        std::int32_t beyond = 0;
        CDoublePoint third;
        m_pOwnerFigure->PointToData(&third, m_ptThird.x, m_ptThird.y, &beyond, 0);
        m_thirdPoint = third;
    }
    CDrawLine::Serialize(ar);
    if (!ar.isStoring()) {
        // Not drawn yet: the pixel vertex is unknown and must not overwrite the data point.
        m_ptThird = {kInvalidPixel, kInvalidPixel};
        m_previewThird = m_thirdPoint;
        m_ptPreviewThirdPixel = m_ptThird;
    }
}

plat::Point* CDrawLTriangle::GetHandlePoint(plat::Point* out, int handle) const
{
    if (!out)
        return out;
    switch (handle) {
    case 1: *out = {m_rect.left, m_rect.top}; break;
    case 2: *out = {m_rect.right, m_rect.bottom}; break;
    case 3: *out = m_ptThird; break;
    default: *out = {0, 0}; break;
    }
    return out;
}

bool CDrawLTriangle::GetMathLine(CMathBreakLine* out, int line)
{
    if (!out)
        return false;
    *out = CMathBreakLine();
    const LineSegment& s = GetSegment();
    const CDoublePoint& third = (GetShortFlags() & kStatePreview) ? m_previewThird : m_thirdPoint;
    const CDoublePoint p1{s.first.x, s.first.y}, p2{s.second.x, s.second.y};
    switch (line) {
    case 1: return GetBreakLine(out, p1, p2, 0, 0, 0);
    case 2: return GetBreakLine(out, p2, third, 0, 0, 0);
    case 3: return GetBreakLine(out, third, p1, 0, 0, 0);
    default: return false;
    }
}

void CDrawLTriangle::DrawShape(plat::Dc* dc)
{
    if (!dc)
        return;
    const bool preview = (GetShortFlags() & kStatePreview) != 0;
    if (preview || !m_nFill || m_bPlacing) {
        for (int i = 1; i <= 3; ++i) {
            CMathBreakLine line;
            if (!GetMathLine(&line, i) || line.IsEmpty())
                continue;
            const plat::Rect& r = line.GetSegment();
            dc->moveTo(r.left, r.top);
            dc->lineTo(r.right, r.bottom);
        }
        return;
    }
    const plat::Point corners[3] = {{m_rect.left, m_rect.top}, {m_rect.right, m_rect.bottom}, m_ptThird};
    FillTranslucent(dc, corners, 3, m_pen.color);
}

void CDrawLTriangle::Draw(plat::Dc* dc, const plat::Rect* clip)
{
    if (!dc || !IsShownInPeriod() || !m_pOwnerFigure)
        return;
    plat::Rect r;
    if (!MapToPixels(&r))
        return;
    plat::Point third;
    std::int32_t beyond = 0;
    m_pOwnerFigure->DataToPoint(&third, m_thirdPoint, &beyond);
    if (third.x == kInvalidPixel)
        return;
    m_rect = r;
    m_segment.pixels = r;
    m_ptThird = third;
    DrawFamily(dc, clip);
}

void CDrawLTriangle::SetStartPoint(int x, int y)
{
    m_ptGrab = {x, y};
    m_ptPreviewGrab = {x, y};
    m_previewSegment = m_segment;
    m_previewThird = m_thirdPoint;
    const bool current = m_pOwnerFigure && m_pOwnerFigure->IsCurrentDrawObj(this);
    if (m_rcPreview != m_rect || current || m_ptPreviewThirdPixel != m_ptThird) {
        m_bPreviewPending = 1;
        m_rcPreview = m_rect;
        m_ptPreviewThirdPixel = m_ptThird;
    } else {
        m_bPreviewPending = 0;
    }
}

bool CDrawLTriangle::MoveHandle(int handle, int x, int y, PaneHost* view)
{
    const bool release = view && view->IsLastMouseMessage(plat::WM_LBUTTONUP);
    plat::Rect r = m_rect;
    plat::Point third = m_ptThird;
    if (handle >= 1 && handle <= 3) {
        if (release)
            return true;
        if (handle == 1) {
            r.left = x;
            r.top = y;
        } else if (handle == 2) {
            r.right = x;
            r.bottom = y;
        } else {
            third = {x, y};
        }
        m_nDraggedHandle = handle;
        return SetRect3(&r, third, view);
    }
    if (handle >= 0)
        return false;
    if (m_bPlacing)
        return MovePlacedCopy(x, y, view);
    if (!release) {
        plat::Rect preview = m_rcPreview;
        plat::Point previewThird = m_ptPreviewThirdPixel;
        const int dx = x - m_ptPreviewGrab.x, dy = y - m_ptPreviewGrab.y;
        preview.offset(dx, dy);
        previewThird.x += dx;
        previewThird.y += dy;
        m_ptPreviewGrab = {x, y};
        return TrackTo3(&preview, previewThird, view);
    }
    m_nDraggedHandle = 0;
    const int dx = x - m_ptGrab.x, dy = y - m_ptGrab.y;
    r.offset(dx, dy);
    third.x += dx;
    third.y += dy;
    m_ptGrab = {x, y};
    return SetRect3(&r, third, view);
}

bool CDrawLTriangle::SetRect3(const plat::Rect* rect, plat::Point third, PaneHost* view)
{
    if (!rect)
        return false;
    if (*rect == m_rect && third == m_ptThird) {
        m_bPreviewPending = 0;
        return false;
    }
    if (!view || !m_pOwnerFigure || rect->left == kInvalidPixel || rect->right == kInvalidPixel)
        return false;
    LineSegment segment;
    std::int32_t first = m_nBeyondFirst, second = m_nBeyondSecond;
    if (!MapFamily(*rect, &segment, &first, &second))
        return false;
    CDoublePoint thirdData;
    std::int32_t beyond = 0;
    m_pOwnerFigure->PointToData(&thirdData, third.x, third.y, &beyond, 0);
    if (thirdData.x == kInvalidPixel)
        return false;
    plat::Rect r = *rect;
    if (m_nDraggedHandle == 3)
        SnapToBar(&thirdData, &third);
    SnapDraggedEnd(&segment, &r);
    m_nBeyondFirst = first;
    m_nBeyondSecond = second;
    m_ptThird = third;
    m_thirdPoint = thirdData;
    CommitSegment(segment, r, view);
    return true;
}

void CDrawLTriangle::OnCommitted()
{
    CDrawLRect::OnCommitted();
    m_previewThird = m_thirdPoint;
    m_ptPreviewThirdPixel = m_ptThird;
}

bool CDrawLTriangle::TrackTo3(const plat::Rect* rect, plat::Point third, PaneHost* view)
{
    if (!rect || (*rect == m_rcPreview && third == m_ptPreviewThirdPixel) || !view || !m_pOwnerFigure)
        return false;
    if (rect->left == kInvalidPixel || rect->right == kInvalidPixel || third.x == kInvalidPixel)
        return false;
    LineSegment segment;
    std::int32_t first = m_nPreviewBeyondFirst, second = m_nPreviewBeyondSecond;
    if (!MapFamily(*rect, &segment, &first, &second))
        return false;
    CDoublePoint thirdData;
    std::int32_t beyond = 0;
    m_pOwnerFigure->PointToData(&thirdData, third.x, third.y, &beyond, 0);
    m_previewSegment = segment;
    m_nPreviewBeyondFirst = first;
    m_nPreviewBeyondSecond = second;
    m_rcPreview = *rect;
    m_ptPreviewThirdPixel = third;
    m_previewThird = thirdData;
    CKtMinuteFigure::InvalidateInView(this, view);
    return true;
}

int CDrawLTriangle::OnToolKey(std::uint32_t key, std::uint32_t, std::uint32_t, PaneHost* view)
{
    plat::Rect r = m_rect;
    plat::Point third = m_ptThird;
    const int moved = MoveByKey(key, &r, &third);
    if (moved != 2)
        return moved;
    if (view)
        view->InvalidateObject(nullptr);
    ConstrainRect(&r);
    LineSegment segment;
    std::int32_t first = m_nBeyondFirst, second = m_nBeyondSecond;
    if (!MapFamily(r, &segment, &first, &second))
        return 0;
    CDoublePoint thirdData;
    std::int32_t beyond = 0;
    m_pOwnerFigure->PointToData(&thirdData, third.x, third.y, &beyond, 0);
    if (segment.first.x == segment.second.x)
        return 0;
    m_segment = segment;
    m_nBeyondFirst = first;
    m_nBeyondSecond = second;
    m_rect = r;
    m_thirdPoint = thirdData;
    m_ptThird = third;
    m_ptPreviewGrab = m_ptGrab;
    m_previewSegment = m_segment;
    m_nPreviewBeyondFirst = first;
    m_nPreviewBeyondSecond = second;
    m_rcPreview = m_rect;
    m_previewThird = m_thirdPoint;
    m_ptPreviewThirdPixel = m_ptThird;
    if (view)
        view->InvalidateObject(nullptr);
    NotifyChanged();
    return 1;
}

void CDrawLTriangle::BindToData(int period, const CodeInfo* code)
{
    if (BindThreeAnchors(period, code)) {
        m_previewSegment = m_segment;
        m_previewThird = m_thirdPoint;
    }
}

void CDrawLTriangle::ApplyProperty(int, int) { OpenFamilySheet(kDrawLTriangleSection, true); }

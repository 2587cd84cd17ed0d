#include "chart/drawing/DrawLRect.h"

#include "chart/figures/KtMinuteFigure.h"
#include "chart/painter/KtLinear.h"
#include "platform/paint/Cursor.h"
#include "platform/paint/Dc.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "host/PaneHost.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr const char* kDrawLRectSection = "dwrect";
constexpr float kDrawLRectNoBarWidth = 0.00001f;
constexpr std::uint32_t kRectKeyLeft = 37, kRectKeyUp = 38, kRectKeyRight = 39, kRectKeyDown = 40;
constexpr std::uint32_t kRectKeyPlus = 107, kRectKeyPlus2 = 187, kRectKeyMinus = 109, kRectKeyMinus2 = 189;

bool DrawLRectInvalid(const plat::Rect& r)
{
    return r.left == CDrawLine::kInvalidPixel || r.right == CDrawLine::kInvalidPixel;
}

} // namespace

CDrawLRect::CDrawLRect(const plat::Rect& rect, CKtMinuteFigure* owner) : CDrawLine(rect, owner)
{
    LoadPenSettings(kDrawLRectSection);
    // Only the extensions come from the rectangle's section; the pen is that of all lines.
    m_pen = m_defaultPen;
    if (m_pOwnerFigure) {
        LineSegment s = m_pOwnerFigure->RectToData2(rect, &m_nBeyondFirst, &m_nBeyondSecond);
        std::int32_t range[2] = {0, 0};
        m_pOwnerFigure->RectToData(rect, range);
        m_nRangeMax = range[0];
        m_nRangeMin = range[1];
        s.pixels = rect;
        m_segment = s;
    }
    m_previewSegment = m_segment;
    m_nPreviewBeyondFirst = m_nBeyondFirst;
    m_nPreviewBeyondSecond = m_nBeyondSecond;
    m_bRemapOnDraw = 0;
}

void CDrawLRect::FillTranslucent(plat::Dc* dc, const plat::Point* points, int count, std::uint32_t color)
{
    if (!dc || !points || count < 3)
        return;
    dc->fillPolygonGradient(points, count, points[0], color, kFillAlpha, points[count - 1], color, kFillAlpha);
}

plat::Point* CDrawLRect::GetHandlePoint(plat::Point* out, int handle) const
{
    if (!out)
        return out;
    const plat::Rect& r = m_rect;
    switch (handle) {
    case 1: *out = {r.left, r.top}; break;
    case 2: *out = {r.right, r.top}; break;
    case 3: *out = {r.right, r.bottom}; break;
    case 4: *out = {r.left, r.bottom}; break;
    default: *out = {0, 0}; break;
    }
    return out;
}

int CDrawLRect::GetHandleCursor(int handle) const { return handle < 0 ? plat::IDC_SIZEALL : plat::IDC_SIZENWSE; }

bool CDrawLRect::MapFamily(const plat::Rect& rect, LineSegment* segment, std::int32_t* beyondFirst,
                           std::int32_t* beyondSecond)
{
    if (DrawLRectInvalid(rect) || !m_pOwnerFigure)
        return false;
    LineSegment s = m_pOwnerFigure->RectToData2(rect, beyondFirst, beyondSecond);
    std::int32_t range[2] = {0, 0};
    m_pOwnerFigure->RectToData(rect, range);
    m_nRangeMax = range[0];
    m_nRangeMin = range[1];
    s.pixels = rect;
    *segment = s;
    return true;
}

bool CDrawLRect::MapToPixels(plat::Rect* out)
{
    if (!m_pOwnerFigure)
        return false;
    std::int32_t first = m_nBeyondFirst, second = m_nBeyondSecond;
    const plat::Rect r = m_pOwnerFigure->DataToRect2(m_segment, &first, &second);
    if (DrawLRectInvalid(r))
        return false;
    *out = r;
    return true;
}

bool CDrawLRect::SetRect(const plat::Rect* rect, PaneHost* view)
{
    if (!rect)
        return false;
    if (*rect == m_rect) {
        m_bPreviewPending = 0;
        return false;
    }
    if (!view || !m_pOwnerFigure || DrawLRectInvalid(*rect))
        return false;
    LineSegment segment;
    std::int32_t first = m_nBeyondFirst, second = m_nBeyondSecond;
    if (!MapFamily(*rect, &segment, &first, &second))
        return false;
    plat::Rect r = *rect;
    SnapDraggedEnd(&segment, &r);
    m_nBeyondFirst = first;
    m_nBeyondSecond = second;
    CommitSegment(segment, r, view);
    return true;
}

void CDrawLRect::OnCommitted()
{
    m_nPreviewBeyondFirst = m_nBeyondFirst;
    m_nPreviewBeyondSecond = m_nBeyondSecond;
}

bool CDrawLRect::TrackTo(const plat::Rect* rect, PaneHost* view)
{
    if (!rect || *rect == m_rcPreview || !view || !m_pOwnerFigure)
        return false;
    LineSegment segment;
    std::int32_t first = m_nPreviewBeyondFirst, second = m_nPreviewBeyondSecond;
    if (!MapFamily(*rect, &segment, &first, &second))
        return false;
    m_previewSegment = segment;
    m_nPreviewBeyondFirst = first;
    m_nPreviewBeyondSecond = second;
    m_rcPreview = *rect;
    CKtMinuteFigure::InvalidateInView(this, view);
    return true;
}

void CDrawLRect::SetStartPoint(int x, int y)
{
    m_ptGrab = {x, y};
    m_ptPreviewGrab = {x, y};
    m_previewSegment = m_segment;
    m_nPreviewBeyondFirst = m_nBeyondFirst;
    m_nPreviewBeyondSecond = m_nBeyondSecond;
    m_rcPreview = m_rect;
    m_bPreviewPending = (m_pOwnerFigure && m_pOwnerFigure->IsCurrentDrawObj(this)) ? 1 : 0;
}

void CDrawLRect::StartPreviewIfMoved(int x, int y)
{
    m_ptGrab = {x, y};
    m_ptPreviewGrab = {x, y};
    m_previewSegment = m_segment;
    if (m_rect != m_rcPreview || (m_pOwnerFigure && m_pOwnerFigure->IsCurrentDrawObj(this))) {
        m_bPreviewPending = 1;
        m_rcPreview = m_rect;
    } else {
        m_bPreviewPending = 0;
    }
}

bool CDrawLRect::GetAnchorLine(CMathBreakLine* out)
{
    const bool preview = (GetShortFlags() & kStatePreview) != 0;
    const LineSegment& s = preview ? m_previewSegment : m_segment;
    return GetBreakLine(out, s.first, s.second, GetStyle(), preview ? m_nPreviewBeyondFirst : m_nBeyondFirst,
                        preview ? m_nPreviewBeyondSecond : m_nBeyondSecond);
}

bool CDrawLRect::MoveHandle(int handle, int x, int y, PaneHost* view)
{
    const bool release = view && view->IsLastMouseMessage(plat::WM_LBUTTONUP);
    plat::Rect r = m_rect;
    if (handle >= 1 && handle <= 4) {
        if (release)
            return true;
        m_nDraggedHandle = 0;
        switch (handle) {
        case 1: r.left = x; r.top = y; m_nDraggedHandle = 1; break;
        case 2: r.right = x; r.top = y; break;
        case 3: r.right = x; r.bottom = y; m_nDraggedHandle = 2; break;
        default: r.left = x; r.bottom = y; break;
        }
        return SetRect(&r, view);
    }
    if (handle >= 0)
        return false;
    if (m_bPlacing)
        return MovePlacedCopy(x, y, view);
    if (release) {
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

bool CDrawLRect::GetBreakLine(CMathBreakLine* out, const CDoublePoint& first, const CDoublePoint& second,
                              std::uint32_t style, std::int32_t beyondFirst, std::int32_t beyondSecond)
{
    if (!out)
        return false;
    *out = CMathBreakLine();
    if (!m_pOwnerFigure)
        return false;
    plat::Point a, b;
    std::int32_t bf = beyondFirst, bs = beyondSecond;
    m_pOwnerFigure->DataToPoint(&a, first, &bf);
    m_pOwnerFigure->DataToPoint(&b, second, &bs);
    if (a.x == kInvalidPixel || b.x == kInvalidPixel)
        return false;
    const std::string name = GetToolName();
    return MakePixelBreakLine(out, a, b, style, name == "圆" || name == "圆弧");
}

bool CDrawLRect::GetMathLine(CMathBreakLine* out, int line)
{
    if (!out)
        return false;
    *out = CMathBreakLine();
    const bool preview = (GetShortFlags() & kStatePreview) != 0;
    const LineSegment& s = preview ? m_previewSegment : m_segment;
    const std::int32_t b1 = preview ? m_nPreviewBeyondFirst : m_nBeyondFirst;
    const std::int32_t b2 = preview ? m_nPreviewBeyondSecond : m_nBeyondSecond;
    const CDoublePoint p1{s.first.x, s.first.y}, p2{s.second.x, s.second.y};
    const CDoublePoint top2{s.second.x, s.first.y}, bottom1{s.first.x, s.second.y};
    switch (line) {
    case 0: return GetBreakLine(out, p1, p2, 0, b1, b2);
    case 1: return GetBreakLine(out, p1, top2, 0, b1, b2);
    case 2: return GetBreakLine(out, top2, p2, 0, b2, b2);
    case 3: return GetBreakLine(out, p2, bottom1, 0, b2, b1);
    case 4: return GetBreakLine(out, bottom1, p1, 0, b1, b1);
    default: return false;
    }
}

void CDrawLRect::DrawShape(plat::Dc* dc)
{
    if (!dc)
        return;
    CMathBreakLine diagonal;
    if (!GetMathLine(&diagonal, 0) || diagonal.IsEmpty())
        return;
    const plat::Rect& d = diagonal.GetSegment();
    const bool preview = (GetShortFlags() & kStatePreview) != 0;
    if (!preview && m_nFill && GetSegment().first.x != GetSegment().second.x) {
        m_rect = d;
        plat::Rect n = d;
        n.normalize();
        const plat::Point corners[4] = {{n.left, n.top}, {n.right, n.top}, {n.right, n.bottom}, {n.left, n.bottom}};
        FillTranslucent(dc, corners, 4, m_pen.color);
        return;
    }
    dc->moveTo(d.left, d.top);
    dc->lineTo(d.right, d.top);
    dc->lineTo(d.right, d.bottom);
    dc->lineTo(d.left, d.bottom);
    dc->lineTo(d.left, d.top);
}

void CDrawLRect::DrawFamily(plat::Dc* dc, const plat::Rect* clip)
{
    m_bRemapOnDraw = 0;
    CDrawLine::Draw(dc, clip);
}

void CDrawLRect::Draw(plat::Dc* dc, const plat::Rect* clip)
{
    if (!dc || !IsShownInPeriod() || !m_pOwnerFigure)
        return;
    plat::Rect r;
    if (!MapToPixels(&r))
        return;
    m_rect = r;
    m_segment.pixels = r;
    DrawFamily(dc, clip);
}

int CDrawLRect::MoveByKey(std::uint32_t key, plat::Rect* r, plat::Point* third)
{
    if ((GetShortFlags() & kStateNoKeys) || !m_pOwnerFigure)
        return 0;
    const float width = m_pOwnerFigure->GetBarWidth();
    if (width == kDrawLRectNoBarWidth)
        return 0;
    m_nKeyStep = std::floor(width) < 1.0f ? 1 : int(std::lround(width));
    const int step = m_nKeyStep;
    const bool ctrl = plat::getKeyState(plat::VK_CONTROL) < 0;
    int dx = 0, dy = 0;
    switch (key) {
    case kRectKeyLeft: dx = -step; break;
    case kRectKeyUp: dy = -step; break;
    case kRectKeyRight: dx = step; break;
    case kRectKeyDown: dy = step; break;
    case kRectKeyPlus:
    case kRectKeyPlus2:
        if (m_nKeyStep < kMaxKeyStep)
            ++m_nKeyStep;
        return 1;
    case kRectKeyMinus:
    case kRectKeyMinus2:
        if (m_nKeyStep > kDefaultKeyStep)
            --m_nKeyStep;
        return 1;
    default: return 0;
    }
    if (ctrl) {
        r->right += dx;
        r->bottom += dy;
    } else {
        r->offset(dx, dy);
    }
    if (third) {
        third->x += dx;
        third->y += dy;
    }
    return 2;
}

int CDrawLRect::CommitKeyMove(plat::Rect r, PaneHost* view)
{
    if (view)
        view->InvalidateObject(nullptr);
    ConstrainRect(&r);
    LineSegment segment;
    std::int32_t first = m_nBeyondFirst, second = m_nBeyondSecond;
    if (!MapFamily(r, &segment, &first, &second))
        return 0;
    // Both anchors on one bar is no shape.
    if (segment.first.x == segment.second.x)
        return 0;
    m_segment = segment;
    m_nBeyondFirst = first;
    m_nBeyondSecond = second;
    m_rect = r;
    m_ptPreviewGrab = m_ptGrab;
    m_previewSegment = m_segment;
    m_nPreviewBeyondFirst = first;
    m_nPreviewBeyondSecond = second;
    m_rcPreview = m_rect;
    if (view)
        view->InvalidateObject(nullptr);
    NotifyChanged();
    return 1;
}

int CDrawLRect::OnToolKey(std::uint32_t key, std::uint32_t, std::uint32_t, PaneHost* view)
{
    plat::Rect r = m_rect;
    const int moved = MoveByKey(key, &r, nullptr);
    if (moved != 2)
        return moved;
    return CommitKeyMove(r, view);
}

void CDrawLRect::ApplyProperty(int, int) { OpenFamilySheet(kDrawLRectSection, true); }

bool CDrawLRect::HorizontalLine(CMathBreakLine* out)
{
    if (!out)
        return false;
    *out = CMathBreakLine();
    if (!m_pOwnerFigure)
        return false;
    const plat::Rect& r = (GetShortFlags() & kStatePreview) ? m_rcPreview : m_rect;
    plat::Rect painter;
    m_pOwnerFigure->GetPainterRect(&painter);
    plat::Rect cross{0, 0, 0, 0};
    if (CMathLine(r.left, r.top, 0.0, true).ClipToRect(painter, &cross) != 2)
        return false;
    *out = CMathBreakLine(std::min(cross.left, cross.right), r.top, std::max(cross.left, cross.right), r.top);
    return true;
}


#include "chart/drawing/DrawLArrow.h"

#include "chart/figures/KtMinuteFigure.h"
#include "host/CommandIds.h"
#include "platform/paint/Brush.h"
#include "platform/paint/Cursor.h"
#include "platform/paint/Dc.h"
#include "platform/paint/PaintConstants.h"
#include "platform/ui/Messages.h"
#include "host/PaneHost.h"

#include <string>

namespace {

constexpr plat::Point kArrowUp[7] = {{4, 10}, {4, 6}, {0, 6}, {6, 0}, {12, 6}, {8, 6}, {8, 10}};
constexpr plat::Point kArrowDown[7] = {{8, 0}, {8, 4}, {11, 4}, {6, 9}, {1, 4}, {4, 4}, {4, 0}};
constexpr int kArrowUpDrop = 4;
constexpr int kArrowDownDrop = 2;
constexpr int kArrowFigureKind = 1;
constexpr int kArrowPeriodKind = 128;

} // namespace

CDrawLArrow::CDrawLArrow(const plat::Rect& rect, CKtMinuteFigure* owner, std::int32_t toolId) : CDrawLine(rect, owner)
{
    m_nToolId = toolId;
    LoadPenSettings(toolId == kToolDown ? "DownArrow" : "UpArrow");
    // Only the extensions come from the arrow's section; the pen is that of all lines.
    m_pen = m_defaultPen;
}

void CDrawLArrow::ArrowPolygon(bool up, const plat::Rect& box, plat::Point out[7])
{
    const plat::Point* shape = up ? kArrowUp : kArrowDown;
    // The 6 is half the box width: the arrow's axis passes through the anchor's x.
    const int dx = box.left - kBoxWidth / 2;
    const int dy = box.top + (up ? kArrowUpDrop : kArrowDownDrop);
    for (int i = 0; i < 7; ++i)
        out[i] = {shape[i].x + dx, shape[i].y + dy};
}

int CDrawLArrow::GetHandleCursor(int handle) const
{
    return (handle >= 1 && handle <= 8) || handle < 0 ? plat::IDC_SIZEALL : 0;
}

bool CDrawLArrow::GetMathLine(CMathBreakLine* out, int line) { return GetEdgeLine(out, line); }

void CDrawLArrow::Draw(plat::Dc* dc, const plat::Rect* clip)
{
    if (!dc || !IsShownInPeriod() || !m_pOwnerFigure)
        return;
    const plat::Rect mapped = m_pOwnerFigure->DataToRect(m_segment);
    if (mapped.left == kInvalidPixel || mapped.right == kInvalidPixel)
        return;
    m_rect = mapped;
    if (m_bPreviewPending) {
        SetShortFlags(std::uint16_t(GetShortFlags() | kStatePreview));
        DrawSelected(dc);
        SetShortFlags(std::uint16_t(GetShortFlags() & ~kStatePreview));
    }
    m_rect = {mapped.left, mapped.top, mapped.left + kBoxWidth, mapped.top + kBoxHeight};
    m_segment.pixels = m_rect;
    const plat::Pen old = dc->selectPen(plat::Pen(int(m_pen.style), m_pen.width, m_pen.color));
    DrawShape(dc);
    dc->selectPen(old);
    if (m_pOwnerFigure->IsCurrentDrawObj(this))
        DrawTracker(dc, 1, clip);
    else
        m_bPreviewPending = 0;
}

void CDrawLArrow::DrawShape(plat::Dc* dc)
{
    if (!dc)
        return;
    const plat::Rect& box = (GetShortFlags() & kStatePreview) ? m_rcPreview : m_rect;
    plat::Point points[7];
    ArrowPolygon(IsUpArrow(), box, points);
    const int oldMode = dc->setPolyFillMode(plat::ALTERNATE);
    const plat::Brush old = dc->selectBrush(plat::Brush(m_pen.color));
    dc->polygon(points, 7);
    dc->selectBrush(old);
    dc->setPolyFillMode(oldMode);
}

void CDrawLArrow::DrawTracker(plat::Dc* dc, int mode, const plat::Rect* clip)
{
    if (!dc || !m_pOwnerFigure || !HasStyle(kStyleTracker) || mode < 1 || mode > 3)
        return;
    const plat::Rect& inner = m_pOwnerFigure->GetInnerRect();
    const int last = mode == 3 ? GetHandleCount() : 1;
    for (int i = 1; i <= last; ++i) {
        plat::Point p;
        GetHandlePoint(&p, i);
        if (!inner.contains(p))
            continue;
        dc->patBlt(p.x - kTrackerOffset, p.y - kTrackerOffset, kTrackerSquare, kTrackerSquare, plat::DSTINVERT);
    }
}

int CDrawLArrow::HitTest(int x, int y, PaneHost* view, int extra1, int extra2)
{
    const bool release = view && view->IsLastMouseMessage(plat::WM_LBUTTONUP);
    if (release)
        CKtMinuteFigure::InvalidateInView(m_pOwnerFigure, view);
    if (x >= m_rect.left && x < m_rect.right && y >= m_rect.top && y < m_rect.bottom) {
        if (view && (release || view->IsLastMouseMessage(plat::WM_LBUTTONDOWN)))
            SetStartPoint(x, y);
        return -1;
    }
    return CDrawLine::HitTest(x, y, view, extra1, extra2);
}

bool CDrawLArrow::MoveHandle(int handle, int x, int y, PaneHost* view) { return MoveOneAnchor(handle, x, y, view); }

void CDrawLArrow::ApplyProperty(int, int)
{
    if (!m_pOwnerFigure || !GetView())
        return;
    std::uint8_t pen[DrawLinePen::kSize] = {};
    m_pen.CopyTo(pen, int(sizeof pen));
    std::string name = IsUpArrow() ? "UpArrow" : "DownArrow";
    const DrawLineRequest records[] = {
        {kDrawLineObject, this, int(sizeof(CDrawLine))},
        {kArrowFigureKind, m_pOwnerFigure, int(sizeof(CKtMinuteFigure))},
        {kDrawLineName, name.data(), int(name.size() + 1)},
        {kDrawLinePen, pen, int(sizeof pen)},
        {kArrowPeriodKind, m_periodFlags.data(), int(sizeof(std::int32_t) * kPeriodFlagCount)},
    };
    if (EditInView(records) == 1)
        m_pen.CopyFrom(pen, int(sizeof pen));
    SendSaveDrawings();
}

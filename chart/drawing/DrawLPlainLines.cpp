#include "chart/drawing/DrawLPlainLines.h"

#include "chart/drawing/DrawLHalfLine.h"
#include "chart/drawing/DrawLLongLine.h"
#include "chart/drawing/DrawLTrendLine.h"
#include "chart/figures/KtMinuteFigure.h"
#include "platform/paint/Cursor.h"
#include "platform/paint/Dc.h"
#include "platform/ui/Messages.h"
#include "host/PaneHost.h"

#include <string>

namespace {

constexpr int kPlainFigureKind = 1;
constexpr int kPlainStyleKind = 16;
constexpr int kPlainPeriodKind = 128;

} // namespace

CDrawLPlainLine::CDrawLPlainLine(const plat::Rect& rect, CKtMinuteFigure* owner, const char* readSection,
                                 const char* sheetSection, std::uint32_t openBits)
    : CDrawLine(rect, owner), m_sheetSection(sheetSection)
{
    AddStyle(openBits);
    LoadPenSettings(readSection);
    // Only the extension keys of the own section count; pen and periods are those of all lines.
    m_pen = m_defaultPen;
    m_periodFlags = m_defaultPeriodFlags;
}

plat::Point* CDrawLPlainLine::GetHandlePoint(plat::Point* out, int handle) const
{
    return AnchorHandlePoint(out, handle, {0, 0});
}

int CDrawLPlainLine::GetHandleCursor(int handle) const { return handle < 0 ? plat::IDC_SIZEALL : plat::IDC_SIZENWSE; }

bool CDrawLPlainLine::MoveHandle(int handle, int x, int y, PaneHost* view)
{
    // The two-anchor pattern; the base's third-point and extra handles are not this tool's.
    if (handle == 0 || handle > 2)
        return false;
    return CDrawLine::MoveHandle(handle, x, y, view);
}

bool CDrawLPlainLine::GetMathLine(CMathBreakLine* out, int)
{
    const LineSegment& s = GetSegment();
    return MakeBreakLine(out, s.first, s.second, GetStyle());
}

bool CDrawLPlainLine::DrawMainLine(plat::Dc* dc, CMathBreakLine* line)
{
    if (!dc || !GetMathLine(line, 0) || line->IsEmpty())
        return false;
    const plat::Pen old = dc->selectPen(plat::Pen(int(m_pen.style), m_pen.width, m_pen.color));
    const plat::Rect& s = line->GetSegment();
    dc->moveTo(s.left, s.top);
    dc->lineTo(s.right, s.bottom);
    dc->selectPen(old);
    return true;
}

void CDrawLPlainLine::DrawShape(plat::Dc* dc)
{
    CMathBreakLine line;
    DrawMainLine(dc, &line);
}

void CDrawLPlainLine::ApplyProperty(int, int)
{
    if (!m_pOwnerFigure || !GetView())
        return;
    std::uint8_t pen[DrawLinePen::kSize] = {};
    m_pen.CopyTo(pen, int(sizeof pen));
    std::string name = m_sheetSection;
    std::uint32_t style = GetStyle();
    const DrawLineRequest records[] = {
        {kDrawLineObject, this, int(sizeof(CDrawLine))},
        {kPlainFigureKind, m_pOwnerFigure, int(sizeof(CKtMinuteFigure))},
        {kDrawLinePen, pen, int(sizeof pen)},
        {kDrawLineName, name.data(), int(name.size() + 1)},
        {kPlainStyleKind, &style, int(sizeof style)},
        {kPlainPeriodKind, m_periodFlags.data(), int(sizeof(std::int32_t) * kPeriodFlagCount)},
    };
    if (OpenSheet(records) == 1)
        m_pen.CopyFrom(pen, int(sizeof pen));
    SendSaveDrawings();
    if (name == "LongLine")
        GetView()->InvalidateObject(m_pOwnerFigure);
}

std::intptr_t CDrawLLongLine::OpenSheet(std::span<const DrawLineRequest> records)
{
    int left = HasStyle(kStyleLeftOpen) ? 1 : 0;
    int right = HasStyle(kStyleRightOpen) ? 1 : 0;
    const std::intptr_t result = EditInView(records, &left, &right);
    return result;
}

// The segment's rectangle follows the chart here: its ends are set while it is drawn.
void CDrawLTrendLine::DrawShape(plat::Dc* dc)
{
    CMathBreakLine line;
    if (!DrawMainLine(dc, &line))
        return;
    if (!(GetShortFlags() & kStatePreview))
        m_rect = line.GetSegment();
}

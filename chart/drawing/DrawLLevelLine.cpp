#include "chart/drawing/DrawLLevelLine.h"

#include "chart/figures/KtMinuteFigure.h"
#include "chart/painter/Graphics.h"
#include "chart/painter/KtLinear.h"
#include "platform/paint/Cursor.h"
#include "platform/paint/Dc.h"
#include "platform/paint/PaintConstants.h"
#include "platform/ui/Messages.h"
#include "host/PaneHost.h"

#include <algorithm>
#include <string>

namespace {

constexpr const char* kLevelSection = "LevelLine";
constexpr int kLevelFontKind = 5;

} // namespace

CDrawLLevelLine::CDrawLLevelLine(const plat::Rect& rect, CKtMinuteFigure* owner) : CDrawLRect(rect, owner)
{
    AddStyle(kStyleLeftOpen | kStyleRightOpen);
    LoadPenSettings(kLevelSection);
    m_pen = m_defaultPen;
    m_periodFlags = m_defaultPeriodFlags;
}

plat::Point* CDrawLLevelLine::GetHandlePoint(plat::Point* out, int handle) const
{
    return AnchorHandlePoint(out, handle, {0, 0});
}

int CDrawLLevelLine::GetHandleCursor(int handle) const { return handle < 0 ? plat::IDC_SIZEALL : plat::IDC_SIZENWSE; }

void CDrawLLevelLine::ConstrainRect(plat::Rect* rect) { ClampToAxis(rect); }

bool CDrawLLevelLine::MoveHandle(int handle, int x, int y, PaneHost* view) { return MoveWholeOnly(handle, x, y, view); }

bool CDrawLLevelLine::GetMathLine(CMathBreakLine* out, int) { return HorizontalLine(out); }

void CDrawLLevelLine::DrawShape(plat::Dc* dc)
{
    if (!dc)
        return;
    CMathBreakLine line;
    if (!GetMathLine(&line, 0) || line.IsEmpty())
        return;
    const plat::Pen old = dc->selectPen(plat::Pen(int(m_pen.style), m_pen.width, m_pen.color));
    const plat::Rect& s = line.GetSegment();
    dc->moveTo(s.left, s.top);
    dc->lineTo(s.right, s.bottom);
    dc->selectPen(old);
    if (!m_pOwnerFigure)
        return;
    plat::Font* font = CGraphics::FontOfKind(kLevelFontKind);
    plat::Font oldFont;
    if (font)
        oldFont = dc->selectFont(*font);
    const std::string text = FormatPrice(GetSegment().first.y);
    plat::Rect box{kLabelLeft, s.top - kLabelRise, std::max(s.left, s.right), s.top - kLabelRise + kLabelHeight};
    const plat::Color oldColor = dc->setTextColor(m_pen.color);
    dc->drawText(text, box, plat::DT_RIGHT);
    dc->setTextColor(oldColor);
    if (font)
        dc->selectFont(oldFont);
}

void CDrawLLevelLine::ApplyProperty(int, int)
{
    PaneHost* view = GetView();
    if (!m_pOwnerFigure || !view)
        return;
    EditPenAndStyle(kLevelSection, true);
    SendSaveDrawings();
    view->InvalidateObject(m_pOwnerFigure);
}

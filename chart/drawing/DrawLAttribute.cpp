#include "chart/drawing/DrawLAttribute.h"

#include "chart/figures/KtMinuteFigure.h"
#include "host/PaneHost.h"

#include <string>

namespace {

// The settings section of every line.
constexpr char kDrawLAttributeSection[] = "allline";
constexpr int kDrawLAttributeFigureKind = 1;
constexpr int kDrawLAttributeStyleKind = 16;
constexpr int kDrawLAttributePeriodKind = 128;

} // namespace

// The pen record is the tool's own pen, holding the default pen of all lines, so that the sheet
// edits and stores it in place.
static_assert(sizeof(DrawLinePen) == DrawLinePen::kSize);

void CDrawLAttribute::ApplyProperty(int, int)
{
    PaneHost* view = GetView();
    if (!view)
        return;
    m_pen = m_defaultPen;
    std::string name = kDrawLAttributeSection;
    std::uint32_t style = GetStyle();
    const DrawLineRequest records[] = {
        {kDrawLineObject, this, int(sizeof(CDrawLine))},
        {kDrawLAttributeFigureKind, m_pOwnerFigure, int(sizeof(CKtMinuteFigure))},
        {kDrawLineName, name.data(), int(name.size() + 1)},
        {kDrawLinePen, &m_pen, DrawLinePen::kSize},
        {kDrawLAttributeStyleKind, &style, int(sizeof style)},
        {kDrawLAttributePeriodKind, m_defaultPeriodFlags.data(), int(sizeof(std::int32_t) * kPeriodFlagCount)},
    };
    m_nLastResult = view->EditAllDrawLines(records);
    if (m_nLastResult == 1)
        m_defaultPen = m_pen;
}

#include "chart/drawing/DrawLAttribute.h"

#include "view/core/KtView.h"

#include <array>
#include <string>

namespace {

// The settings section of every line.
constexpr char kDrawLAttributeSection[] = "allline";

} // namespace

void CDrawLAttribute::ApplyProperty(int, int)
{
    if (!m_pView)
        return;
    std::uint8_t pen[DrawLinePen::kSize] = {};
    m_pen.CopyTo(pen, int(sizeof pen));
    std::string name = kDrawLAttributeSection;
    const std::array<DrawLineRequest, 3> records{{
        {kDrawLinePen, pen, int(sizeof pen)},
        {kDrawLineName, name.data(), int(name.size() + 1)},
        {kDrawLineObject, this, int(sizeof(CDrawLine*))},
    }};
    m_nLastResult = m_pView->EditAllDrawLines(records);
    if (m_nLastResult == 1)
        m_pen.CopyFrom(pen, int(sizeof pen));
}

#include "quote/tree/TreeGradientFill.h"

#include "platform/paint/PaintConstants.h"

namespace {

plat::TriVertex TreeVertex(int x, int y, plat::Color colour)
{
    plat::TriVertex v;
    v.x = x;
    v.y = y;
    // Each 8-bit channel times 256, as the system fill takes 16-bit channels.
    v.red = std::uint16_t((colour & 0xFF) << 8);
    v.green = std::uint16_t(((colour >> 8) & 0xFF) << 8);
    v.blue = std::uint16_t(((colour >> 16) & 0xFF) << 8);
    v.alpha = 0;
    return v;
}

bool FillTreeVertices(plat::Dc* dc, const plat::Rect& rect, int right, plat::Color first, plat::Color second,
                      bool vertical)
{
    if (!dc) return false;
    const plat::TriVertex vertices[2] = {TreeVertex(rect.left, rect.top, first), TreeVertex(right, rect.bottom, second)};
    const plat::GradientRect mesh{0, 1};
    return dc->gradientFill(vertices, 2, &mesh, 1, vertical ? plat::GRADIENT_FILL_RECT_V : plat::GRADIENT_FILL_RECT_H);
}

} // namespace

bool FillTreeGradientRect(plat::Dc* dc, const plat::Rect* rect, plat::Color first, plat::Color second, bool vertical)
{
    return rect && FillTreeVertices(dc, *rect, rect->right, first, second, vertical);
}

bool FillTreeGradientRectScaled(plat::Dc* dc, const plat::Rect* rect, plat::Color first, plat::Color second,
                                bool vertical, double factor)
{
    return rect && FillTreeVertices(dc, *rect, static_cast<int>(rect->right * factor), first, second, vertical);
}

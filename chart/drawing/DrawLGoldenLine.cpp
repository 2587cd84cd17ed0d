#include "chart/drawing/DrawLGoldenLine.h"

namespace {

// COLORREF values (0x00BBGGRR): yellow, magenta, cyan, red, green, white.
constexpr std::uint32_t kGoldenLineColors[] = {0x0000FFFF, 0x00FF00FF, 0x00FFFF00, 0x000000FF, 0x0000FF00,
                                               0x00FFFFFF};
constexpr int kGoldenLineColorCount = int(sizeof kGoldenLineColors / sizeof kGoldenLineColors[0]);

} // namespace

std::uint32_t CDrawLGoldenLine::SequenceColor(std::int32_t sequence)
{
    const int i = sequence < 0 ? 0 : sequence % kGoldenLineColorCount;
    return kGoldenLineColors[i];
}

void CDrawLGoldenLine::ApplySequence() { m_pen.color = SequenceColor(m_nSequence); }

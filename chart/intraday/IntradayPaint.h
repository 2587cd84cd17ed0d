// The painter set-up the intraday figures share: the plot is the figure rectangle, mapped one
// unit to a pixel, so the painter's line operations take x offsets and heights directly.
#pragma once

#include "chart/painter/KtLinear.h"

inline void PrepareIntradayPainter(CKtLinear& painter, const plat::Rect& figure)
{
    painter.SetMargins(0, 0, 0, 0);
    painter.SetMapRange(0, 0, figure.right - figure.left, figure.bottom - figure.top);
    painter.SetDrawRect(figure);
}

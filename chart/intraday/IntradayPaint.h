// The painter set-up the intraday figures share: the plot is the figure rectangle, mapped one
// unit to a pixel, so the painter's line operations take x offsets and heights directly.
#pragma once

#include "chart/painter/KtLinear.h"

// The figure's rectangle is the plot; the margins its layout measured for the scale texts, the
// title and the time axis lie around it.
inline void PrepareIntradayPainter(CKtLinear& painter, const plat::Rect& figure)
{
    const plat::Rect m = *painter.GetMarginRef();
    painter.SetMapRange(0, 0, figure.right - figure.left, figure.bottom - figure.top);
    painter.SetDrawRect({figure.left - m.left, figure.top - m.top, figure.right + m.right, figure.bottom + m.bottom});
}

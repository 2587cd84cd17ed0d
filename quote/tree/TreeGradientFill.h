// The two-colour fills of the tree's item paint.
#pragma once

#include "platform/paint/Dc.h"

// A gradient from the rectangle's left (or top, vertical) edge in the first colour to its right
// (bottom) edge in the second; the top byte of each colour is ignored. The system fill's result.
bool FillTreeGradientRect(plat::Dc* dc, const plat::Rect* rect, plat::Color first, plat::Color second, bool vertical);
// The same, with the right edge at right * factor (truncated toward zero).
bool FillTreeGradientRectScaled(plat::Dc* dc, const plat::Rect* rect, plat::Color first, plat::Color second,
                                bool vertical, double factor);

// The pictures of the shared utilities, drawn in code: the pan cursor and the image strip that
// the lists, trees and the formula library share.
#pragma once

#include "platform/paint/Color.h"
#include "platform/paint/Geometry.h"
#include "platform/paint/Image.h"

// The strip: cells of 16 by 18 pixels on the mask colour 0x808000 (RGB 0, 128, 128). Cell 0 a
// quote item, 2 a news line, 11 the ex-rights mark under a bar, 12 a small line chart, 18 an
// announcement.
constexpr int kSharedStripCells = 134;
constexpr int kSharedStripCellWidth = 16;
constexpr int kSharedStripHeight = 18;
constexpr plat::Color kSharedStripMask = 0x808000;
plat::Image DrawSharedImageStrip();

// The pan cursor: a four-way arrow, white with a black outline, hot spot in its middle.
constexpr plat::Point kPanCursorHotSpot{7, 7};
plat::Image DrawPanCursor();

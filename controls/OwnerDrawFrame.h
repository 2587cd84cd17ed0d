// The selection frame the owner-drawn lists and combos draw around a row.
#pragma once

#include "platform/controls/OwnerDraw.h"
#include "platform/paint/Color.h"

namespace plat {
class Dc;
}

inline constexpr plat::Color kRowSelectionFrame = 0xFA7D00;  // RGB(0, 125, 250)

// A selected row drawn whole or for its selection gets the blue one-pixel frame; a row whose
// selection went gets the same frame in white, which takes the blue one away.
void DrawRowSelectionFrame(plat::Dc& dc, const plat::DrawItemStruct& dis, const plat::Rect& frame);

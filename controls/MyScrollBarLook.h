// The grey look that the self-painted scroll bars share: colours, pens, arrow chevrons, the
// thumb grip and the gradient boxes.
#pragma once

#include <array>

#include "platform/paint/Brush.h"
#include "platform/paint/Color.h"
#include "platform/paint/Geometry.h"
#include "platform/paint/Pen.h"

namespace plat {
class Dc;
}

inline constexpr int kScrollGreyBrushes = 32;
inline constexpr int kScrollGreyFirst = 10;  // grey level of brush 0
inline constexpr int kScrollGreyStep = 4;
inline constexpr plat::Color kScrollOuterFrame = plat::rgb(130, 130, 130);
inline constexpr plat::Color kScrollInnerFrame = plat::rgb(30, 30, 30);
inline constexpr plat::Color kScrollLineColour = plat::rgb(140, 140, 140);
inline constexpr plat::Color kScrollFlatFace = plat::rgb(240, 240, 240);
inline constexpr plat::Color kScrollThumbFace = plat::rgb(205, 205, 205);
inline constexpr plat::Color kScrollThumbHotFace = plat::rgb(128, 128, 128);

// The thin pen of the grip lines and the thick pen of the chevrons.
plat::Pen ScrollThinPen();
plat::Pen ScrollThickPen();
// Brush i has grey level 10 + 4 i.
std::array<plat::Brush, kScrollGreyBrushes> MakeScrollGreyBrushes();

// Chevrons of the start (up, left) and end (down, right) arrow boxes, with the selected pen.
void DrawScrollStartArrow(plat::Dc& dc, const plat::Rect& box, bool vertical);
void DrawScrollEndArrow(plat::Dc& dc, const plat::Rect& box, bool vertical);
// Three grip lines across the thumb, with the selected pen.
void DrawScrollThumbGrip(plat::Dc& dc, const plat::Rect& thumb, bool vertical);
// One grey brush per pixel line across the bar, dark to light (reversed for the channel), then
// the outer and inner frames.
void DrawScrollGradientBox(plat::Dc& dc, const plat::Rect& box, bool vertical, bool reversed,
                           const std::array<plat::Brush, kScrollGreyBrushes>& brushes);

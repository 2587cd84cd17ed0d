// The drawing-style, colour and line-style keywords of output lines, and RGB.
#pragma once

#include "formula/engine/FunExpresion.h"

#include <cstdint>

namespace formula {

// Drawing styles: bits of one word.
inline constexpr uint32_t kStyleStick = 0x1;
inline constexpr uint32_t kStyleColorStick = 0x2;
inline constexpr uint32_t kStyleVolStick = 0x4;
inline constexpr uint32_t kStyleLineStick = 0x8;
inline constexpr uint32_t kStyleCrossDot = 0x10;
inline constexpr uint32_t kStyleCircleDot = 0x20;
inline constexpr uint32_t kStylePointDot = 0x40;
inline constexpr uint32_t kStyleDraw3D = 0; // no bit of its own
inline constexpr uint32_t kStyleNotDrawLine = 0x10000;
inline constexpr uint32_t kStyleNotDrawText = 0x20000;
inline constexpr uint32_t kStyleNotDrawLineText = kStyleNotDrawLine | kStyleNotDrawText;
inline constexpr uint32_t kStyleNotDraw = 0x100000;
inline constexpr uint32_t kStyleNotTable = 0x80000;
inline constexpr uint32_t kStyleNotMaxMin = 0x40000000;

// Colours, 0x00BBGGRR.
inline constexpr uint32_t kColorRed = 0x0000FF;
inline constexpr uint32_t kColorGreen = 0x00FF00;
inline constexpr uint32_t kColorBlue = 0xFF0000;
inline constexpr uint32_t kColorBlack = 0x000000;
inline constexpr uint32_t kColorWhite = 0xFFFFFF;
inline constexpr uint32_t kColorGray = 0xC0C0C0;
inline constexpr uint32_t kColorYellow = 0x00FFFF;
inline constexpr uint32_t kColorCyan = 0xC08000;
inline constexpr uint32_t kColorMagenta = 0xFF80FF;
inline constexpr uint32_t kColorBrown = 0x000080;

// Line styles: the pen style numbers.
inline constexpr uint32_t kPenSolid = 0;
inline constexpr uint32_t kPenDash = 1;
inline constexpr uint32_t kPenDot = 2;
inline constexpr uint32_t kPenDashDot = 3;
inline constexpr uint32_t kPenDashDotDot = 4;

// Result kinds the families mark their values with; a drawing style leaves the kind alone.
inline constexpr int kKindUnchanged = -1;
inline constexpr int kKindColour = 1;
inline constexpr int kKindLineStyle = 2;

// A keyword: its number, with the result kind of its family.
template <uint32_t Value, int Kind>
DoubleValue* FunKeyword(DoubleValue* result, CExpression*, FunctionParam*, ExpCalcContext*, int* kind)
{
    result->value = double(Value);
    result->handle = 0;
    if (Kind != kKindUnchanged && kind)
        *kind = Kind;
    return result;
}

// The colour of three components, the low 8 bits of each integer part.
uint32_t ComposeColour(double red, double green, double blue);
DoubleValue* FunRgb(DoubleValue*, CExpression*, FunctionParam*, ExpCalcContext*, int*);

} // namespace formula

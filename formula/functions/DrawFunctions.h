// The drawing functions: icons, texts, numbers, segments, sticks, polylines and the two stair
// constructions, each a series whose elements carry holder records for the chart.
#pragma once

#include "formula/engine/FunExpresion.h"

namespace formula {

// Kinds of the holder records the drawing functions attach.
inline constexpr uint8_t kDrawIcon = 1;
inline constexpr uint8_t kDrawSegment = 2;
inline constexpr uint8_t kDrawText = 3;
inline constexpr uint8_t kDrawPolyline = 4;
inline constexpr uint8_t kDrawStick = 5;

DoubleValue* FunDrawIcon(DoubleValue*, CExpression*, FunctionParam*, ExpCalcContext*, int*);
DoubleValue* FunDrawLine(DoubleValue*, CExpression*, FunctionParam*, ExpCalcContext*, int*);
DoubleValue* FunDrawText(DoubleValue*, CExpression*, FunctionParam*, ExpCalcContext*, int*);
DoubleValue* FunPolyline(DoubleValue*, CExpression*, FunctionParam*, ExpCalcContext*, int*);
DoubleValue* FunStickLine(DoubleValue*, CExpression*, FunctionParam*, ExpCalcContext*, int*);
DoubleValue* FunDrawNumber(DoubleValue*, CExpression*, FunctionParam*, ExpCalcContext*, int*);
DoubleValue* FunTdDrawNumber(DoubleValue*, CExpression*, FunctionParam*, ExpCalcContext*, int*);
DoubleValue* FunTdLine(DoubleValue*, CExpression*, FunctionParam*, ExpCalcContext*, int*);

} // namespace formula

// The values of the control-flow words, the text functions, the signal filter and the forward
// reference.
#pragma once

#include "formula/engine/FunExpresion.h"

#include <cstdint>
#include <string>

namespace formula {

DoubleValue* FunWhile(DoubleValue*, CExpression*, FunctionParam*, ExpCalcContext*, int*);
DoubleValue* FunContinue(DoubleValue*, CExpression*, FunctionParam*, ExpCalcContext*, int*);
DoubleValue* FunBreak(DoubleValue*, CExpression*, FunctionParam*, ExpCalcContext*, int*);
DoubleValue* FunOperator(DoubleValue*, CExpression*, FunctionParam*, ExpCalcContext*, int*);
DoubleValue* FunStrOut(DoubleValue*, CExpression*, FunctionParam*, ExpCalcContext*, int*);
DoubleValue* FunDateToStr(DoubleValue*, CExpression*, FunctionParam*, ExpCalcContext*, int*);
DoubleValue* FunFilter(DoubleValue*, CExpression*, FunctionParam*, ExpCalcContext*, int*);
DoubleValue* FunRefX(DoubleValue*, CExpression*, FunctionParam*, ExpCalcContext*, int*);

// Seconds since 1970 of a packed date (YYYYMMDD, or the minute form counted from 1990) in market
// time, the year held to 1970-2037; 0 or less for an input that is no date.
int64_t PackedDateToTime(uint32_t packed);
// The time formatted in market time with the C library's format directives.
std::string FormatMarketTime(int64_t time, const std::string& format);

} // namespace formula

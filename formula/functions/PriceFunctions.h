// The price, volume and time functions: the bar data itself and the parts of each bar's date.
#pragma once

#include "formula/engine/FunExpresion.h"

namespace formula {

DoubleValue* FunOpen(DoubleValue*, CExpression*, FunctionParam*, ExpCalcContext*, int*);
DoubleValue* FunHigh(DoubleValue*, CExpression*, FunctionParam*, ExpCalcContext*, int*);
DoubleValue* FunLow(DoubleValue*, CExpression*, FunctionParam*, ExpCalcContext*, int*);
DoubleValue* FunClose(DoubleValue*, CExpression*, FunctionParam*, ExpCalcContext*, int*);
DoubleValue* FunVolume(DoubleValue*, CExpression*, FunctionParam*, ExpCalcContext*, int*);
DoubleValue* FunAmount(DoubleValue*, CExpression*, FunctionParam*, ExpCalcContext*, int*);
DoubleValue* FunNetValue(DoubleValue*, CExpression*, FunctionParam*, ExpCalcContext*, int*);
DoubleValue* FunDate(DoubleValue*, CExpression*, FunctionParam*, ExpCalcContext*, int*);
DoubleValue* FunYear(DoubleValue*, CExpression*, FunctionParam*, ExpCalcContext*, int*);
DoubleValue* FunMonth(DoubleValue*, CExpression*, FunctionParam*, ExpCalcContext*, int*);
DoubleValue* FunDay(DoubleValue*, CExpression*, FunctionParam*, ExpCalcContext*, int*);
DoubleValue* FunHour(DoubleValue*, CExpression*, FunctionParam*, ExpCalcContext*, int*);
DoubleValue* FunMinute(DoubleValue*, CExpression*, FunctionParam*, ExpCalcContext*, int*);
DoubleValue* FunTime(DoubleValue*, CExpression*, FunctionParam*, ExpCalcContext*, int*);
DoubleValue* FunWeekday(DoubleValue*, CExpression*, FunctionParam*, ExpCalcContext*, int*);

} // namespace formula

// The functions that look back along the bar series: shifts, bar counts, window sums and
// averages, recursive averages and window extremes.
#pragma once

#include "formula/engine/FunExpresion.h"

namespace formula {

DoubleValue* FunBackSet(DoubleValue*, CExpression*, FunctionParam*, ExpCalcContext*, int*);
DoubleValue* FunBarsCount(DoubleValue*, CExpression*, FunctionParam*, ExpCalcContext*, int*);
DoubleValue* FunBarsLast(DoubleValue*, CExpression*, FunctionParam*, ExpCalcContext*, int*);
DoubleValue* FunBarsSince(DoubleValue*, CExpression*, FunctionParam*, ExpCalcContext*, int*);
DoubleValue* FunCount(DoubleValue*, CExpression*, FunctionParam*, ExpCalcContext*, int*);
DoubleValue* FunDma(DoubleValue*, CExpression*, FunctionParam*, ExpCalcContext*, int*);
DoubleValue* FunEma(DoubleValue*, CExpression*, FunctionParam*, ExpCalcContext*, int*);
DoubleValue* FunHhv(DoubleValue*, CExpression*, FunctionParam*, ExpCalcContext*, int*);
DoubleValue* FunHhvBars(DoubleValue*, CExpression*, FunctionParam*, ExpCalcContext*, int*);
DoubleValue* FunLlv(DoubleValue*, CExpression*, FunctionParam*, ExpCalcContext*, int*);
DoubleValue* FunLlvBars(DoubleValue*, CExpression*, FunctionParam*, ExpCalcContext*, int*);
DoubleValue* FunMa(DoubleValue*, CExpression*, FunctionParam*, ExpCalcContext*, int*);
DoubleValue* FunRef(DoubleValue*, CExpression*, FunctionParam*, ExpCalcContext*, int*);
DoubleValue* FunSma(DoubleValue*, CExpression*, FunctionParam*, ExpCalcContext*, int*);
DoubleValue* FunSum(DoubleValue*, CExpression*, FunctionParam*, ExpCalcContext*, int*);
DoubleValue* FunSumBars(DoubleValue*, CExpression*, FunctionParam*, ExpCalcContext*, int*);
// EMA's and SMA's series a block at a time, for the operator chains that read them.
std::unique_ptr<SeriesStream> StreamEma(DoubleValue*, CExpression*, FunctionParam*, ExpCalcContext*, int*, int32_t&);
std::unique_ptr<SeriesStream> StreamSma(DoubleValue*, CExpression*, FunctionParam*, ExpCalcContext*, int*, int32_t&);
std::unique_ptr<SeriesStream> StreamRef(DoubleValue*, CExpression*, FunctionParam*, ExpCalcContext*, int*, int32_t&);
std::unique_ptr<SeriesStream> StreamHhv(DoubleValue*, CExpression*, FunctionParam*, ExpCalcContext*, int*, int32_t&);
std::unique_ptr<SeriesStream> StreamLlv(DoubleValue*, CExpression*, FunctionParam*, ExpCalcContext*, int*, int32_t&);

} // namespace formula

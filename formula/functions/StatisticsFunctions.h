// The statistics over a moving window: deviations, variances and the least-squares line.
#pragma once

#include "formula/engine/FunExpresion.h"

namespace formula {

DoubleValue* FunAveDev(DoubleValue*, CExpression*, FunctionParam*, ExpCalcContext*, int*);
DoubleValue* FunDevSq(DoubleValue*, CExpression*, FunctionParam*, ExpCalcContext*, int*);
DoubleValue* FunStd(DoubleValue*, CExpression*, FunctionParam*, ExpCalcContext*, int*);
DoubleValue* FunStdP(DoubleValue*, CExpression*, FunctionParam*, ExpCalcContext*, int*);
DoubleValue* FunVar(DoubleValue*, CExpression*, FunctionParam*, ExpCalcContext*, int*);
DoubleValue* FunVarP(DoubleValue*, CExpression*, FunctionParam*, ExpCalcContext*, int*);
DoubleValue* FunSlope(DoubleValue*, CExpression*, FunctionParam*, ExpCalcContext*, int*);
DoubleValue* FunForcast(DoubleValue*, CExpression*, FunctionParam*, ExpCalcContext*, int*);

} // namespace formula

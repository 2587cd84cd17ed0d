// The functions that choose, compare and transform values bar by bar: IF, the candle tests,
// arithmetic, crossings, logarithms and powers, and the order-book values of the current quote.
#pragma once

#include "formula/engine/FunExpresion.h"

namespace formula {

DoubleValue* FunIf(DoubleValue*, CExpression*, FunctionParam*, ExpCalcContext*, int*);
DoubleValue* FunIsUp(DoubleValue*, CExpression*, FunctionParam*, ExpCalcContext*, int*);
DoubleValue* FunIsDown(DoubleValue*, CExpression*, FunctionParam*, ExpCalcContext*, int*);
DoubleValue* FunIsEqual(DoubleValue*, CExpression*, FunctionParam*, ExpCalcContext*, int*);
DoubleValue* FunAbs(DoubleValue*, CExpression*, FunctionParam*, ExpCalcContext*, int*);
DoubleValue* FunMax(DoubleValue*, CExpression*, FunctionParam*, ExpCalcContext*, int*);
DoubleValue* FunMin(DoubleValue*, CExpression*, FunctionParam*, ExpCalcContext*, int*);
DoubleValue* FunMod(DoubleValue*, CExpression*, FunctionParam*, ExpCalcContext*, int*);
DoubleValue* FunNot(DoubleValue*, CExpression*, FunctionParam*, ExpCalcContext*, int*);
DoubleValue* FunReverse(DoubleValue*, CExpression*, FunctionParam*, ExpCalcContext*, int*);
DoubleValue* FunSgn(DoubleValue*, CExpression*, FunctionParam*, ExpCalcContext*, int*);
DoubleValue* FunCross(DoubleValue*, CExpression*, FunctionParam*, ExpCalcContext*, int*);
DoubleValue* FunLn(DoubleValue*, CExpression*, FunctionParam*, ExpCalcContext*, int*);
DoubleValue* FunLog(DoubleValue*, CExpression*, FunctionParam*, ExpCalcContext*, int*);
DoubleValue* FunPow(DoubleValue*, CExpression*, FunctionParam*, ExpCalcContext*, int*);
// The order book and trade sides of the current quote, as single numbers.
DoubleValue* FunAskPrice(DoubleValue*, CExpression*, FunctionParam*, ExpCalcContext*, int*);
DoubleValue* FunAskVol(DoubleValue*, CExpression*, FunctionParam*, ExpCalcContext*, int*);
DoubleValue* FunBidPrice(DoubleValue*, CExpression*, FunctionParam*, ExpCalcContext*, int*);
DoubleValue* FunBidVol(DoubleValue*, CExpression*, FunctionParam*, ExpCalcContext*, int*);
DoubleValue* FunBuyVol(DoubleValue*, CExpression*, FunctionParam*, ExpCalcContext*, int*);
DoubleValue* FunSellVol(DoubleValue*, CExpression*, FunctionParam*, ExpCalcContext*, int*);

} // namespace formula

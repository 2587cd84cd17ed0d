// The functions that read what the bars don't hold: capital, finance items, real-time quote
// values, the market index's bars, the share of holders in profit and history finance items.
#pragma once

#include "formula/engine/FunExpresion.h"

#include <cstdint>
#include <string>

namespace formula {

class CKtDataSource;
struct ExpCalcContext;

DoubleValue* FunCapital(DoubleValue*, CExpression*, FunctionParam*, ExpCalcContext*, int*);
DoubleValue* FunFinance(DoubleValue*, CExpression*, FunctionParam*, ExpCalcContext*, int*);
DoubleValue* FunDynaInfo(DoubleValue*, CExpression*, FunctionParam*, ExpCalcContext*, int*);
DoubleValue* FunIndexA(DoubleValue*, CExpression*, FunctionParam*, ExpCalcContext*, int*);
DoubleValue* FunIndexC(DoubleValue*, CExpression*, FunctionParam*, ExpCalcContext*, int*);
DoubleValue* FunIndexH(DoubleValue*, CExpression*, FunctionParam*, ExpCalcContext*, int*);
DoubleValue* FunIndexL(DoubleValue*, CExpression*, FunctionParam*, ExpCalcContext*, int*);
DoubleValue* FunIndexO(DoubleValue*, CExpression*, FunctionParam*, ExpCalcContext*, int*);
DoubleValue* FunIndexV(DoubleValue*, CExpression*, FunctionParam*, ExpCalcContext*, int*);
DoubleValue* FunWinner(DoubleValue*, CExpression*, FunctionParam*, ExpCalcContext*, int*);
DoubleValue* FunProfFin(DoubleValue*, CExpression*, FunctionParam*, ExpCalcContext*, int*);
DoubleValue* FunProfFinOn(DoubleValue*, CExpression*, FunctionParam*, ExpCalcContext*, int*);

// The block's history records averaged by report date into the source's buffer, the item's
// values placed as the block forms of PROFFINON and BLOCKCALC place them: with the dates of
// the host records of a series (dates), one element per such element; without one, only the
// buffer is loaded between the dates. Returns the series marker (no series when none is made).
double PlaceBlockFinance(CKtDataSource& source, ExpCalcContext* frame, const std::string& block, int item,
                         int32_t year, int32_t startDate, int32_t endDate, const DoubleValue* dates, int count);

} // namespace formula

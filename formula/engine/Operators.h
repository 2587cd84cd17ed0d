// The dispatch table from node codes to their evaluation routines.
#pragma once

#include "formula/engine/FunExpresion.h"

#include <cstdint>
#include <memory>

namespace formula {

class CExpression;
struct ExpCalcContext;
struct nodElement;
class SeriesStream;

// (node, result frame, formula, left scalar, right scalar, left frame, right frame) -> value.
using EvalRoutine = double (*)(nodElement* node, ExpCalcContext* frame, CExpression* formula, double* left,
                               double* right, ExpCalcContext* leftFrame, ExpCalcContext* rightFrame);

inline constexpr int kDispatchSize = 512;

// The routine of a code, or null (the node is then a name reference). Built once on first use.
EvalRoutine DispatchRoutine(int code);
// The routine of nodes without one.
double EvaluateNamedValue(nodElement* node, ExpCalcContext* frame, CExpression* formula);
// The WHILE loop (code 178), beside the evaluator.
double EvaluateWhile(nodElement* node, ExpCalcContext* frame, CExpression* formula, double*, double*,
                     ExpCalcContext*, ExpCalcContext*);
// The root of a line computed whole, as Evaluate gives it. A chain of element-wise nodes also
// computes the output lines after it in its formula, block by block beside its own, where they
// read nothing but earlier lines and numbers; each is left in its cache as computed ahead.
// *content names the values of the line's series when lines were computed beside it (0: none).
double EvaluateLineRoot(nodElement* root, ExpCalcContext* frame, CExpression* formula, uint64_t* content);
// A function's argument a block at a time from bar 0, for a function that reads its bars in
// order: an element-wise tree as an operator chain, or a call of a function with a stream form,
// evaluated in frame as the argument's own evaluation would be. taken false (nothing evaluated)
// for any other node, which is evaluated whole; else the stream of count bars, or null with value
// the number the argument gave.
std::unique_ptr<SeriesStream> OpenArgumentStream(nodElement* node, ExpCalcContext* frame, CExpression* e, bool& taken,
                                                 double& value, int32_t& count);
// For two streams OpenArgumentStream opened in one calculation, neither read yet, whose blocks
// are read in turn (reader's right after donor's same block): where both are operator chains,
// reader takes the values of the nodes donor computes too from donor in place of computing them.
void ReadSharedSteps(SeriesStream& donor, SeriesStream& reader);
// Marks a function as repeatable: its calls with the same arguments give the same series within
// one calculation and leave nothing behind, so a chain computes such a call once for its copies.
void MarkRepeatable(FunctionImpl impl);
// Whether the function was marked repeatable.
bool IsRepeatableFunction(const CFunExpresion* function);
// Marks a function whose calls read nothing but their arguments and their data source's bars
// (with the finance record the source loads with them): no other host data, no other
// instrument or formula, no question to the user, nothing kept between calls.
void MarkBarsAlone(FunctionImpl impl);
// Whether the formula computes from its bars alone: every statement made of numbers, its own
// variables and parameters, operators and calls of repeatable or bars-alone functions. Such a
// formula's copy evaluates on any thread, beside other copies on theirs.
bool CalculatesFromBarsAlone(CExpression* formula);
// Marks a function whose stream form reads its argument's bars when it opens, not only those up
// to each block it hands out: it never reads a line that is written beside it.
void MarkOpensWhole(FunctionImpl impl);
// Marks the function that shifts its first argument's series by its second's bars (REF), and the
// functions that lend their data source's own field values (the prices and volumes).
void MarkShift(FunctionImpl impl);
void MarkFieldLender(FunctionImpl impl);
// Whether a line's tree is the shift of a lent field by a number written in the formula
// (REF(CLOSE,1)): such a line, computed whole, is read by operator chains from the field.
bool IsFieldShift(const nodElement* root);
// The line calculations this thread has begun so far.
uint64_t LineCalculations();
// Records an error when the frame asks for reports (or there is none).
void ReportError(ExpCalcContext* frame, int code);

} // namespace formula

// The dispatch table from node codes to their evaluation routines.
#pragma once

#include <cstdint>

namespace formula {

class CExpression;
struct ExpCalcContext;
struct nodElement;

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
// Records an error when the frame asks for reports (or there is none).
void ReportError(ExpCalcContext* frame, int code);

} // namespace formula

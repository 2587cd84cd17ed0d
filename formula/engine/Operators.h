// The dispatch table from node codes to their evaluation routines.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace formula {

class CExpression;
class CValue;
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

// Told by every formula freed or compiled anew: a line computed ahead for a later call is then
// dropped, never handed to a formula that took the place of its own.
void NoteExpressionFreed();

// Lines of one formula computed side by side a block of bars at a time: a line that reads an
// earlier one (as an operand, or as the series of an average that steps through it) finds that
// block still in the cache, where line by line it would read back what was written out whole.
class LinesTogether {
public:
    LinesTogether();
    ~LinesTogether();
    LinesTogether(const LinesTogether&) = delete;
    LinesTogether& operator=(const LinesTogether&) = delete;

    // Whether the line's tree runs a block at a time after the earlier lines of its group:
    // element-wise nodes over numbers, names and calls with a stream form, reading an earlier
    // line only block by block, and neither itself nor a later line.
    static bool Fits(CExpression* line, const std::vector<const CValue*>& earlier,
                     const std::vector<const CValue*>& notYet);
    // Plans the line over its frame, which then holds the line's series, allocated and not yet
    // filled; the earlier lines' caches must point at theirs. False (the frame left empty) when
    // the line gives no series.
    bool Add(CExpression* line, ExpCalcContext* frame);
    int Count() const;
    // Fills every line's series, block by block.
    void Run();

private:
    struct Chains;
    std::unique_ptr<Chains> m_chains;
};

} // namespace formula

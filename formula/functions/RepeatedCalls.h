// The series that one run of a formula's lines gives for the repeatable calls it makes as function
// arguments, kept while the run lasts: the same call again (the same function with the same
// arguments over the same bars), in a later line or later in the same one, is lent the kept series
// instead of being computed again. MA(C,5) and MA(C,20) read by both lines of a cross system are
// then computed once each.
#pragma once

#include "formula/engine/DoubleValue.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace formula {

class CExpression;
struct ExpCalcContext;
struct nodElement;

class RepeatedCalls {
public:
    // Opens a run on this thread; the caller keeps the bars, parameters and formulas as they are
    // until it ends. Runs nest: an inner one keeps its own series.
    RepeatedCalls();
    // Frees the kept series.
    ~RepeatedCalls();
    RepeatedCalls(const RepeatedCalls&) = delete;
    RepeatedCalls& operator=(const RepeatedCalls&) = delete;

    // The argument node evaluated into its frame as e->Evaluate gives it; inside a run a
    // repeatable call's series is kept on its first evaluation and lent on the next ones.
    static double EvaluateArgument(CExpression* e, nodElement* node, ExpCalcContext* frame);

    // The calls this run has answered from what it kept.
    std::size_t Served() const { return m_served; }

private:
    struct Entry {
        std::string key;
        DoubleValue* series = nullptr;
        std::int32_t count = 0;
        std::uint32_t carry = 0;
    };
    std::vector<Entry> m_kept;
    std::size_t m_served = 0;
    RepeatedCalls* m_outer = nullptr;
};

} // namespace formula

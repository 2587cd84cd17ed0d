// The screening conditions of one instrument over its local bars: a single condition (a line
// compared, a condition, a trading system's entry, a colour K-line, a finance or quote field)
// or a combined condition of groups, tested at the last bar up to the end date.
#pragma once

#include <cstdint>
#include <string>

struct StockUserInfo;
namespace formula {
class SingleSelCondition;
class UnionSelCondition;
struct SelStockRequest;
}

// Where a condition is tested.
struct SelTestRange {
    std::uint32_t endDate = 0;   // the test bar is the last bar not after it (0: the last bar)
    std::uint32_t startDate = 0; // with history: a hit at any bar from here on counts
    bool history = false;
    bool exRights = false;       // forward-adjusted bars

    // The range of a screening request (today when its end date is 0).
    static SelTestRange Of(const formula::SelStockRequest& request);
};

class CFormulaCalcCondition {
public:
    // The formulas are looked up in CFormulaCalc's table at every test, as the formula manager
    // may rebuild it between two.
    static bool Holds(const formula::SingleSelCondition& condition, const StockUserInfo& stock,
                      const SelTestRange& range);
    // Every group holds: a group of join 1 when all its conditions hold at one bar, of join 0
    // when one does; a look-back group when so at a bar from its first to its last day back.
    static bool Holds(const formula::UnionSelCondition& condition, const StockUserInfo& stock,
                      const SelTestRange& range);
    // The condition's tested line (the field for a field condition) at the test bar; false
    // when there is none.
    static bool LineValue(const formula::SingleSelCondition& condition, const StockUserInfo& stock,
                          const SelTestRange& range, double& value);
    // The first output line of the named formula (an indicator first, then the other kinds) at
    // the last day bar up to the date; false when there is none.
    static bool FirstLineValue(const std::string& formula, const StockUserInfo& stock, std::uint32_t date,
                               double& value);
    // The period code FirstLineValue reads the bars of.
    static constexpr int kFirstLinePeriod = 6;
    // The period code of the bars a test of the condition reads; 0 when it reads none.
    static int BarPeriodOf(const formula::SingleSelCondition& condition);
};

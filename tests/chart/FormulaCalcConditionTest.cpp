// The screening conditions over a small store: line comparisons and crosses at the test bar,
// condition formulas, finance fields, combined conditions with their joins and look-back
// windows, and the history period.
#include "chart/FormulaCalcCondition.h"

#include "formula/data/ExchangeRecords.h"
#include "formula/data/UnionSelCondition.h"
#include "tests/chart/FormulaCalcTestSupport.h"

#include <gtest/gtest.h>

namespace formulacalcconditiontest_local {

using screeningtest::DateOf;
using namespace formula;

class ConditionTest : public ::testing::Test, public screeningtest::ScreeningStore {
protected:
    void SetUp() override
    {
        ScreeningStore::SetUp({"600000"});
        // Closes 10.00 + 0.10 i over 30 bars; the last bar opens above its close.
        WriteDays("600000", Closes(30, 10.0, 0.1), {29});
        SetFinance("600000", 3, 5000.0f);  // field 11151
        Add("MA5", kKindTech, "MA5:MA(CLOSE,5);");
        Add("PRICE", kKindTech, "C1:CLOSE;LOW10:10.95;");
        Add("UPDAY", kKindExplorer, "CLOSE>OPEN;");
        Add("SYS", kKindSystem, "ENTERLONG:CLOSE>11.45;EXITLONG:CLOSE<10;");
        // Lines named as other formulas are, as the shipped moving averages' are.
        Add("GROUP", kKindTech, "MA1:MA(CLOSE,2);MA2:MA(CLOSE,20);");
        Add("MA1", kKindTech, "M:MA(CLOSE,20);");
    }
    void TearDown() override { ScreeningStore::TearDown(); }
    static SelTestRange At(int bar)
    {
        SelTestRange r;
        r.endDate = DateOf(bar);
        return r;
    }
    bool Holds(const SingleSelCondition& c, const SelTestRange& r) const
    {
        return CFormulaCalcCondition::Holds(c, *Stock("600000"), r);
    }
    instrtest::Sandbox box;
};

TEST_F(ConditionTest, SingleConditionsAtTheTestBar)
{
    const struct {
        const char* what;
        const char* name;
        int kind;
        const char* line;
        int op;
        const char* first;
        const char* second;
        int bar;
        bool holds;
    } cases[] = {
        {"MA5 above 10 at the last bar", "MA5", kKindTech, "MA5", kCompareAbove, "10", "", 29, true},
        {"MA5 above 20", "MA5", kKindTech, "MA5", kCompareAbove, "20", "", 29, false},
        {"MA5 below 20", "MA5", kKindTech, "MA5", kCompareBelow, "20", "", 29, true},
        {"an empty line is the first line", "MA5", kKindTech, "", kCompareAbove, "12.5", "", 29, true},
        {"an empty line is the first of several", "GROUP", kKindTech, "", kCompareAbove, "12.5", "", 29, true},
        {"the second line by its name", "GROUP", kKindTech, "MA2", kCompareAbove, "12.5", "", 29, false},
        {"between", "MA5", kKindTech, "MA5", kCompareBetween, "12", "13", 29, true},
        {"between, outside", "MA5", kKindTech, "MA5", kCompareBetween, "13", "14", 29, false},
        {"equal", "PRICE", kKindTech, "C1", kCompareEqual, "12.9", "", 29, true},
        {"equal at an earlier end date", "PRICE", kKindTech, "C1", kCompareEqual, "11", "", 10, true},
        {"equal, off by a cent", "PRICE", kKindTech, "C1", kCompareEqual, "12.89", "", 29, false},
        {"crosses up only at the crossing bar", "PRICE", kKindTech, "C1", kCompareCrossUp, "10.95", "", 10, true},
        {"not the bar after", "PRICE", kKindTech, "C1", kCompareCrossUp, "10.95", "", 11, false},
        {"not the bar before", "PRICE", kKindTech, "C1", kCompareCrossUp, "10.95", "", 9, false},
        {"a value naming another line", "PRICE", kKindTech, "C1", kCompareCrossUp, "LOW10", "", 10, true},
        {"never crosses down", "PRICE", kKindTech, "C1", kCompareCrossDown, "10.95", "", 10, false},
        {"a condition formula holds", "UPDAY", kKindExplorer, "", 8, "", "", 28, true},
        {"and fails at the last bar", "UPDAY", kKindExplorer, "", 8, "", "", 29, false},
        {"a trading system's entry line", "SYS", kKindSystem, "", 9, "", "", 15, true},
        {"before it enters", "SYS", kKindSystem, "", 9, "", "", 14, false},
        {"field 11151 above 4000", "当前<基本面/行情>选股", kSelKindLineCompare, "11151", kCompareAbove, "4000", "", 29, true},
        {"field 11151 below 4000", "当前<基本面/行情>选股", kSelKindLineCompare, "11151", kCompareBelow, "4000", "", 29, false},
        {"an unknown formula", "NONE", kKindTech, "", kCompareAbove, "0", "", 29, false},
    };
    for (const auto& c : cases) {
        const auto condition = Condition(c.name, c.kind, c.line, c.op, c.first, c.second);
        EXPECT_EQ(Holds(*condition, At(c.bar)), c.holds) << c.what;
    }
    // An end date after the last bar tests the last bar; one before every bar finds none.
    const auto above = Condition("MA5", kKindTech, "MA5", kCompareAbove, "12.5");
    EXPECT_TRUE(Holds(*above, At(40)));
    SelTestRange early;
    early.endDate = 20240101;
    EXPECT_FALSE(Holds(*above, early));
    double value = 0;
    ASSERT_TRUE(CFormulaCalcCondition::LineValue(*above, *Stock("600000"), At(29), value));
    EXPECT_NEAR(value, 12.7, 1e-9);
}

TEST_F(ConditionTest, CombinedConditionsJoinTheirGroups)
{
    auto group = [](std::uint8_t join, int firstDay, int lastDay) {
        auto g = std::make_unique<UnionSelConditionSub>();
        g->join = join;
        g->firstDay = std::int16_t(firstDay);
        g->lastDay = std::int16_t(lastDay);
        return g;
    };
    UnionSelCondition both;
    both.groups.push_back(group(kJoinAll, 0, 0));
    both.groups[0]->conditions.push_back(Condition("MA5", kKindTech, "MA5", kCompareAbove, "10"));
    both.groups[0]->conditions.push_back(
        Condition("当前<基本面/行情>选股", kSelKindLineCompare, "11151", kCompareAbove, "4000"));
    both.groups.push_back(group(kJoinAny, 0, 0));
    both.groups[1]->conditions.push_back(Condition("MA5", kKindTech, "MA5", kCompareAbove, "20"));
    both.groups[1]->conditions.push_back(Condition("UPDAY", kKindExplorer, "", 8));
    const StockUserInfo& stock = *Stock("600000");
    // The flag-0 group holds through its second condition only before the last bar.
    EXPECT_TRUE(CFormulaCalcCondition::Holds(both, stock, At(28)));
    EXPECT_FALSE(CFormulaCalcCondition::Holds(both, stock, At(29)));
    // A flag-1 group fails with one condition failing.
    both.groups[0]->conditions.push_back(Condition("MA5", kKindTech, "MA5", kCompareAbove, "20"));
    EXPECT_FALSE(CFormulaCalcCondition::Holds(both, stock, At(28)));

    // The cross was two bars back: a look-back group of 1-3 bars holds, the bar itself and a
    // window of one bar back do not.
    const struct {
        int firstDay, lastDay;
        bool holds;
    } windows[] = {{1, 3, true}, {3, 1, true}, {0, 0, false}, {1, 1, false}, {2, 2, true}};
    for (const auto& w : windows) {
        UnionSelCondition cross;
        cross.groups.push_back(group(kJoinAll, w.firstDay, w.lastDay));
        cross.groups[0]->conditions.push_back(Condition("PRICE", kKindTech, "C1", kCompareCrossUp, "10.95"));
        EXPECT_EQ(CFormulaCalcCondition::Holds(cross, stock, At(12)), w.holds) << w.firstDay << "-" << w.lastDay;
    }
    // No groups, or a group without conditions, select nothing.
    UnionSelCondition empty;
    EXPECT_FALSE(CFormulaCalcCondition::Holds(empty, stock, At(29)));
    empty.groups.push_back(group(kJoinAll, 0, 0));
    EXPECT_FALSE(CFormulaCalcCondition::Holds(empty, stock, At(29)));
}

TEST_F(ConditionTest, TheHistoryPeriodTakesAnyBarFromItsStart)
{
    const auto cross = Condition("PRICE", kKindTech, "C1", kCompareCrossUp, "10.95");
    const struct {
        int start, end;
        bool holds;
    } cases[] = {{5, 20, true}, {10, 20, true}, {11, 20, false}, {5, 9, false}};
    for (const auto& c : cases) {
        SelStockRequest request;
        request.options = kSelHistoryPeriod;
        request.startDate = std::int32_t(DateOf(c.start));
        request.endDate = std::int32_t(DateOf(c.end));
        EXPECT_EQ(Holds(*cross, SelTestRange::Of(request)), c.holds) << c.start << "-" << c.end;
    }
    // Without the flag the start date is not read.
    SelStockRequest plain;
    plain.startDate = std::int32_t(DateOf(5));
    plain.endDate = std::int32_t(DateOf(20));
    EXPECT_FALSE(Holds(*cross, SelTestRange::Of(plain)));
}

} // namespace formulacalcconditiontest_local

// Parameter ranges, combinations and the parameter texts of an optimised test.
#include "ExchFixture.h"

namespace formulatest {
namespace {

using formula::TExchOptimize;
using formula::TExchParamRange;

TExchParamRange Range(double min, double max, double step)
{
    TExchParamRange r;
    r.minValue = min;
    r.maxValue = max;
    r.step = step;
    return r;
}

// Ranges with marks ("y"/"n" per parameter).
TExchOptimize Ranges(const std::vector<TExchParamRange>& ranges, const std::string& marks)
{
    TExchOptimize o;
    EXPECT_TRUE(o.Allocate(static_cast<int>(ranges.size())));
    for (size_t i = 0; i < ranges.size(); ++i) {
        o.ranges[i] = ranges[i];
        o.marks[i] = marks[i];
    }
    o.paramCount = static_cast<int32_t>(ranges.size());
    return o;
}

TEST(ExchOptimizeTest, ARangeGivesItsValuesUpToTheMaximum)
{
    struct Case {
        TExchParamRange range;
        std::vector<double> values;
    };
    const std::vector<Case> cases = {
        {Range(1, 10, 2), {1, 3, 5, 7, 9}},
        {Range(0, 10, 3), {0, 3, 6, 9}},
        {Range(1, 10, 4), {1, 5, 9}},
        {Range(2, 4, 0), {2, 2, 2}},
        {Range(5, 1, 1), {}},
    };
    for (const Case& c : cases) {
        std::vector<double> got;
        for (int64_t k = 0; k < formula::ValueCount(c.range); ++k)
            got.push_back(formula::RangeValue(c.range, k));
        EXPECT_EQ(got, c.values) << c.range.minValue << ".." << c.range.maxValue << " step " << c.range.step;
    }
    EXPECT_EQ(formula::RangeValue(Range(1, 10, 4), 3), 10);
    EXPECT_EQ(formula::RangeValue(Range(1, 10, 4), -1), 1);
}

TEST(ExchOptimizeTest, CombinationsCountUpwardInTheLastMarkedParameterFirst)
{
    const TExchOptimize o = Ranges({Range(0, 2, 1), Range(0, 3, 1)}, "yy");
    EXPECT_EQ(o.CombinationCount(), 12);
    formula::TExchCaclResult run;
    run.values = {0, 0};
    ASSERT_TRUE(o.SetRunValues(5, &run));
    EXPECT_EQ(run.values, (std::vector<double>{1, 1}));
    ASSERT_TRUE(o.SetRunValues(11, &run));
    EXPECT_EQ(run.values, (std::vector<double>{2, 3}));
    EXPECT_FALSE(o.SetRunValues(12, &run));
    EXPECT_FALSE(o.SetRunValues(-1, &run));
    formula::TExchCaclResult shortRun;
    shortRun.values = {0};
    EXPECT_FALSE(o.SetRunValues(5, &shortRun));
}

TEST(ExchOptimizeTest, OnlyTheMarkedParametersChange)
{
    const TExchOptimize o = Ranges({Range(0, 9, 1), Range(10, 12, 1), Range(0, 9, 1), Range(20, 21, 1)}, "nyny");
    EXPECT_EQ(o.MarkedCount(), 2);
    EXPECT_EQ(o.MarkedIndex(0), 1);
    EXPECT_EQ(o.MarkedIndex(1), 3);
    EXPECT_EQ(o.MarkedIndex(2), -1);
    EXPECT_EQ(o.CombinationCount(), 6);
    formula::TExchCaclResult run;
    run.values = {7, 10, 8, 20};
    ASSERT_TRUE(o.SetRunValues(5, &run));
    EXPECT_EQ(run.values, (std::vector<double>{7, 12, 8, 21}));
}

TEST(ExchOptimizeTest, NothingMarkedOrNoArraysGiveNoCombinationsAndHugeRangesSaturate)
{
    EXPECT_EQ(Ranges({Range(0, 9, 1)}, "n").CombinationCount(), 0);
    EXPECT_EQ(TExchOptimize().CombinationCount(), 0);
    EXPECT_FALSE(TExchOptimize().IsValid());
    const TExchOptimize huge = Ranges({Range(0, 1e12, 1e-3), Range(0, 1e12, 1e-3)}, "yy");
    EXPECT_EQ(huge.CombinationCount(), std::numeric_limits<int64_t>::max());
}

class ExchOptimizeFormulaTest : public ExchTest {};

TEST_F(ExchOptimizeFormulaTest, NarrowRangesCentreOnTheValueWhenTheRangeIsWide)
{
    formula::CExpression* f = AddTestFormula("F", 4, {{"N", 12, 0, 100, 5}, {"M", 2, 0, 4, 0.5}, {"K", 3, 3, 3, 0}});
    TExchOptimize o;
    ASSERT_TRUE(o.LoadFromFormula(f, true));
    ASSERT_EQ(o.paramCount, 3);
    EXPECT_EQ(o.ranges[0].minValue, 7);
    EXPECT_EQ(o.ranges[0].maxValue, 17);
    EXPECT_EQ(o.ranges[0].step, 1);
    EXPECT_EQ(o.ranges[1].minValue, 0);
    EXPECT_EQ(o.ranges[1].maxValue, 4);
    EXPECT_EQ(o.ranges[1].step, 0.5);
    EXPECT_EQ(o.ranges[2].step, 1); // no step of its own and an empty range
    EXPECT_TRUE(o.IsMarked(0) && o.IsMarked(2));
    ASSERT_TRUE(o.LoadFromFormula(f, false));
    EXPECT_EQ(o.ranges[0].minValue, 0);
    EXPECT_EQ(o.ranges[0].step, 5);
    EXPECT_EQ(o.MarkedCount(), 0);
    ASSERT_TRUE(o.LoadFromFormula(nullptr, false));
    EXPECT_FALSE(o.IsValid());
}

TEST_F(ExchOptimizeFormulaTest, MarkedParametersAreDashedInTheTestsParameterText)
{
    formula::CExpression* f = AddTestFormula("F", 4, {{"A", 5, 0, 10, 1}, {"B", 10, 0, 20, 1}, {"C", 20, 0, 30, 1}});
    formula::CExchCalcMain test;
    test.SetFormula(f);
    TExchOptimize o;
    ASSERT_TRUE(o.LoadFromFormula(f, false));
    test.ApplySettings(&o);
    EXPECT_EQ(formula::FormatTestParams(test, true, 0), "(5,10,20)");
    o.marks[1] = formula::kMarkOptimised;
    test.ApplySettings(&o);
    EXPECT_EQ(formula::FormatTestParams(test, true, 0), "(5,-,20)");
    o.marks[1] = formula::kMarkKept;
    o.marks[0] = formula::kMarkOptimised;
    test.ApplySettings(&o);
    EXPECT_EQ(formula::FormatTestParams(test, true, 0), "(-,10,20)");
    EXPECT_EQ(formula::FormatTestParams(test, false, 4), "(5,10,20)"); // no such run
    auto run = std::make_unique<formula::TExchCaclResult>();
    run->key = 4;
    run->values = {2.5, 10, 20};
    test.AddRun(std::move(run));
    EXPECT_EQ(formula::FormatTestParams(test, false, 4), "(2.5,10,20)");
}

} // namespace
} // namespace formulatest

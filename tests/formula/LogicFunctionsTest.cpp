// Choosing, comparing and transforming values bar by bar, in series and one-bar mode.
#include "SeriesFixture.h"

namespace formula::test {
namespace {

using LogicFunctionsTest = SeriesTest;

TEST_F(LogicFunctionsTest, SeriesResults)
{
    struct Case {
        const char* text;
        std::vector<double> closes, opens;
        std::vector<double> want;
    };
    const Case cases[] = {
        {"IF(C,1,0)", {kGap, 0, 2}, {}, {0, 0, 1}}, // no value chooses the second
        {"IF(C>O,C,O)", {1, 5}, {3, 2}, {3, 5}},
        {"IF(NOTANUMBER,1,C)", {4, 5}, {}, {4, 5}},
        {"MAX(C,10)", {8, 12}, {}, {10, 12}},
        {"MIN(C,10)", {8, 12}, {}, {8, 10}},
        {"MAX(C,O)", {8, 12}, {kGap, 13}, {NV, 13}},
        {"MOD(C,0.5)", {7, 8}, {}, {NV, NV}},
        {"MOD(C,O)", {7, -7}, {-3, 3}, {1, -1}},
        {"ABS(C)", {-2, kGap, 3}, {}, {2, NV, 3}},
        {"NOT(C)", {0, 2}, {}, {1, 0}},
        {"REVERSE(C)", {2, -3}, {}, {-2, 3}},
        {"SGN(C)", {-2, 0, 3}, {}, {-1, 0, 1}},
        {"CROSS(C,O)", {1, 3}, {2, 2}, {NV, 1}},
        {"CROSS(C,O)", {2, 3}, {2, 2}, {NV, 0}}, // equality is no cross
        {"CROSS(C,2)", {1, 3, 1}, {}, {NV, 1, 0}},
        {"CROSS(2,C)", {3, 1, 3}, {}, {NV, 1, 0}},
        {"CROSS(C,O)", {kGap, 1, 3}, {1, 2, 2}, {NV, NV, 1}},
        {"LN(C)", {0, kGap, 1}, {}, {NV, NV, 0}},
        {"POW(C,2.9)", {3, kGap}, {}, {9, NV}},
        {"POW(C,-1)", {4}, {}, {0.25}},
        {"ISUP", {2, 1, 1, kGap}, {1, 2, 1, 1}, {1, 0, 0, NV}},
        {"ISDOWN", {2, 1, 1}, {1, 2, 1}, {0, 1, 0}},
        {"ISEQUAL", {2, 1, 1}, {1, 2, 1}, {0, 0, 1}},
    };
    variables.Add("NOTANUMBER", new CNumericValue(kNoValue));
    for (const Case& c : cases) {
        Load(c.closes, c.opens);
        EXPECT_TRUE(SameSeries(Eval(c.text), c.want)) << c.text;
    }
}

// CROSS goes four bars at a time (where the processor has the wide lanes), then two, and takes a
// last bar alone: every bar of each lane and of the tail, gaps in either side at each, values
// that are no ordinary number, and levels.
TEST_F(LogicFunctionsTest, CrossAtEveryBarOfAPairAndOfTheTail)
{
    // Opens 1, 2 and 3 make the side infinite, minus infinite and not a number at that bar.
    const std::string special = "IF(O=1,POW(10,400),IF(O=2,REVERSE(POW(10,400)),IF(O=3,POW(10,400)-POW(10,400),C)))";
    struct Case {
        std::string text;
        std::vector<double> closes, opens;
        std::vector<double> want;
    };
    const std::vector<double> twos(8, 2);
    const Case cases[] = {
        {"CROSS(C,O)", {1}, {2}, {NV}},
        {"CROSS(C,O)", {1, 3, 1}, twos, {NV, 1, 0}},
        {"CROSS(C,O)", {1, 3, 1, 3}, twos, {NV, 1, 0, 1}},
        {"CROSS(C,O)", {1, 3, 1, 3, 3, 1, 3}, twos, {NV, 1, 0, 1, 0, 0, 1}},
        {"CROSS(C,O)", {3, 1, 3, 1, 3, 3}, twos, {NV, 0, 1, 0, 1, 0}},
        {"CROSS(C,O)", {1, 2, 1, 2, 3}, twos, {NV, 0, 0, 0, 0}}, // touching is no cross
        {"CROSS(C,O)", {kGap, 1, 3, 1, 3}, {1, 2, 2, 2, 2}, {NV, NV, 1, 0, 1}},
        {"CROSS(C,O)", {1, 3, kGap, 3, 1, 3, 1, 3}, {2, 2, 2, 2, kGap, 2, 2, 2}, {NV, 1, NV, NV, NV, NV, 0, 1}},
        {"CROSS(C,O)", {1, 3, 1, 3, 1, 3}, {2, 2, 2, kGap, 2, 2}, {NV, 1, 0, NV, NV, 1}},
        {"CROSS(C,O)", {1, 3, 1, kGap}, twos, {NV, 1, 0, NV}},
        {"CROSS(C,O)", {1, 3, 1, 3, kGap}, twos, {NV, 1, 0, 1, NV}},
        {"CROSS(C,O)", {1, 3, 1, 3}, {2, 2, 2, kGap}, {NV, 1, 0, NV}},
        {"CROSS(C,O)", {1, 3, kGap, 3}, twos, {NV, 1, NV, NV}},
        {"CROSS(C,O)", {1, 3, 1, 3}, {2, 2, kGap, 2}, {NV, 1, NV, NV}},
        {"CROSS(C,O)", {1, 3}, {kGap, 2}, {NV, NV}},
        // Four bars at a time where the processor has the wide lanes, then a pair, then one.
        {"CROSS(C,O)", {1, 3, 1, 3, 1, 3, kGap, 3, 1, 3, 1, 3, 1}, std::vector<double>(13, 2),
         {NV, 1, 0, 1, 0, 1, NV, NV, 0, 1, 0, 1, 0}},
        {"CROSS(C,O)", {1, 3, 1, 3, 1, 3, 1, 3, 1, 3, 1, 3}, {2, 2, 2, 2, 2, 2, 2, 2, kGap, 2, 2, 2},
         {NV, 1, 0, 1, 0, 1, 0, 1, NV, NV, 0, 1}},
        {"CROSS(C,O)", {3, 1, 3, 1, 3, 1, 3, 1, 3, 1, 3}, {2, 2, 2, 2, kGap, 2, 2, 2, 2, 2, 2},
         {NV, 0, 1, 0, NV, NV, 1, 0, 1, 0, 1}},
        {"CROSS(C,O)", {1, 3, 3, 1, 3, 1, 1, 3, 3, 1}, std::vector<double>(10, 2), {NV, 1, 0, 0, 1, 0, 0, 1, 0, 0}},
        {"CROSS(C,2)", {1, 3, 1, 3, kGap, 3, 1, 3, 1}, {}, {NV, 1, 0, 1, NV, NV, 0, 1, 0}},
        {"CROSS(2,C)", {3, 1, 3, 1, 3, 1, kGap, 1, 3, 1}, {}, {NV, 1, 0, 1, 0, 1, NV, NV, 0, 1}},
        {"CROSS(C,2)", {1, kGap, 3, 1, 3}, {}, {NV, NV, NV, 0, 1}},
        {"CROSS(C,2)", {1, 3, 1, 3, 1, 3}, {}, {NV, 1, 0, 1, 0, 1}},
        {"CROSS(2,C)", {3, 1, kGap, 3, 1}, {}, {NV, 1, NV, NV, 1}},
        {"CROSS(2,C)", {3, 1, 3, 1}, {}, {NV, 1, 0, 1}},
        // A level without value is an ordinary number to the comparison.
        {"CROSS(C,NOTANUMBER)", {1, 3, 1}, {}, {NV, 0, 0}},
        {"CROSS(NOTANUMBER,C)", {3, 1, 3, 1}, {}, {NV, 0, 0, 0}},
        // Minus infinity to infinity crosses; not a number compares false either side.
        {"CROSS(" + special + ",2)", {5, 5, 5, 5, 5, 5}, {2, 1, 3, 0, 2, 0}, {NV, 1, 0, 0, 0, 1}},
        {"CROSS(" + special + ",2)", std::vector<double>(10, 5), {2, 1, 3, 0, 2, 0, 2, 1, 3, 0},
         {NV, 1, 0, 0, 0, 1, 0, 1, 0, 0}},
        {"CROSS(2," + special + ")", {5, 5, 5, 5, 5}, {1, 2, 3, 1, 2}, {NV, 1, 0, 0, 1}},
        {"CROSS(" + special + ",C)", {0, 0, 0, 0, 0}, {2, 1, 3, 2, 1}, {NV, 1, 0, 0, 1}},
    };
    variables.Add("NOTANUMBER", new CNumericValue(kNoValue));
    // The pairs carry on from one to the next where the processor has no wide lanes.
    for (const bool wide : {true, false})
        for (const Case& c : cases) {
            const LanesForTests lanes(wide);
            Load(c.closes, std::vector<double>(c.opens.begin(), c.opens.begin() + std::min(c.opens.size(), c.closes.size())));
            EXPECT_TRUE(SameSeries(Eval(c.text), c.want))
                << c.text << " over " << c.closes.size() << " bars" << (wide ? "" : ", narrow lanes");
        }
}

TEST_F(LogicFunctionsTest, SingleNumbers)
{
    Load({1, 2});
    struct Case { const char* text; double want; };
    const Case cases[] = {
        {"MOD(7,-3)", 1}, {"MOD(-7,3)", -1}, {"MOD(7,0.9)", NV},
        {"MAX(3,4)", 4}, {"MIN(3,4)", 3},
        {"ABS(-5)", 5}, {"NOT(0)", 1}, {"REVERSE(2)", -2}, {"SGN(-3)", -1}, // a number keeps its value
        {"LN(0)", NV}, {"POW(2,-2)", 0.25}, {"POW(2,0.5)", 1},
        {"IF(0,1,2)", 2}, {"IF(3,1,2)", 1}, {"CROSS(1,2)", NV},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Single(c.text), c.want) << c.text;
    EXPECT_NEAR(Single("LN(7.389056)"), 2.0000013, 1e-7);
    EXPECT_NEAR(Single("LOG(100)"), 1.99999997, 1e-8);
    EXPECT_NE(Single("LOG(100)"), 2.0);
}

TEST_F(LogicFunctionsTest, OneBarModeGivesTheBarsNumber)
{
    Load({1, 5}, {3, 2});
    struct Case { const char* text; double bar0, bar1; };
    const Case cases[] = {
        {"IF(C>O,C,O)", 3, 5}, {"MAX(C,O)", 3, 5}, {"MIN(C,O)", 1, 2}, {"MOD(C,O)", 1, 1},
        {"ABS(C-O)", 2, 3}, {"ISUP", 0, 1}, {"ISDOWN", 1, 0}, {"ISEQUAL", 0, 0},
    };
    for (const Case& c : cases) {
        for (int bar : {0, 1}) {
            ExpCalcContext frame(kFrameOneBar);
            frame.barIndex = bar;
            const std::vector<double> got = Eval(c.text, &frame);
            ASSERT_EQ(got.size(), 1u) << c.text;
            EXPECT_EQ(got[0], bar ? c.bar1 : c.bar0) << c.text << " bar " << bar;
        }
    }
    ExpCalcContext past(kFrameOneBar);
    past.barIndex = 2;
    EXPECT_EQ(Eval("ISUP", &past)[0], NV);
}

} // namespace
} // namespace formula::test

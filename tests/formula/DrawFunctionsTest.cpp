// The drawing functions: which bars get a value and which a record, and what the records hold.
#include "HolderFixture.h"

#include "formula/functions/DrawFunctions.h"

namespace formula::test {
namespace {

using DrawFunctionsTest = HolderTest;

TEST_F(DrawFunctionsTest, DrawTextMarksTheRisingBarsOnly)
{
    Load({1, 3, 2, 5}, {2, 1, 4, 4});
    const std::vector<double> v = Run("DRAWTEXT(CLOSE>OPEN,10,'x')");
    EXPECT_TRUE(SameSeries(v, {NV, 10, NV, 10}));
    EXPECT_TRUE(Flags() & kFrameCarry);
    for (int i : {1, 3}) {
        ASSERT_NE(At(i), nullptr) << i;
        EXPECT_EQ(At(i)->bytes[0], kDrawText);
        EXPECT_EQ(TextAt(i), "x");
    }
    EXPECT_EQ(At(0), nullptr);
    EXPECT_EQ(At(2), nullptr);
}

TEST_F(DrawFunctionsTest, DrawTextWithAConstantConditionMarksEveryBarWithAPrice)
{
    Load({1, kGap, 3});
    EXPECT_TRUE(SameSeries(Run("DRAWTEXT(1,CLOSE,'x')"), {1, NV, 3}));
    EXPECT_NE(At(0), nullptr);
    EXPECT_EQ(At(1), nullptr);
    EXPECT_NE(At(2), nullptr);
}

TEST_F(DrawFunctionsTest, DrawIconAndDrawNumberFillTheirRecords)
{
    Load({1, 3}, {2, 1});
    Run("DRAWICON(C>O,C,257)");
    ASSERT_NE(At(1), nullptr);
    EXPECT_EQ(At(1)->bytes[0], kDrawIcon);
    EXPECT_EQ(At(1)->bytes[1], 1); // cut to 8 bits
    EXPECT_EQ(At(0), nullptr);

    Load({1.25, 3.5}, {2, 1});
    Run("DRAWNUMBER(C>0,C,C)");
    EXPECT_EQ(TextAt(0), "1.25");
    EXPECT_EQ(TextAt(1), "3.5");
    Run("DRAWNUMBER(C>0,C,'t')");
    EXPECT_EQ(TextAt(1), "t");
}

TEST_F(DrawFunctionsTest, StickLineWithConstantsGivesTheValueAndTheEnd)
{
    Load({1, 3, 2}, {2, 1, 1});
    EXPECT_TRUE(SameSeries(Run("STICKLINE(C>O,10,20,3,1)"), {NV, 10, 10}));
    for (int i : {1, 2}) {
        ASSERT_NE(At(i), nullptr);
        EXPECT_EQ(At(i)->bytes[0], kDrawStick);
        EXPECT_EQ(At(i)->bytes[1], 3);
        EXPECT_EQ(At(i)->bytes[2], 1);
        EXPECT_EQ(At(i)->number, 20.0);
    }
    EXPECT_EQ(At(0), nullptr);
}

TEST_F(DrawFunctionsTest, PolylineAndDrawLine)
{
    Load({2, 0, 5});
    EXPECT_TRUE(SameSeries(Run("POLYLINE(1,CLOSE)"), {1, NV, 1}));
    EXPECT_EQ(At(0)->bytes[0], kDrawPolyline);

    // Starts at the closes above 2, ends at the next close of 1.
    Load({3, 0, 1, 4, 0});
    EXPECT_TRUE(SameSeries(Run("DRAWLINE(C>2,C,C=1,C*10,7)"), {3, NV, NV, 4, NV}));
    ASSERT_NE(At(0), nullptr);
    EXPECT_EQ(At(0)->bytes[0], kDrawSegment);
    EXPECT_EQ(At(0)->bytes[1], 2);
    EXPECT_EQ(At(0)->bytes[3], 7);
    EXPECT_EQ(At(0)->number, 10.0);
    // No end after bar 3: one record without end, and the scan stops.
    ASSERT_NE(At(3), nullptr);
    EXPECT_EQ(At(3)->bytes[1], 0);
    EXPECT_EQ(At(3)->number, 0.0);
}

TEST_F(DrawFunctionsTest, TdDrawNumberNumbersANineBarRunOnceBar21IsScanned)
{
    // The condition holds on bars 11-19.
    Load(Iota(21));
    Run("TDDRAWNUMBER(C>10 AND C<20,C)");
    for (int i = 0; i < 21; ++i)
        EXPECT_EQ(At(i), nullptr) << i;

    Load(Iota(22));
    EXPECT_TRUE(SameSeries(Run("TDDRAWNUMBER(C>10 AND C<20,C)"), Iota(22)));
    EXPECT_TRUE(Flags() & kFrameCarry);
    for (int i = 11; i <= 19; ++i)
        EXPECT_EQ(TextAt(i), std::to_string(i - 10)) << i;
    EXPECT_EQ(At(10), nullptr);
    EXPECT_EQ(At(20), nullptr);
}

TEST_F(DrawFunctionsTest, TdDrawNumberLeavesAnEightBarRun)
{
    Load(Iota(30));
    Run("TDDRAWNUMBER(C>10 AND C<19,C)");
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(At(i), nullptr) << i;
}

TEST_F(DrawFunctionsTest, TdLineGivesTheRunTheLevel)
{
    Load(Iota(22));
    std::vector<double> want(22, NV);
    for (int i = 11; i <= 19; ++i)
        want[size_t(i)] = 11; // the greater of C(10) * 1 and C(11)
    EXPECT_TRUE(SameSeries(Run("TDLINE(C>10 AND C<20,C,C,1)"), want));
    EXPECT_FALSE(Flags() & kFrameCarry);
    EXPECT_EQ(At(11), nullptr);
}

TEST_F(DrawFunctionsTest, MissingArgumentsAndSeries)
{
    Load({1, 2});
    struct Case { const char* text; double want; };
    const Case cases[] = {
        {"STICKLINE(1,C,C,1,1)", NV},
        {"DRAWICON(1,2,3)", NV}, {"TDDRAWNUMBER(1,C)", NV}, {"TDLINE(C,C,C,C)", NV},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Single(c.text), c.want) << c.text;
}

// The parser gives every call its exact argument count; a call made by hand may have fewer.
TEST_F(DrawFunctionsTest, TooFewArgumentsSetTheResultKind)
{
    Load({1, 2});
    CExpression e;
    ASSERT_EQ(e.Compile("C"), 0);
    FunctionParam args;
    args.arguments.Add(e.GetTree());
    ExpCalcContext frame(0u);
    frame.dataSource = &source;
    struct Case { FunctionImpl fn; double want; };
    const Case cases[] = {{FunDrawText, 0}, {FunStickLine, 0}, {FunTdLine, 0}};
    for (const Case& c : cases) {
        DoubleValue r;
        int kind = -1;
        c.fn(&r, &e, &args, &frame, &kind);
        EXPECT_EQ(r.value, c.want);
        EXPECT_EQ(kind, 0);
    }
    FunctionParam none;
    DoubleValue r;
    int kind = -1;
    FunPolyline(&r, &e, &none, &frame, &kind);
    EXPECT_EQ(r.value, kNoValue);
    EXPECT_EQ(kind, 0);
}

} // namespace
} // namespace formula::test

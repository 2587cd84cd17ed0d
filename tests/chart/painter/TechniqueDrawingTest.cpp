#include "chart/painter/TechDrawTestSupport.h"
#include "formula/functions/StyleKeywords.h"

namespace TechniqueDrawingTest_local {

using namespace techtest;

using TechniqueDrawing = TechFixture;

// Bars at x = 20, 40, 60, ...; value v is v pixels above the bottom of the 100-pixel plot.
TEST_F(TechniqueDrawing, PolylineHasTheLineColourAtTheMiddleBar)
{
    SetValues({30, 50, 70});
    painter().DrawTechnique(Request(0));
    EXPECT_EQ(At(40, Y(50)), kLine);
    EXPECT_EQ(At(30, Y(40)), kLine);
    EXPECT_EQ(At(50, Y(60)), kLine);
}

TEST_F(TechniqueDrawing, NothingIsDrawnOrSelectedForTheseRequests)
{
    SetValues({30, 50, 70});
    struct Case {
        std::uint32_t style;
        int start, count;
    } cases[] = {
        {formula::kStyleNotDrawLine, 0, 3},
        {formula::kStyleNotDrawLine | formula::kStyleStick | formula::kStyleVolStick | kTechZeroLine, 0, 3},
        {0, 0, 0},
        {kTechZeroLine, -1, 3},
    };
    for (const Case& c : cases) {
        TechDrawRequest r = Request(c.style);
        r.nStart = c.start;
        r.nCount = c.count;
        const plat::Pen before = dc->pen();
        painter().DrawTechnique(r);
        EXPECT_TRUE(AllBlack()) << c.style << " " << c.start << " " << c.count;
        EXPECT_EQ(dc->pen().color(), before.color());
    }
}

TEST_F(TechniqueDrawing, NoValueBreaksTheLineAndOutOfRangeDoesNot)
{
    SetValues({30, formula::kNoValue, 50, 60});
    painter().DrawTechnique(Request(0));
    EXPECT_FALSE(AnyLit({21, 0, 59, kH})); // nothing joins bar 0 to bar 2
    EXPECT_EQ(At(70, Y(55)), kLine);

    image.fill(Qt::black);
    SetValues({30, 150, 50});
    painter().DrawTechnique(Request(0));
    EXPECT_FALSE(AnyLit({21, 0, 40, kH}));  // the skipped element draws nothing itself
    EXPECT_EQ(At(50, Y(40)), kLine);        // from its x at the last kept height
}

TEST_F(TechniqueDrawing, ColorStickChangesPenOnlyWhereTheSignChanges)
{
    painter().SetValueRange(-50, 50, 0, 0, 1, 0, 0);
    SetValues({20, -20, 30});
    painter().DrawTechnique(Request(formula::kStyleColorStick));
    // Height of 0 is 50: sticks run from the middle up or down.
    EXPECT_EQ(At(20, Y(60)), kRiseLine);
    EXPECT_EQ(At(40, Y(40)), kFallLine);
    EXPECT_EQ(At(60, Y(70)), kRiseLine);
    EXPECT_EQ(painter().GetTechPenChanges(), 2);
}

TEST_F(TechniqueDrawing, VolStickColoursADojiByThePreviousClose)
{
    SetBars({Bar(10, 30, 5, 20), Bar(15, 30, 5, 15), Bar(15, 30, 5, 15), Bar(30, 40, 5, 10)});
    data.Bars()[2].close = data.Bars()[2].open = 25; // doji above the previous close
    SetValues({40, 40, 40, 40});
    painter().DrawTechnique(Request(formula::kStyleVolStick));
    EXPECT_EQ(At(20, Y(20)), kRiseFill); // up bar
    EXPECT_EQ(At(40, Y(20)), kFallFill); // doji under the previous close of 20
    EXPECT_EQ(At(60, Y(20)), kRiseFill); // doji over the previous close of 15
    EXPECT_EQ(At(80, Y(20)), kFallFill); // down bar
    EXPECT_EQ(painter().GetTechPenChanges(), 3);
}

TEST_F(TechniqueDrawing, BarNarrowerThanAPixelIsAnOutline)
{
    SetValues({40});
    painter().DrawTechnique(Request(formula::kStyleVolStick, 0.5f));
    // left = right = 19: a one-pixel outline from the bottom up to 40.
    EXPECT_EQ(At(19, Y(20)), kRiseLine);
    EXPECT_FALSE(AnyLit({20, 0, kW, kH}));
    EXPECT_FALSE(AnyLit({0, 0, 19, kH}));
}

TEST_F(TechniqueDrawing, CrossDotMarksAllButTheLastPoint)
{
    SetValues({30, 50, 70});
    painter().DrawTechnique(Request(formula::kStyleCrossDot));
    EXPECT_TRUE(AnyLit({18, Y(30) - 3, 23, Y(30) + 3}));
    EXPECT_TRUE(AnyLit({38, Y(50) - 3, 43, Y(50) + 3}));
    EXPECT_FALSE(AnyLit({50, 0, kW, kH}));
}

TEST_F(TechniqueDrawing, GroupedMembersStandOneMemberWidthApart)
{
    TechGroup group{3, 4};
    int firstLit[3] = {};
    for (int member = 0; member < 3; ++member) {
        image.fill(Qt::black);
        SetValues({40});
        TechDrawRequest r = Request(formula::kStyleVolStick, 4.0f);
        r.pGroup = &group;
        r.nGroupIndex = member;
        painter().DrawTechnique(r);
        firstLit[member] = -1;
        for (int x = 0; x < kW && firstLit[member] < 0; ++x)
            if (At(x, Y(20)) != 0)
                firstLit[member] = x;
    }
    ASSERT_GE(firstLit[0], 0);
    EXPECT_EQ(firstLit[1] - firstLit[0], 4);
    EXPECT_EQ(firstLit[2] - firstLit[0], 8);
}

TEST_F(TechniqueDrawing, SticksStartAtThePlotBottomWhenZeroIsOutside)
{
    painter().SetValueRange(10, 100, 0, 0, 1, 0, 0);
    SetValues({55});
    painter().DrawTechnique(Request(formula::kStyleStick));
    // 55 lies at height 50; 0 has no height, so the stick runs down to just inside the bottom.
    EXPECT_EQ(At(20, Y(50) + 1), kLine);
    EXPECT_EQ(At(20, kH - 2), kLine);
}

TEST_F(TechniqueDrawing, RecordsWithoutAuxiliaryArrayStopAtTheFirstBareElement)
{
    SetValues({30, 50, 70, 90});
    Hang(values, 0, {kRecPolyline});
    Hang(values, 1, {kRecPolyline});
    painter().DrawTechnique(Request(kTechRecords));
    EXPECT_EQ(RecordAt(0)->bytes[1], 1); // the first vertex starts the polyline
    EXPECT_EQ(RecordAt(1)->bytes[1], 0);
    EXPECT_EQ(At(30, Y(40)), kLine);
    EXPECT_FALSE(AnyLit({45, 0, kW, kH})); // element 2 has no record: the line ends
}

TEST_F(TechniqueDrawing, SegmentReachingPastTheRangeIsNotDrawn)
{
    SetValues({30, 50, 70});
    Rec seg{kRecSegment};
    seg.value = 70;
    seg.p1 = 3; // d = 3 reaches past the last element
    Hang(values, 0, seg);
    Hang(values, 1, {kRecVertical}); // keeps the loop from stopping at a bare element
    Hang(values, 2, {kRecVertical});
    painter().DrawTechnique(Request(kTechRecords));
    EXPECT_FALSE(AnyLit({21, 0, 39, kH}));
}

TEST_F(TechniqueDrawing, ZeroLineRunsToThePlotRightEdge)
{
    painter().SetValueRange(-50, 50, 0, 0, 1, 0, 0);
    SetValues({20});
    painter().DrawTechnique(Request(kTechZeroLine));
    EXPECT_EQ(At(0, Y(50)), kLine);
    EXPECT_EQ(At(kW - 2, Y(50)), kLine);
}

} // namespace TechniqueDrawingTest_local

// The K-line bars loop, the bar, curve and segment hit tests, the mark icons and the small
// shapes, read back from the pixels of an offscreen paint and from the answered indexes.
#include "chart/painter/KtLinear.h"

#include <gtest/gtest.h>

#include "chart/figures/StarFieldItem.h"
#include "chart/painter/KLinePainterTestSupport.h"
#include "platform/paint/DcSelect.h"

namespace klinebarstest_local {

using namespace klinetest;

constexpr plat::Color kRiseLine = plat::rgb(255, 0, 0);
constexpr plat::Color kRiseFill = plat::rgb(0, 0, 255);

class KLineBars : public KLineFixture {
protected:
    void SetUp() override
    {
        KLineFixture::SetUp();
        guard.SetColor("上涨线(阳线)", kRiseLine);
        guard.SetColor("上涨填充(阳线)", kRiseFill);
    }
};

TEST_F(KLineBars, BarsOnTheSamePixelsAreDrawnOnceAndTheHitTestAnswersTheFirst)
{
    // Two equal rising bars at one x; drawn twice in XOR their shadow would cancel out.
    SetBars({Bar(40, 80, 20, 60), Bar(40, 80, 20, 60)}, {100, 100});
    dc->setRop2(plat::R2_XORPEN);
    painter().DrawKLines(Args());
    dc->setRop2(plat::R2_COPYPEN);
    EXPECT_EQ(At(100, Y(70)), kRiseLine);  // the upper shadow, once
    HitArgs hit;
    hit.pt = {100, Y(50)};
    hit.pX = positions.data();
    hit.nXCount = 2;
    hit.pValues = data.Bars().data();
    hit.nEnd = 2;
    hit.nBarWidth = 8;
    EXPECT_EQ(painter().HitTestKLine(hit), 0);
    EXPECT_TRUE(painter().IsSelectedId(kKLineSeriesId));
}

TEST_F(KLineBars, TheHitTestCoversTheBodyOnly)
{
    SetBars({Bar(40, 80, 20, 60), Bar(60, 70, 30, 40)});
    HitArgs hit;
    hit.pX = positions.data();
    hit.nXCount = 2;
    hit.pValues = data.Bars().data();
    hit.nEnd = 2;
    hit.nBarWidth = 8;
    struct Case {
        const char* name;
        plat::Point pt;
        int expected;
    } cases[] = {
        {"inside the first body", {20, Y(50)}, 0},
        {"on the first upper shadow", {20, Y(75)}, -1},
        {"on the first lower shadow", {20, Y(25)}, -1},
        {"inside the second body", {41, Y(50)}, 1},
        {"between the bars", {30, Y(50)}, -1},
    };
    for (const Case& c : cases) {
        hit.pt = c.pt;
        EXPECT_EQ(painter().HitTestKLine(hit), c.expected) << c.name;
    }
    // The x positions must cover the bars: a window with empty slots right of the bars still
    // hits them, too few positions hit nothing.
    hit.pt = {20, Y(50)};
    for (auto [count, expected] : {std::pair{3, 0}, {10, 0}, {1, -1}}) {
        hit.nXCount = count;
        EXPECT_EQ(painter().HitTestKLine(hit), expected) << count << " x positions";
    }
}

TEST_F(KLineBars, SegmentHitsWithinSevenPixelsAndOnRisingSegments)
{
    struct Case {
        const char* name;
        plat::Rect segment;
        plat::Point pt;
        int expected;
    } cases[] = {
        {"7 above a flat segment", {10, 50, 110, 50}, {60, 43}, 1},
        {"8 above a flat segment", {10, 50, 110, 50}, {60, 42}, 0},
        {"7 below", {10, 50, 110, 50}, {60, 57}, 1},
        {"near an end point", {10, 50, 110, 50}, {9, 51}, 1},
        {"on a rising segment", {10, 100, 110, 0}, {35, 75}, 1},
        {"on the falling diagonal of its box", {10, 100, 110, 0}, {35, 25}, 0},
        {"left of the x range", {10, 50, 110, 50}, {5, 50}, 0},
        {"on a vertical segment given bottom first", {10, 50, 10, 20}, {10, 30}, 1},
        {"beside it", {10, 50, 10, 20}, {12, 30}, 0},
    };
    for (const Case& c : cases) {
        const int got = painter().CGraphics::HitTest(0, &c.pt, &c.segment, 0, 0, 0);
        EXPECT_EQ(got, c.expected) << c.name;
    }
    const plat::Point pt{60, 50};
    const plat::Rect rc{10, 50, 110, 50};
    EXPECT_EQ(painter().CGraphics::HitTest(kHitStop2, &pt, &rc, 0, 0, 0), 2);
}

TEST_F(KLineBars, CurveHitWithoutSelectingKeepsTheSelectedId)
{
    std::vector<CurveValue> values{{30.0, nullptr}, {50.0, nullptr}, {70.0, nullptr}};
    SetBars({Bar(1, 1, 1, 1), Bar(1, 1, 1, 1), Bar(1, 1, 1, 1)}, {20, 60, 100});
    HitArgs hit;
    hit.pX = positions.data();
    hit.nXCount = 4;
    hit.pValues = values.data();
    hit.nEnd = 3;
    hit.nId = 7;
    hit.pt = {40, Y(40)};  // on the line between the first two elements
    painter().SetSelectedId(5);
    hit.dwFlags = kHitNoSelect;
    EXPECT_EQ(painter().HitTestCurve(hit), 1);
    EXPECT_TRUE(painter().IsSelectedId(5));
    hit.dwFlags = 0;
    EXPECT_EQ(painter().HitTestCurve(hit), 1);
    EXPECT_TRUE(painter().IsSelectedId(7));
    // Not hit-tested at all, and a gap: the element after a no-value starts afresh.
    hit.dwFlags = kHitNotTested;
    EXPECT_EQ(painter().HitTestCurve(hit), -1);
    hit.dwFlags = 0;
    values[0].dValue = 2147483647.0;
    EXPECT_EQ(painter().HitTestCurve(hit), -1);
    // A stick from the value down to zero.
    hit.dwFlags = kHitStick;
    hit.pt = {60, Y(20)};
    EXPECT_EQ(painter().HitTestCurve(hit), 1);
}

TEST_F(KLineBars, MarksWithANoDataValueDrawNoIcon)
{
    const plat::ImageList* images = ChartImageList();
    ASSERT_NE(images, nullptr);
    ASSERT_GT(images->count(), 98);
    painter().SetXAxis(0, 100, 0, 0, 1, 0, 0);
    StarFieldItem marks[2];
    marks[0].x = formula::DoubleValue(50.0);
    marks[0].y = formula::DoubleValue(50.0);
    marks[1].x = formula::DoubleValue(2147483647.0);
    marks[1].y = formula::DoubleValue(20.0);
    painter().DrawMarkIcons(marks, 0, 2, nullptr);
    // (200 - 16) * 0.5 + 8 = 100 across, 100 - (100 - 16) * 0.5 - 8 = 50 down: top-left (92, 42).
    EXPECT_TRUE(TileDrawnAt(image, *images, 91, 92, 42));
    image.fill(Qt::black);
    painter().DrawMarkIcons(marks, 1, 1, nullptr);
    EXPECT_FALSE(AnyLit({0, 0, kW, kH}));
}

TEST_F(KLineBars, CompareClosesTable)
{
    const StockDay up = Bar(0, 0, 0, 12), same = Bar(0, 0, 0, 10), down = Bar(0, 0, 0, 8), zero = Bar(0, 0, 0, 0);
    const StockDay previous = Bar(0, 0, 0, 10);
    struct Case {
        const char* name;
        const StockDay* previous;
        const StockDay* current;
        int expected;
    } cases[] = {
        {"higher", &previous, &up, 1},   {"lower", &previous, &down, -1}, {"equal", &previous, &same, 0},
        {"no previous", nullptr, &up, 0}, {"zero previous close", &zero, &down, 0}, {"zero close", &previous, &zero, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CompareCloses(c.previous, c.current), c.expected) << c.name;
}

TEST_F(KLineBars, CrossCircleAndRingShapes)
{
    plat::PenSelect pen(*dc, plat::Pen(plat::PS_SOLID, 1, 0xFFFFFF));
    painter().DrawCross({50, 50}, 4);
    EXPECT_EQ(At(46, 46), 0xFFFFFFu);
    EXPECT_EQ(At(53, 47), 0xFFFFFFu);
    EXPECT_EQ(At(50, 46), 0u);
    painter().DrawRing(150, 50, 10);
    EXPECT_TRUE(AnyLit({139, 39, 162, 43}));  // its top
    EXPECT_FALSE(AnyLit({146, 46, 155, 55})); // hollow
}

} // namespace klinebarstest_local

// The painter's data, layout, mapping and value texts.
#include "chart/painter/KtLinear.h"

#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "chart/PainterTestSupport.h"
#include "chart/painter/SegmentHit.h"

namespace painterlayouttest_local {

using namespace paintertest;

// A painter with margins 66/20/50/24 over (0, 0, 600, 400), mapped in pixel offsets.
struct LaidOut {
    CKtLinear painter{nullptr};
    LaidOut()
    {
        Settings();
        painter.AddState(0x000F0000);
        painter.SetMargins(66, 20, 50, 24);
        painter.SetMapRange(0, 0, 484, 356);
        painter.SetDrawRect({0, 0, 600, 400});
    }
};

TEST(PainterModel, ConstructionDefaults)
{
    Settings();
    CKtLinear painter(nullptr);
    EXPECT_EQ(painter.TestState(0xFFFFFFFF), 0x00050010u);
    EXPECT_FALSE(painter.IsRangeSet());
    EXPECT_TRUE(painter.IsSelectedId(-1));
    EXPECT_TRUE(painter.IsSelectedId(0x1FFFF));  // only the low 16 bits count
    const SideMetrics* left = painter.GetDrawProperty(0);
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->size, 66);
    EXPECT_EQ(left->second, 45);
    EXPECT_EQ(left->third, 70);
    EXPECT_EQ(painter.GetDrawProperty(3)->size, 23);
    EXPECT_EQ(painter.GetFrameColor().strName, "图形边框线");
    EXPECT_EQ(painter.GetGridVColor().strName, "分时图，网格竖线");
    EXPECT_EQ(CGraphics::DefaultLogFont().faceName, "宋体");
}

TEST(PainterModel, DrawPropertyKindsAndDivisions)
{
    Settings();
    CKtLinear painter(nullptr);
    EXPECT_EQ(painter.GetDrawProperty(5), nullptr);
    EXPECT_EQ(painter.GetDrawProperty(0x102), painter.GetDrawProperty(2));
    EXPECT_EQ(painter.GetDrawProperty(0x102)->size, 50);
    painter.SetDrawProperty({{7, 8, 9}, 0x101});
    EXPECT_EQ(painter.GetDrawProperty(1)->size, 7);
    painter.SetDrawProperty({{1, 1, 1}, 6});  // ignored
    EXPECT_EQ(painter.GetDrawProperty(1)->size, 7);

    std::vector<DrawnText> texts;
    painter.SetXDivisions(8);
    painter.SetYDivisions(4);
    // 40 tick divisions and 8 grid columns: a number axis from 0 to 40 labels every 5th.
    QImage image = BlackImage(400, 100);
    plat::Dc dc(image);
    painter.AddState(0x00080000);
    painter.SetMargins(0, 0, 0, 20);
    painter.SetDrawRect({0, 0, 400, 100});
    painter.SetXAxis(0, 40, 0, 0, 1, 0, 0);
    RecordTexts(painter, texts);
    painter.BeginDraw(&dc);
    painter.DrawBottomAxis();
    painter.EndDraw();
    const std::vector<std::string> expected = {"0", "5", "10", "15", "20", "25", "30", "35", "40"};
    EXPECT_EQ(TextsOf(texts), expected);
}

TEST(PainterModel, ValueRangeKeepsWhatMinusOneLeaves)
{
    Settings();
    CKtLinear painter(nullptr);
    painter.SetValueRange(1, 2, 0, 5.0, 100, 3, 0);
    painter.SetValueRange(3, 4, 0, -1.0, -1, -1, 0);
    painter.SetValueRange(3, 4, 0, 2147483647.0, -1, -1, 0);
    EXPECT_TRUE(painter.IsRangeSet());
    // The base 5 stays: a percent scale would read against it; the divisor 100 stays too.
    EXPECT_EQ(painter.FormatValue(2, 234567.0), "234567.00");
    painter.SetValueRange(0, 0, 0, 0, -1, -1, 0);
    EXPECT_FALSE(painter.IsRangeSet());
}

TEST(PainterLayout, MarginsGiveThePlotArea)
{
    LaidOut l;
    const plat::Rect& plot = l.painter.GetPlotRect();
    EXPECT_EQ(plot, (plat::Rect{66, 20, 550, 376}));
    const PlotArea& p = l.painter.GetPlot();
    EXPECT_EQ(p.width, 484);
    EXPECT_EQ(p.height, 356);
    EXPECT_EQ(l.painter.GetMarkRectRaw().top, 1);
    EXPECT_EQ(l.painter.GetMarkRectRaw().bottom, 19);
}

TEST(PainterLayout, MarginsNeedTheirStateBits)
{
    Settings();
    CKtLinear painter(nullptr);  // state 0x00050010: left and right only
    painter.SetMargins(66, 20, 50, 24);
    EXPECT_EQ(*painter.GetMarginRef(), (plat::Rect{66, 0, 50, 0}));
}

TEST(PainterLayout, FractionsPlaceTheFigure)
{
    Settings();
    CKtLinear painter(nullptr);
    painter.SetDrawRect({0, 0, 100, 100});
    EXPECT_EQ(painter.GetFigureRect(), (plat::Rect{0, 0, 100, 100}));
    painter.SetFractions(0, 0.5, 1, 1);
    painter.SetDrawRect({0, 0, 100, 100});
    EXPECT_EQ(painter.GetFigureRect(), (plat::Rect{0, 50, 100, 100}));
    painter.SetFractions(0.333, 0, 0.666, 1);
    painter.SetDrawRect({10, 0, 110, 100});
    // Truncated toward zero: 10 + 33.3 and 110 - 33.4.
    EXPECT_EQ(painter.GetFigureRect().left, 43);
    EXPECT_EQ(painter.GetFigureRect().right, 77);
}

TEST(PainterMapping, ZeroWidthMapsEveryXToZero)
{
    Settings();
    CKtLinear painter(nullptr);
    painter.AddState(0x000F0000);
    painter.SetMargins(50, 0, 50, 0);
    painter.SetMapRange(0, 0, 100, 100);
    painter.SetDrawRect({0, 0, 100, 100});
    EXPECT_EQ(painter.GetPlot().width, 0);
    EXPECT_EQ(painter.ValueToPoint(30, 50).x, 0);
    EXPECT_EQ(painter.ValueToPoint(-30, 50).x, 0);
}

TEST(PainterMapping, ValueToPointTruncatesAndClampsOnlyY)
{
    LaidOut l;
    struct Case {
        double x, y;
        plat::Point expected;
    } cases[] = {
        {0, 0, {66, 375}},       // the bottom row is moved inside
        {10.9, 100.5, {76, 275}}, // truncated
        {0, 356, {66, 21}},      // the top row is moved inside
        {0, 1000, {66, 21}},     // above the range: plot top + 1
        {0, -50, {66, 375}},     // below: plot bottom - 1
        {-10, 10, {56, 366}},    // x is never clamped
        {600, 10, {666, 366}},
    };
    for (const Case& c : cases) {
        const plat::Point p = l.painter.ValueToPoint(c.x, c.y);
        EXPECT_EQ(p, c.expected) << c.x << "," << c.y;
        EXPECT_EQ(l.painter.GetLastPoint(), c.expected);
    }
    EXPECT_EQ(l.painter.ValueToPointF(10.9f, 100.5f), (plat::Point{76, 275}));
}

TEST(PainterMapping, PointToValueIsTheInverseWithoutClamping)
{
    LaidOut l;
    float x = 0, y = 0;
    l.painter.PointToValue({76, 276}, &x, &y);
    EXPECT_FLOAT_EQ(x, 10.0f);
    EXPECT_FLOAT_EQ(y, 100.0f);
    l.painter.PointToValue({0, 500}, &x, &y);
    EXPECT_FLOAT_EQ(x, -66.0f);
    EXPECT_FLOAT_EQ(y, -124.0f);
}

TEST(PainterMapping, ValueToYRangesAndRounding)
{
    LaidOut l;
    CKtLinear& p = l.painter;
    p.SetValueRange(10, 20, 0, 0, 1, 2, 0);
    EXPECT_EQ(p.ValueToY(20), 356);
    EXPECT_EQ(p.ValueToY(10), 0);
    EXPECT_EQ(p.ValueToY(20.001), -1);
    EXPECT_EQ(p.ValueToY(9.999), -1);
    EXPECT_EQ(p.ValueToY(15.01), 178);  // 178.356 truncated

    p.SetValueRange(20, 10, 0, 0, 1, 2, 0);  // inverted
    EXPECT_NE(p.ValueToY(15), -1);
    EXPECT_EQ(p.ValueToY(21), -1);
    EXPECT_EQ(p.ValueToY(9), -1);

    p.SetValueRange(5, 5, 0, 0, 1, 2, 0);  // empty range rounds
    EXPECT_EQ(p.ValueToY(5), 0);

    p.SetScaleKind(4);
    p.SetValueRange(1, 100, 0, 0, 1, 2, 0);
    EXPECT_EQ(p.ValueToY(10), 178);
    EXPECT_EQ(p.ValueToY(100), 356);
    p.SetValueRange(0, 100, 0, 0, 1, 2, 0);  // no logarithm of the bottom
    EXPECT_EQ(p.ValueToY(10), -1);
    EXPECT_EQ(p.ValueToY(0), -1);
    p.SetScaleKind(5);
    p.SetValueRange(1, std::exp(2.0), 0, 0, 1, 2, 0);
    EXPECT_NEAR(p.ValueToY(std::exp(1.0)), 178, 1);
    p.SetValueRange(-5, 100, 0, 0, 1, 2, 0);
    EXPECT_EQ(p.ValueToY(-1), -1);
}

TEST(PainterLayout, CalcMarginsFromTheSides)
{
    Settings();
    CKtLinear painter(nullptr);
    MarginQuery q;
    painter.AddState(0x00040000);
    // Not intraday: the right margin repeats the left one, whatever the right side says.
    plat::Rect m = *painter.CalcMargins(&q, 0, nullptr);
    EXPECT_EQ(m.left, 66);
    EXPECT_EQ(m.right, 66);
    EXPECT_EQ(q.second, 48);
    EXPECT_EQ(m.top, 0);
    EXPECT_EQ(m.bottom, 0);
    m = *painter.CalcMargins(&q, kFigureIntraday, nullptr);
    EXPECT_EQ(m.right, 50);
    EXPECT_EQ(q.second, 46);
    painter.AddState(0x00080100);
    m = *painter.CalcMargins(&q, kFigureIntraday, nullptr);
    EXPECT_EQ(m.top, 20);      // the top label takes the top side
    EXPECT_EQ(m.bottom, 24);   // bottom side + 1
    painter.AddState(0x00020000);
    painter.GetMarginRef()->top = 7;
    EXPECT_EQ(painter.CalcMargins(&q, kFigureIntraday, nullptr)->top, 7);  // kept with the top margin bit
    painter.RemoveState(0x00050000);
    m = *painter.CalcMargins(&q, 0, nullptr);
    EXPECT_EQ(m.left, 0);
    EXPECT_EQ(m.right, 0);
}

TEST(PainterLayout, MeasuredMarginsFollowTheFonts)
{
    Settings();
    QImage image = BlackImage(10, 10);
    plat::Dc dc(image);
    CKtLinear painter(nullptr);
    painter.AddState(0x000F0000);
    const plat::Rect m = painter.CalcMarginsForDC(&dc);

    plat::Size sample, percent, title, axis, widest;
    dc.selectFont(*CGraphics::FontOfKind(kFontScale));
    sample = dc.getTextExtent("999999.99");
    percent = dc.getTextExtent("999.99%");
    dc.selectFont(*GetPublicData()->FindFontEntry("浮动小窗口文本")->GetFont());
    widest = dc.getTextExtent("+19990909 ");
    dc.selectFont(*CGraphics::FontOfKind(kFontTitle));
    title = dc.getTextExtent("测");
    dc.selectFont(*CGraphics::FontOfKind(kFontBottomAxis));
    axis = dc.getTextExtent("测");

    const int left = std::max(sample.cx, widest.cx) + 4 - 10;
    EXPECT_EQ(painter.GetDrawProperty(0)->size, left);
    EXPECT_EQ(painter.GetDrawProperty(0)->second, sample.cy / 3 + sample.cy);
    EXPECT_EQ(painter.GetDrawProperty(2)->size, percent.cx);
    EXPECT_EQ(painter.GetDrawProperty(1)->size, title.cy);
    EXPECT_EQ(painter.GetDrawProperty(3)->size, axis.cy);
    EXPECT_EQ(m.left, left);
    EXPECT_EQ(m.right, left);  // no owner: not an intraday figure
    EXPECT_EQ(m.bottom, axis.cy + 1);
    EXPECT_GT(left, 0);
}

TEST(PainterTexts, FormatValueAbbreviatesWithDivisorOne)
{
    Settings();
    CKtLinear painter(nullptr);
    struct Case {
        int decimals;
        double v;
        const char* expected;
    } cases[] = {
        {2, 123456789.0, "1.23亿"}, {2, 234567.0, "23.46万"}, {2, 99999.0, "99999.00"},
        {0, 12.6, "13"},            {3, -1.5, "-1.500"},      {2, 100000000.0, "1.00亿"},
        // Below zero by the same size: the same unit, so an axis through zero reads in one form.
        {2, -756750.5, "-75.68万"}, {2, -123456789.0, "-1.23亿"}, {2, -99999.0, "-99999.00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(painter.FormatValue(c.decimals, c.v), c.expected) << c.v;
    painter.SetValueRange(0, 0, 0, 0, 100, -1, 0);
    EXPECT_EQ(painter.FormatValue(2, 123456789.0), "123456789.00");
    EXPECT_EQ(painter.FormatValue(2, 234567.0), "234567.00");
}

TEST(PainterTexts, MultiplierTexts)
{
    const std::pair<int, const char*> cases[] = {
        {10, "x10"},         {100, "x百"},         {1000, "x千"},         {10000, "x万"},
        {100000, "x10万"},   {1000000, "x百万"},   {10000000, "x仟万"},   {100000000, "x亿"},
        {1000000000, "x10亿"}, {7, "越界"},         {1, "越界"},
    };
    for (const auto& [m, text] : cases)
        EXPECT_EQ(CGraphics::MultiplierText(m), text) << m;
}

TEST(PainterTexts, ShorteningOfAWideScale)
{
    // 70 pixels for 7 characters against a side of 60: one character too many, divided by 10.
    EXPECT_EQ(CGraphics::ScaleMultiplierFor((7 << 16) | 70, 60), 10);
    EXPECT_EQ(CGraphics::ScaleMultiplierFor((7 << 16) | 70, 70), 1);
    EXPECT_EQ(CGraphics::ScaleMultiplierFor((7 << 16) | 71, 50), 1000);  // ceil(21 / 10)
    EXPECT_EQ(CGraphics::ScaleMultiplierFor(8, 10), 1);                   // an empty text
    EXPECT_EQ(CGraphics::ScaleMultiplierFor(-1, 10), 1);
}

TEST(PainterTexts, IntegerScaleSteps)
{
    EXPECT_EQ(CGraphics::IntegerScaleStep(1234, 4), 310);
    EXPECT_EQ(CGraphics::IntegerScaleStep(1236, 4), 310);  // 310 is already a multiple of 5
    EXPECT_EQ(CGraphics::IntegerScaleStep(10, 4), 4);      // 3 raised to even
    EXPECT_EQ(CGraphics::IntegerScaleStep(4, 4), 2);
    EXPECT_EQ(CGraphics::IntegerScaleStep(0, 0), 2);
    EXPECT_EQ(CGraphics::IntegerScaleStep(5e9, 4), 1250000005);  // beyond 32 bits
    EXPECT_EQ(CGraphics::IntegerScaleStep(1e300, 1), 0);
}

TEST(PainterTexts, MeasureScaleTextNeedsContextOwnerAndTop)
{
    Settings();
    QImage image = BlackImage(10, 10);
    plat::Dc dc(image);
    TestFigure figure({0, 0, 400, 300}, false);
    CKtLinear& painter = *figure.GetLinear();
    EXPECT_EQ(painter.MeasureScaleText(&dc, true), -1);  // top 0
    painter.SetValueRange(0, 123456, 0, 0, 100, 2, 0);
    EXPECT_EQ(painter.MeasureScaleText(nullptr, true), -1);
    const int packed = painter.MeasureScaleText(&dc, true);
    dc.selectFont(*CGraphics::FontOfKind(kFontScaleMeasure));
    const int width = dc.getTextExtent("1234.56").cx;
    EXPECT_EQ(packed, (7 << 16) | width);
    EXPECT_EQ(painter.MeasureScaleText(&dc, false), 3 + width);
    CKtLinear orphan(nullptr);
    orphan.SetValueRange(0, 10, 0, 0, 1, 2, 0);
    EXPECT_EQ(orphan.MeasureScaleText(&dc, true), -1);
}

TEST(PainterModel, ValidityOfValues)
{
    const int good = 5, none = 2147483647, missing = -2147483647 - 1;
    EXPECT_TRUE(CKtLinear::IsValidValue(&good));
    EXPECT_FALSE(CKtLinear::IsValidValue(&none));
    EXPECT_FALSE(CKtLinear::IsValidValue(&missing));
    const float x = 12.5f, noX = 2147483647.0f;
    EXPECT_TRUE(CKtLinear::IsValidX(&x));
    EXPECT_FALSE(CKtLinear::IsValidX(&noX));
}

} // namespace painterlayouttest_local

namespace painterlayouttest_hits {

using namespace paintertest;
using painterlayouttest_local::LaidOut;

TEST(PainterHits, SegmentsAndEndPoints)
{
    struct Case {
        plat::Point p;
        bool hit;
    } cases[] = {
        {{10, 30}, true}, {{12, 30}, false}, {{11, 21}, true}, {{10, 52}, false}, {{9, 51}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsNearSegment({10, 20}, {10, 50}, c.p), c.hit) << c.p.x << "," << c.p.y;
    // A sloped segment, either way round: y 0..100 over x 0..100.
    EXPECT_TRUE(IsNearSegment({100, 100}, {0, 0}, {50, 57}));
    EXPECT_FALSE(IsNearSegment({0, 0}, {100, 100}, {50, 58}));
    EXPECT_FALSE(IsNearSegment({0, 0}, {100, 100}, {101, 101 + 5}));
    EXPECT_TRUE(IsNearEndPoint({0, 0}, {100, 100}, {101, 99}));
    EXPECT_FALSE(IsNearEndPoint({0, 0}, {100, 100}, {102, 100}));
}

TEST(PainterHits, RectangleTestsByFlags)
{
    LaidOut l;  // plot (66, 20, 550, 376), mapped in pixel offsets
    CGraphics& base = l.painter;
    const plat::Rect device{100, 100, 200, 150};
    const plat::Point inside{150, 110}, onDiagonal{150, 125}, outside{300, 300};
    EXPECT_EQ(base.CGraphics::HitTest(0x10, &outside, &device, 0, 0, 0), 2);
    EXPECT_EQ(base.CGraphics::HitTest(0x4, &inside, &device, 0, 0, 0), 1);
    EXPECT_EQ(base.CGraphics::HitTest(0x200, &outside, &device, 0, 0, 0), 0);
    EXPECT_EQ(base.CGraphics::HitTest(0, &onDiagonal, &device, 0, 0, 0), 1);
    EXPECT_EQ(base.CGraphics::HitTest(0, &inside, &device, 0, 0, 0), 0);
    const plat::Rect flipped{200, 150, 100, 100};
    EXPECT_EQ(base.CGraphics::HitTest(0x80, &inside, &flipped, 0, 0, 0), 1);  // normalised
    EXPECT_EQ(base.CGraphics::HitTest(0x40000, &inside, &device, 0, 0, 0), 0);

    // The float painter maps plot offsets and heights: (34, 276)-(134, 226) is the device
    // rectangle above.
    const plat::Rect offsets{34, 276, 134, 226};
    EXPECT_EQ(l.painter.HitTest(0x4, &inside, &offsets, 0, 0, 0), 1);
    EXPECT_EQ(l.painter.HitTest(0x4, &outside, &offsets, 0, 0, 0), 0);
}

} // namespace painterlayouttest_hits

// The time-axis figure: rectangles, positions, conversions between pixels and data, drawing
// preconditions and the value helpers.
#include "chart/figures/KtMinuteFigure.h"

#include <QImage>
#include <gtest/gtest.h>

#include "chart/PainterTestSupport.h"
#include "common/instruments/StockDay.h"
#include "chart/drawing/DrawLine.h"
#include "chart/figures/FigureValues.h"
#include "platform/paint/DcSelect.h"

namespace minutefiguretest_local {

using namespace paintertest;

// A view that answers the multi-chart option when asked to.
class OptionView : public CKtView {
public:
    bool TestViewOption(std::uint32_t option) const override { return (options & option) != 0; }
    std::uint32_t options = 0;
};

// A view whose device coordinates lie 5 right and 7 down of the logical ones.
class OffsetView : public CKtView {
public:
    void LPtoDPRect(plat::Rect* rc) override
    {
        rc->left += 5;
        rc->right += 5;
        rc->top += 7;
        rc->bottom += 7;
    }
};

// A drawing object that paints its rectangle and counts its draws.
class PaintingLine : public CDrawLine {
public:
    explicit PaintingLine(const plat::Rect& rc) : CDrawLine(rc) {}
    void Draw(plat::Dc* dc, const plat::Rect*) override
    {
        ++draws;
        dc->fillSolidRect(m_rect, plat::rgb(255, 255, 255));
    }
    int draws = 0;
};

// Eleven bars from x 10, 10 pixels apart, over a figure 102 pixels wide.
std::vector<BarPos> ElevenBars()
{
    std::vector<BarPos> bars;
    for (int i = 0; i <= 10; ++i)
        bars.push_back({10.0f + 10.0f * i, i});
    return bars;
}

TEST(MinuteFigure, ConstructionClampsAndOwnsAPainter)
{
    Settings();
    TestFigure figure({0, 0, 200, 100}, false);
    EXPECT_NE(figure.GetLinear(), nullptr);
    EXPECT_EQ(figure.GetLinear()->GetOwner(), &figure);
    EXPECT_TRUE(figure.HasStyle(kKtStyleNoIntersect));
    EXPECT_EQ(figure.GetRowHeight(), 18);
    EXPECT_EQ(figure.GetDataCount(), 241);
    EXPECT_EQ(figure.GetValueUnit(), 1000);
    EXPECT_EQ(figure.GetDecimals(), 2);
    const ColorProperty* back = GetPublicData()->FindColorEntry("背景");
    EXPECT_EQ(figure.GetContrastEntry().crColor, back->crColor ^ 0xFFFFFFu);

    CKtMinuteFigure margins({10, 10, 50, 50}, {2, 3, 4, 5});
    EXPECT_EQ(margins.GetInnerRect(), (plat::Rect{12, 13, 46, 45}));
    CKtMinuteFigure negative({0, 0, 5, 5}, {0, 0, 10, 10});
    EXPECT_EQ(negative.GetInnerRect(), (plat::Rect{0, 0, 0, 0}));
    CKtMinuteFigure byName;
    EXPECT_EQ(byName.GetLinear(), nullptr);
    EXPECT_STREQ(byName.GetRuntimeClass(), "CKtMinuteFigure");
}

TEST(MinuteFigure, BarAndDivisionPositions)
{
    Settings();
    TestFigure figure({0, 0, 102, 100}, true);
    figure.SetBarPositions(ElevenBars());  // bar count 10
    figure.SetDivisionPositions({0.0f, 50.7f, 101.9f});
    EXPECT_DOUBLE_EQ(figure.GetBarX(0), 10.0);
    EXPECT_DOUBLE_EQ(figure.GetBarX(9), 100.0);
    EXPECT_DOUBLE_EQ(figure.GetBarX(10), -1.0);  // the bar count
    EXPECT_DOUBLE_EQ(figure.GetBarX(-1), -1.0);
    EXPECT_EQ(figure.GetDivisionX(1), 50);
    EXPECT_EQ(figure.GetDivisionX(2), 101);  // the last division line
    EXPECT_EQ(figure.GetDivisionX(3), -1);
    EXPECT_EQ(figure.GetDivisionX(-1), -1);
    TestFigure empty({0, 0, 102, 100}, true);
    EXPECT_DOUBLE_EQ(empty.GetBarX(0), -1.0);
}

TEST(MinuteFigure, ComputedAndExactBarIndexes)
{
    Settings();
    TestFigure figure({0, 0, 102, 100}, true);
    figure.SetBarPositions(ElevenBars());
    figure.SetDataCount(11);  // step (102 - 2) / 10 = 10
    EXPECT_EQ(figure.GetBarIndexAt(10, 0, false), 0);
    EXPECT_EQ(figure.GetBarIndexAt(39, 0, false), 2);
    EXPECT_EQ(figure.GetBarIndexAt(5, 0, false), -1);   // left of bar 0: d / step - 1
    EXPECT_EQ(figure.GetBarIndexAt(-15, 0, false), -3);
    EXPECT_EQ(figure.GetBarIndexAt(9, 0, false), -1);
    // Exact: the strip from the previous bar's x to this bar's x + 1.
    EXPECT_EQ(figure.GetBarIndexAt(10, 50, true), 0);
    EXPECT_EQ(figure.GetBarIndexAt(11, 50, true), 1);
    EXPECT_EQ(figure.GetBarIndexAt(101, 50, true), -1);
    EXPECT_EQ(figure.GetBarIndexAt(50, 100, true), -1);  // bottom exclusive
    figure.SetDataCount(1);
    EXPECT_EQ(figure.GetBarIndexAt(50, 0, false), -1);
}

TEST(MinuteFigure, DataToPoint2)
{
    Settings();
    TestFigure figure({0, 0, 102, 100}, true);
    figure.SetBarPositions(ElevenBars());
    figure.SetDataCount(11);
    plat::Point pt;
    figure.SetRange(5, 5);
    figure.DataToPoint2(&pt, {3, 5});
    EXPECT_EQ(pt, (plat::Point{-1, -1}));
    figure.SetRange(200, 100);
    figure.DataToPoint2(&pt, {3, 150});
    EXPECT_EQ(pt, (plat::Point{45, 50}));  // 10 + trunc(3 x 10 + 5); 100 - 50
    figure.SetRange(0.8, 0.1);             // below 1: on the bottom edge
    figure.DataToPoint2(&pt, {0, 0.7});
    EXPECT_EQ(pt.y, 100);
    figure.SetRange(double(kChartMissing), double(kChartNoValue));  // a scale that found no value
    figure.DataToPoint2(&pt, {3, 150});
    EXPECT_EQ(pt, (plat::Point{-1, -1}));
    figure.SetRange(200, 100);
    figure.DataToPoint2(&pt, {3, double(kChartNoValue)});
    EXPECT_EQ(pt, (plat::Point{-1, -1}));
    TestFigure noBars({0, 0, 102, 100}, true);
    noBars.SetRange(200, 100);
    noBars.DataToPoint2(&pt, {3, 150});
    EXPECT_EQ(pt, (plat::Point{-1, 50}));
    figure.DataToPoint(&pt, {3, 150}, nullptr);
    EXPECT_EQ(pt, (plat::Point{-1, -1}));
}

TEST(MinuteFigure, PointToDataUsesThePlotHeight)
{
    Settings();
    TestFigure figure({0, 0, 102, 100}, true);
    CKtLinear& p = *figure.GetLinear();
    p.AddState(0x000F0000);
    p.SetMargins(0, 10, 0, 10);
    p.SetDrawRect({0, 0, 102, 100});  // plot 10..90
    figure.SetRange(180, 100);
    CDoublePoint out{-7, 0};
    figure.PointToData2(&out, 50, 50, 0);
    EXPECT_DOUBLE_EQ(out.y, 140.0);
    EXPECT_DOUBLE_EQ(out.x, -7.0);  // the base has no dates
    std::int32_t beyond = 0;
    figure.PointToData(&out, 50, 90, &beyond, 0);
    EXPECT_DOUBLE_EQ(out.y, 100.0);
    std::int32_t range[2] = {};
    const LineSegment segment = figure.RectToData({0, 10, 50, 90}, range);
    EXPECT_DOUBLE_EQ(segment.first.y, 180.0);
    EXPECT_DOUBLE_EQ(segment.second.y, 100.0);
    EXPECT_EQ(range[0], 180);
    EXPECT_EQ(range[1], 100);
}

TEST(MinuteFigure, RowsAndRecalculation)
{
    Settings();
    TestFigure figure({0, 0, 100, 90}, true);
    const int before = figure.recalculations;
    figure.SetAxisRows(0, 1);
    EXPECT_EQ(figure.GetRowHeight(), 18);  // kept
    figure.SetAxisRows(4, 1);
    EXPECT_EQ(figure.GetRowHeight(), 22);
    EXPECT_EQ(figure.GetRows(), 4);
    figure.SetRowHeight(30);
    EXPECT_EQ(figure.GetRowHeight(), 30);
    EXPECT_EQ(figure.recalculations, before + 3);
    const plat::Rect empty{};
    EXPECT_TRUE(figure.SetFigureRect(&empty, nullptr, 0));
    EXPECT_EQ(figure.recalculations, before + 4);
}

TEST(MinuteFigure, IndexRangeRectAndFindIndexByX)
{
    Settings();
    TestFigure figure({0, 0, 102, 100}, true);
    const std::vector<BarPos> bars = ElevenBars();
    figure.SetBarPositions(bars);
    plat::Rect rc;
    figure.GetIndexRangeRect(2, 5, &rc);
    EXPECT_EQ(rc, (plat::Rect{29, 0, 51, 100}));
    figure.GetIndexRangeRect(0, 10, &rc);
    EXPECT_EQ(rc.left, 9);
    EXPECT_EQ(rc.right, 101);

    int x = 43;
    EXPECT_EQ(figure.FindIndexByX(bars.data(), 10, &x), 3);
    x = 45;  // within half a width of 40 and of 50: the first match
    EXPECT_EQ(figure.FindIndexByX(bars.data(), 10, &x), 3);
    x = 44;  // an odd width: half of 9 is 4
    EXPECT_EQ(figure.FindIndexByX(bars.data(), 9, &x), 3);
    x = 45;  // 5 from both neighbours: no match, the last entry
    EXPECT_EQ(figure.FindIndexByX(bars.data(), 9, &x), 9);
    EXPECT_EQ(x, 100);
    x = 0;   // before the first bar
    EXPECT_EQ(figure.FindIndexByX(bars.data(), 4, &x), 0);
    x = 101;  // at the right edge
    EXPECT_EQ(figure.FindIndexByX(bars.data(), 2, &x), -1);
    EXPECT_EQ(x, 100);
    x = 67;  // between bars, away from the edge
    EXPECT_EQ(figure.FindIndexByX(bars.data(), 2, &x), 9);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(figure.FindIndexByX(nullptr, 10, &x), -1);
    EXPECT_EQ(figure.FindIndexByX(bars.data(), 0, &x), -1);
}

TEST(MinuteFigure, RectanglesFollowTheObject)
{
    Settings();
    TestFigure figure({0, 0, 100, 90}, true);
    charttest::RecordingView view;
    const int before = figure.recalculations;
    const plat::Rect moved{10, 20, 110, 120};
    EXPECT_TRUE(figure.SetRect(&moved, &view));
    EXPECT_EQ(figure.GetInnerRect(), moved);
    EXPECT_EQ(figure.recalculations, before + 1);
    const plat::Rect off{-50, -40, -10, -5};
    EXPECT_TRUE(figure.SetRect(&off, nullptr));
    EXPECT_EQ(figure.GetInnerRect(), (plat::Rect{0, 0, 0, 0}));

    // SetFigureRect leaves the recalculation to its caller for a real rectangle.
    EXPECT_TRUE(figure.SetFigureRect(&moved, nullptr, 0));
    EXPECT_EQ(figure.GetInnerRect(), moved);
    EXPECT_EQ(figure.recalculations, before + 2);
    EXPECT_TRUE(figure.SetFigureRect(nullptr, nullptr, 0));
    figure.SetView(&view);
    view.invalidations.clear();
    const plat::Rect empty{};
    EXPECT_TRUE(figure.SetFigureRect(&empty, nullptr, 2));  // mode 2: the view repaints it
    ASSERT_EQ(view.invalidations.size(), 1u);
    EXPECT_EQ(view.invalidations[0].object, &figure);
    EXPECT_EQ(figure.GetInnerRect(), moved);
}

TEST(MinuteFigure, DragRectIsThePlotInDeviceTerms)
{
    Settings();
    TestFigure figure({0, 0, 200, 100}, true);
    LayOut(figure, 0x000F0000, {20, 10, 30, 5}, 200, 100);
    plat::Rect rc;
    EXPECT_TRUE(figure.GetDragRect(&rc, 0, 0));
    EXPECT_EQ(rc, (plat::Rect{20, 10, 170, 95}));
    OffsetView view;
    figure.SetView(&view);
    EXPECT_TRUE(figure.GetDragRect(&rc, 0, 0));
    EXPECT_EQ(rc, (plat::Rect{25, 17, 175, 102}));
    figure.GetPainterRect(&rc);
    EXPECT_EQ(rc, (plat::Rect{20, 10, 170, 95}));
}

TEST(MinuteFigure, OverlayDrawsEveryObjectInsideThePlot)
{
    Settings();
    TestFigure figure({0, 0, 200, 100}, true);
    LayOut(figure, 0x000F0000, {20, 10, 30, 5}, 200, 100);
    auto first = std::make_unique<PaintingLine>(plat::Rect{0, 0, 200, 100});
    PaintingLine* line = first.get();
    figure.DrawObjects().push_back(std::move(first));
    QImage image = BlackImage(200, 100);
    plat::Dc dc(image);
    charttest::RecordingView view;
    figure.SetView(&view);
    figure.DrawOverlay(&dc, 0);
    EXPECT_EQ(line->draws, 1);
    EXPECT_EQ(PixelAt(image, 100, 50), plat::rgb(255, 255, 255));
    EXPECT_EQ(PixelAt(image, 5, 5), plat::rgb(0, 0, 0));  // clipped to the plot
    EXPECT_FALSE(dc.hasClip());                           // and the clip went again
    TestFigure bare({0, 0, 200, 100}, true);
    bare.DrawOverlay(&dc, 0);  // no objects: nothing to do
}

TEST(MinuteFigure, NamesAndUnits)
{
    Settings();
    TestFigure figure({0, 0, 100, 90}, true);
    figure.SetTag(-3);
    figure.SetFigureName("KLINE");
    EXPECT_EQ(figure.GetFigureName(), "KLINE-3");
    EXPECT_TRUE(figure.HasFigureNamePart("LINE"));
    EXPECT_FALSE(figure.HasFigureNamePart("VOL"));
    figure.SetValueUnit(100, 4, false);
    EXPECT_EQ(figure.GetDecimals(), 4);
    const std::uint8_t saved = CKtMinuteFigure::DecimalsLimit();
    CKtMinuteFigure::DecimalsLimit() = 3;
    figure.SetValueUnit(100, 4, true);
    EXPECT_EQ(figure.GetDecimals(), 3);
    CKtMinuteFigure::DecimalsLimit() = saved;
    double step = 0;
    figure.SetAxisRows(4, 0);
    EXPECT_DOUBLE_EQ(figure.CalcAxisStep(10.0, &step), 10.0);
    EXPECT_DOUBLE_EQ(step, 2.5);
}

TEST(MinuteFigure, DrawingNeedsViewOptionAndTechnique)
{
    Settings();
    QImage image = BlackImage(100, 90);
    plat::Dc dc(image);
    TestFigure figure({0, 0, 100, 90}, true);
    figure.GetLinear()->AddState(kGfxFillBack);
    figure.GetLinear()->SetDrawRect({0, 0, 100, 90});
    OptionView view;
    figure.SetView(&view);
    figure.Draw(&dc, nullptr);  // no technique name
    EXPECT_FALSE(figure.CanDraw());
    EXPECT_EQ(figure.GetTechniqueResult(), 0);
    EXPECT_EQ(PixelAt(image, 50, 50), plat::rgb(0, 0, 0));
    figure.SetTechName("MACD");
    EXPECT_TRUE(figure.CanDraw());
    view.options = kViewOptionNoFigures;
    EXPECT_FALSE(figure.CanDraw());
    view.options = 0;
    figure.SetView(nullptr);
    EXPECT_FALSE(figure.CanDraw());
    figure.SetView(&view);
    figure.Draw(&dc, nullptr);  // the background of the painter's begin
    EXPECT_EQ(PixelAt(image, 50, 50), GetPublicData()->FindColorEntry("图形背景")->crColor);
    EXPECT_EQ(figure.GetLinear()->GetDC(), nullptr);
}

TEST(MinuteFigure, DrawingKeepsWhereTheTechniqueTitleEnded)
{
    Settings();
    QImage image = BlackImage(300, 120);
    plat::Dc dc(image);
    TestFigure figure({0, 0, 300, 120}, true);
    LayOut(figure, 0x000F0000, {40, 20, 20, 10}, 300, 120);
    OptionView view;
    figure.SetView(&view);
    figure.SetTechName("MACD");
    std::vector<DrawnText> texts;
    RecordTexts(*figure.GetLinear(), texts);
    figure.Draw(&dc, nullptr);
    ASSERT_EQ(TextsOf(texts), (std::vector<std::string>{"MACD"}));
    EXPECT_EQ(texts[0].x, 42);
    // The name, then the empty parameter text's gap of 4.
    plat::FontSelect font(dc, CGraphics::FontOfKind(kFontTitle));
    EXPECT_EQ(figure.GetTechniqueResult(), 42 + dc.getTextExtent("MACD").cx + 4);
    EXPECT_EQ(GetTitleEndX(&figure), figure.GetTechniqueResult());
    EXPECT_EQ(GetTitleEndX(nullptr), 0);
}

TEST(MinuteFigure, DrawingObjectsByToolName)
{
    Settings();
    TestFigure figure({0, 0, 100, 90}, true);
    for (const char* name : {"预警线", "直线", "预警线"}) {
        auto line = std::make_unique<CDrawLine>();
        line->SetToolName(name);
        figure.DrawObjects().push_back(std::move(line));
    }
    EXPECT_EQ(figure.CountDrawObjsNamed("预警线"), 2);
    EXPECT_EQ(figure.CountDrawObjsNamed("直线"), 1);
    EXPECT_FALSE(figure.IsPlacingDrawObj());
    EXPECT_FALSE(figure.IsInCurrentDrawObj(1, 1));
    CDrawLine overlong;
    overlong.SetToolName(std::string(40, 'a'));
    EXPECT_EQ(overlong.GetToolName().size(), 31u);
}

TEST(FigureValues, NumberUnitTexts)
{
    const std::pair<std::int64_t, const char*> cases[] = {
        {99, "*10"},       {100, "百"},       {9, ""},          {1000, "千"},       {10000, "万"},
        {100000, "十万"},  {1000000, "百万"}, {10000000, "千万"}, {100000000, "亿"}, {1000000000, "十亿"},
        {-5, ""},
    };
    for (const auto& [n, text] : cases)
        EXPECT_EQ(NumberUnitText(n), text) << n;
    EXPECT_EQ(MapToRange(100, 15, 10, 20), 50);
    EXPECT_TRUE(IntBelowValue(3, formula::DoubleValue(3.5)));
    EXPECT_DOUBLE_EQ(ScaleValue(formula::DoubleValue(2.0), 1.5).value, 3.0);
}

TEST(FigureValues, RangeScansSkipTheMarkers)
{
    std::vector<StockDay> bars(4);
    const std::int32_t highs[] = {12, 0x7FFFFFFF, 30, 25};
    for (int i = 0; i < 4; ++i) {
        bars[i].date = 20240101 + i;
        bars[i].high = highs[i];
        bars[i].low = highs[i] - 5;
    }
    bars[3].date = 0;  // skipped
    int maxIndex = -1, minIndex = -1;
    double max = 0, min = 1e9;
    CKtMinuteFigure::ScanBarRange(2, bars.data(), 0, 3, &maxIndex, &minIndex, &max, &min);
    EXPECT_DOUBLE_EQ(max, 30);
    EXPECT_EQ(maxIndex, 2);
    EXPECT_DOUBLE_EQ(min, 12);
    EXPECT_DOUBLE_EQ(CKtMinuteFigure::SumBarRange(2, bars.data(), 0, 2), 42);
    EXPECT_DOUBLE_EQ(CKtMinuteFigure::SumBarRange(2, bars.data(), 3, 3), -2147483648.0);

    const std::int32_t values[] = {5, -7, 0x7FFFFFFF, 9};
    std::int32_t low = 0;
    EXPECT_EQ(CKtMinuteFigure::ScanMaxInt(values, 0, 3, -100, &low), 9);
    EXPECT_EQ(low, -7);
    EXPECT_EQ(CKtMinuteFigure::ScanSpread(values, 0, 3, 2, 1), 9);   // |-7 - 2|
    EXPECT_EQ(CKtMinuteFigure::ScanSpread(values, 0, 3, 2, 0), 7);   // 9 - 2
    EXPECT_EQ(CKtMinuteFigure::ScanSpread(nullptr, 0, 3, 2, 0), 0);

    std::uint8_t minutes[30] = {};
    const std::int32_t prices[] = {1050, 0, 980};
    for (int i = 0; i < 3; ++i)
        for (int b = 0; b < 4; ++b)
            minutes[i * 10 + b] = std::uint8_t(std::uint32_t(prices[i]) >> (8 * b));
    EXPECT_EQ(CKtMinuteFigure::ScanMinuteSpread(minutes, 0, 2, 1000, 0), 50);
    EXPECT_EQ(CKtMinuteFigure::ScanMinuteSpread(minutes, 0, 2, 1000, 1100), 100);

    const formula::DoubleValue series[] = {3.0, formula::kNoValue, -1.0, 8.0};
    RangeHit hi, lo;
    CKtMinuteFigure::ScanValueRange(series, 0, 3, &hi, &lo);
    EXPECT_EQ(hi.index, 3);
    EXPECT_EQ(lo.index, 2);
    formula::DoubleValue least(100.0);
    EXPECT_DOUBLE_EQ(CKtMinuteFigure::ScanValueMax(series, 0, 3, formula::DoubleValue(0.0), &least).value, 8.0);
    EXPECT_DOUBLE_EQ(least.value, -1.0);
    formula::DoubleValue intLeast(0.0);
    EXPECT_EQ(ScanMaxValue(values, 0, 3, 0, &intLeast), 9);
    EXPECT_DOUBLE_EQ(intLeast.value, -7.0);
}

} // namespace minutefiguretest_local

// The K-line figure's painting, rendered off screen: the bars with an indicator over them, the
// flipped axis, the user range, the right blank, the moving-cost figure off the day period, the
// cursor bar's title, the selection mark and the page's preview.
#include "chart/figures/DrawTechKLine.h"

#include <QImage>
#include <gtest/gtest.h>

#include <vector>

#include "chart/CutTechAnalysis.h"
#include "chart/KLineData.h"
#include "chart/KLineStyleRecord.h"
#include "chart/objects/ChartObjectsTestSupport.h"
#include "chart/painter/KtLinear.h"
#include "common/settings/PublicData.h"
#include "controls/DrawBitBut.h"
#include "formula/engine/LineProperty.h"
#include "formula/functions/StyleKeywords.h"
#include "host/CommandIds.h"
#include "tests/chart/PainterTestSupport.h"

namespace KLineFigureDrawTest_local {

using paintertest::AnyPixel;

// Bars rising by 1.00 a day, each 0.50 above and below its close.
std::vector<StockDay> RisingBars(int n)
{
    std::vector<StockDay> bars;
    for (int i = 0; i < n; ++i) {
        StockDay b;
        b.date = std::uint32_t(20150105 + i);
        b.open = 100000 + 1000 * i - 300;
        b.close = 100000 + 1000 * i;
        b.high = b.close + 500;
        b.low = b.open - 500;
        b.volume = 1000;
        bars.push_back(b);
    }
    return bars;
}

constexpr plat::Color kLineColour = plat::rgb(250, 250, 10);
// The candles' own colours, apart from the rise colour of the scale texts.
constexpr plat::Color kCandleUp = plat::rgb(255, 0, 128);
constexpr plat::Color kCandleDown = plat::rgb(0, 128, 255);

class KLineDraw : public ::testing::Test {
protected:
    void SetUp() override
    {
        charttest::EnsureApp();
        guard.UseTestColors();
        guard.SetColor("上涨线(阳线)", kCandleUp);
        guard.SetColor("上涨填充(阳线)", kCandleUp);
        guard.SetColor("下跌线(阴线)", kCandleDown);
        guard.SetColor("下跌填充(阴线)", kCandleDown);
    }
    std::unique_ptr<CDrawTechKLine> Figure(const std::string& name, int n)
    {
        auto f = std::make_unique<CDrawTechKLine>(plat::Rect{0, 0, 600, 300}, plat::Rect{}, name, 9, nullptr, nullptr);
        f->SetKLineDataBlock(&block);
        bars = RisingBars(n);
        KLineDataNotice notice;
        notice.count = n;
        notice.bars = bars.data();
        f->SetKLineData(notice, &view, false, -1);
        paintertest::LayOut(*f, 0, {0, 0, 0, 0}, 600, 300);
        return f;
    }
    // One drawn line of the given values (the rest no value) on a formula figure.
    static formula::CLineProperty* AddLine(CTechAnalysisObj* object, const std::vector<double>& values)
    {
        formula::CLineProperty* line = object->AddLine();
        line->name = "L";
        line->lineFlags = 0x200000;
        line->colour = std::uint32_t(kLineColour);
        line->AllocSeries(object->GetValueLength());
        for (int i = 0; i < int(values.size()) && i < line->count; ++i)
            line->series[i] = formula::DoubleValue(values[std::size_t(i)]);
        return line;
    }
    static bool IsRise(plat::Color c) { return c == kCandleUp; }
    static bool IsLine(plat::Color c) { return c == kLineColour; }
    // The rows of the column x that hold rising candle pixels: their average, -1 for none.
    static int RiseRowAt(const QImage& image, int x)
    {
        long sum = 0;
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int dx = -1; dx <= 1; ++dx)
                if (IsRise(paintertest::PixelAt(image, x + dx, y))) {
                    sum += y;
                    ++n;
                }
        return n ? int(sum / n) : -1;
    }

    paintertest::SettingsGuard guard;
    CCutTechAnalysis page;
    CodeInfo code{std::uint16_t(paintertest::kTestMarket), "A00001"};
    AnalisysObjData block{&page, 0, &code};
    charttest::RecordingView view;
    std::vector<StockDay> bars;
};

TEST_F(KLineDraw, ADailyChartDrawsItsBarsAndAnIndicatorOverThem)
{
    auto kline = Figure("KLINE", 40);
    ASSERT_TRUE(kline->GetTechAnalysisObj()->IsPriceScale());
    QImage image = paintertest::BlackImage(600, 300);
    plat::Dc dc(image);
    kline->Draw(&dc, nullptr);
    const int last = kline->GetEndIndex() - 1;
    EXPECT_TRUE(AnyPixel(image, {0, 0, 600, 300}, IsRise)) << "the candles";
    const int firstRow = RiseRowAt(image, kline->GetBarXAbs(kline->GetStartIndex()));
    const int lastRow = RiseRowAt(image, kline->GetBarXAbs(last));
    ASSERT_NE(firstRow, -1);
    ASSERT_NE(lastRow, -1);
    EXPECT_LT(lastRow, firstRow) << "the highest close is drawn at the top";

    // A moving average of the closes over the same bars, drawn by a formula figure on top.
    auto ma = Figure("TESTMA", 40);
    CTechAnalysisObj* object = ma->GetTechAnalysisObj();
    std::vector<double> values(40, 2147483647.0);
    for (int i = 4; i < 40; ++i)
        values[std::size_t(i)] = 100000.0 + 1000.0 * i - 2000.0;
    AddLine(object, values);
    object->SetRange(kline->GetMinValue().value, kline->GetMaxValue().value);
    ma->Draw(&dc, nullptr);
    image.save(QString::fromStdString(std::string(ORVEX_BINARY_DIR) + "/tests/kline-daily-ma.png"));
    EXPECT_TRUE(AnyPixel(image, {0, 0, 600, 300}, IsLine)) << "the average over the bars";
    EXPECT_FALSE(AnyPixel(image, {0, 0, ma->GetBarXAbs(ma->GetStartIndex() + 3) - 2, 300}, IsLine))
        << "no average before its fifth bar";
}

// A volume line ("VOLSTICK") is drawn as bars in the candles' colours, each by its own bar's
// direction, never in the line's own colour.
TEST_F(KLineDraw, VolumeBarsTakeTheCandlesColoursByTheirBarsDirection)
{
    auto vol = Figure("TESTVOL", 40);
    // Even bars rise, odd ones fall.
    for (int i = 1; i < 40; i += 2)
        std::swap(bars[std::size_t(i)].open, bars[std::size_t(i)].close);
    block.SetBars(bars.data(), int(bars.size()));
    CTechAnalysisObj* object = vol->GetTechAnalysisObj();
    formula::CLineProperty* line = AddLine(object, std::vector<double>(40, 1000.0));
    line->lineFlags |= formula::kStyleVolStick;
    object->SetRange(0.0, 2000.0);
    QImage image = paintertest::BlackImage(600, 300);
    plat::Dc dc(image);
    vol->Draw(&dc, nullptr);
    const auto column = [&](int bar, bool (*test)(plat::Color)) {
        const int x = vol->GetBarXAbs(bar);
        return AnyPixel(image, {x - 1, 0, x + 2, 300}, test);
    };
    const int first = vol->GetStartIndex();
    ASSERT_GE(vol->GetEndIndex() - first, 4);
    for (int bar = first; bar < first + 4; ++bar) {
        const bool up = bar % 2 == 0;
        EXPECT_TRUE(column(bar, up ? IsRise : +[](plat::Color c) { return c == kCandleDown; })) << bar;
        EXPECT_FALSE(column(bar, IsLine)) << bar;
    }
}

TEST_F(KLineDraw, AFlippedAxisDrawsTheHighestCloseAtTheBottom)
{
    auto f = Figure("KLINE", 40);
    f->SetDrawStyleBits(kDrawStyleFlipped, true);
    QImage image = paintertest::BlackImage(600, 300);
    plat::Dc dc(image);
    f->Draw(&dc, nullptr);
    image.save(QString::fromStdString(std::string(ORVEX_BINARY_DIR) + "/tests/kline-flipped.png"));
    const int firstRow = RiseRowAt(image, f->GetBarXAbs(f->GetStartIndex()));
    const int lastRow = RiseRowAt(image, f->GetBarXAbs(f->GetEndIndex() - 1));
    ASSERT_NE(firstRow, -1);
    ASSERT_NE(lastRow, -1);
    EXPECT_GT(lastRow, firstRow);
    // The bounds are packed records: copy their doubles before comparing.
    const double low = f->GetMinValue().value, high = f->GetMaxValue().value;
    EXPECT_GT(low, high) << "the figure keeps the exchanged bounds";
}

TEST_F(KLineDraw, AUserRangeWithBothBoundsReachesThePainterExactly)
{
    auto f = Figure("KLINE", 40);
    f->SetUserMin(formula::DoubleValue(90000.0));
    f->SetUserMax(formula::DoubleValue(150000.0));
    QImage image = paintertest::BlackImage(600, 300);
    plat::Dc dc(image);
    f->Draw(&dc, nullptr);
    const CKtLinear& painter = *f->GetLinear();
    // Heights above the plot's bottom.
    EXPECT_EQ(painter.ValueToY(90000.0), 0);
    EXPECT_EQ(painter.ValueToY(150000.0), painter.GetPlot().bottom - painter.GetPlot().top);
    EXPECT_DOUBLE_EQ(f->GetMinValue().value, 90000.0);
    EXPECT_DOUBLE_EQ(f->GetMaxValue().value, 150000.0);

    // One bound alone is no user range: the displayed range stays.
    f->SetUserMax(formula::DoubleValue(0.0));
    f->Draw(&dc, nullptr);
    EXPECT_NE(f->GetMinValue().value, 90000.0);
}

// A single bar traded at one price (the year or season of a new listing) still gives an axis
// with span, the bar's price inside it.
TEST_F(KLineDraw, ASingleFlatBarGivesTheAxisASpanAroundItsPrice)
{
    auto f = Figure("KLINE", 1);
    bars[0].open = bars[0].high = bars[0].low = bars[0].close = 100000;
    KLineDataNotice notice;
    notice.count = 1;
    notice.bars = bars.data();
    f->SetKLineData(notice, &view, false, -1);
    QImage image = paintertest::BlackImage(600, 300);
    plat::Dc dc(image);
    f->Draw(&dc, nullptr);
    const CKtLinear& painter = *f->GetLinear();
    const double low = painter.GetRangeMin(), high = painter.GetRangeMax();
    EXPECT_LT(low, 100000.0);
    EXPECT_GT(high, 100000.0);
    // The bar stands inside the plot, not on its edge (a flat range put every value there).
    const int height = painter.GetPlot().bottom - painter.GetPlot().top;
    EXPECT_GT(painter.ValueToY(100000.0), 0);
    EXPECT_LT(painter.ValueToY(100000.0), height);
}

TEST_F(KLineDraw, ARightBlankDrawsTheLinesPastTheLastBar)
{
    constexpr int n = 200;
    auto f = Figure("TESTFORMULA", n);
    const int visible = f->GetVisibleCount();
    ASSERT_GT(visible, 10);
    ASSERT_LT(visible, n);
    CTechAnalysisObj* object = f->GetTechAnalysisObj();
    object->SetValueLength(n + 5);  // a formula that projects five bars ahead
    AddLine(object, std::vector<double>(n + 5, 5.0));
    object->SetRange(0.0, 10.0);
    f->SetVisibleRange(n - visible + 5, visible);
    const int blankX = int(f->GetBarX(visible - 2));
    const plat::Rect pastEnd{blankX - 1, 0, blankX + 2, 300};

    QImage plain = paintertest::BlackImage(600, 300);
    plat::Dc plainDc(plain);
    f->Draw(&plainDc, nullptr);
    EXPECT_TRUE(AnyPixel(plain, {0, 0, 600, 300}, IsLine));
    EXPECT_FALSE(AnyPixel(plain, pastEnd, IsLine)) << "without a blank the line ends at the last bar";

    f->SetRightBlank(5);
    QImage image = paintertest::BlackImage(600, 300);
    plat::Dc dc(image);
    f->Draw(&dc, nullptr);
    image.save(QString::fromStdString(std::string(ORVEX_BINARY_DIR) + "/tests/kline-right-blank.png"));
    EXPECT_TRUE(AnyPixel(image, pastEnd, IsLine)) << "five slots past the last bar";

    // Values that end at the last bar draw to it and no further, blank or not.
    auto g = Figure("TESTFORMULA", n);
    AddLine(g->GetTechAnalysisObj(), std::vector<double>(n, 5.0));
    g->GetTechAnalysisObj()->SetRange(0.0, 10.0);
    g->SetVisibleRange(n - visible + 5, visible);
    g->SetRightBlank(5);
    QImage shorter = paintertest::BlackImage(600, 300);
    plat::Dc shorterDc(shorter);
    g->Draw(&shorterDc, nullptr);
    EXPECT_TRUE(AnyPixel(shorter, {0, 0, 600, 300}, IsLine));
    EXPECT_FALSE(AnyPixel(shorter, pastEnd, IsLine));
}

TEST_F(KLineDraw, AMovingCostFigureOffTheDayPeriodShowsOnlyItsText)
{
    page.SetPeriod(7, nullptr, nullptr, 0);
    auto f = Figure("KLINE", 40);
    f->SetDrawStyleBits(kDrawStyleMoveCost, true);
    QImage image = paintertest::BlackImage(600, 300);
    plat::Dc dc(image);
    f->Draw(&dc, nullptr);
    image.save(QString::fromStdString(std::string(ORVEX_BINARY_DIR) + "/tests/kline-move-cost-weekly.png"));
    const auto white = [](plat::Color c) { return c == plat::rgb(255, 255, 255); };
    EXPECT_TRUE(AnyPixel(image, {200, 110, 400, 190}, white)) << "the text in the middle";
    EXPECT_FALSE(AnyPixel(image, {0, 0, 600, 100}, white)) << "centred, nothing near the top";
    EXPECT_FALSE(AnyPixel(image, {0, 0, 600, 300}, IsRise)) << "no bars";
    EXPECT_FALSE(AnyPixel(image, {0, 0, 600, 300}, [](plat::Color c) { return c == paintertest::kFrame; }))
        << "no frame";
}

TEST_F(KLineDraw, AnOverlaidFigureTakesItsOwnLineColour)
{
    auto f = Figure("KLINE", 40);
    ColorProperty own;
    own.crColor = plat::rgb(20, 120, 250);
    f->GetTechAnalysisObj()->SetColorEntries(&own, &own);
    f->AddStyle(0x40000);
    QImage image = paintertest::BlackImage(600, 300);
    plat::Dc dc(image);
    f->Draw(&dc, nullptr);
    EXPECT_TRUE(AnyPixel(image, {0, 0, 600, 300}, [](plat::Color c) { return c == plat::rgb(20, 120, 250); }));
    EXPECT_TRUE(CTechAnalysisObj::SharedStyleRecord().dwFlags & kKLineNoExtremes) << "overlay colours";
    f->RemoveStyle(0x40000);
    f->Draw(&dc, nullptr);
    EXPECT_FALSE(CTechAnalysisObj::SharedStyleRecord().dwFlags & kKLineNoExtremes) << "cleared when it is over";
}

TEST_F(KLineDraw, CloseLineMarketsDrawACloseLineForThatDrawingOnly)
{
    EXPECT_TRUE(CDrawTechKLine::IsCloseLineMarket(0x8701));
    EXPECT_FALSE(CDrawTechKLine::IsCloseLineMarket(0x1101));
    CDrawTechKLine::CloseLineMarkets().push_back(std::uint16_t(paintertest::kTestMarket));
    auto f = Figure("KLINE", 40);
    CTechAnalysisObj::SharedStyleCommand() = kCmdKLine;
    QImage image = paintertest::BlackImage(600, 300);
    plat::Dc dc(image);
    f->Draw(&dc, nullptr);
    CDrawTechKLine::CloseLineMarkets().pop_back();
    image.save(QString::fromStdString(std::string(ORVEX_BINARY_DIR) + "/tests/kline-close-line.png"));
    EXPECT_EQ(CTechAnalysisObj::SharedStyleCommand(), kCmdKLine) << "restored after the drawing";
    EXPECT_TRUE(AnyPixel(image, {0, 0, 600, 300},
                         [](plat::Color c) { return c == GetPublicData()->FindColorEntry("分时图, 价格线")->crColor; }));
    EXPECT_FALSE(AnyPixel(image, {0, 40, 600, 260}, IsRise)) << "no candles (the extremes keep their labels)";
}

TEST_F(KLineDraw, TheSelectionMarkRedrawsOnlyWhenTheMarkerChanges)
{
    auto f = Figure("TESTFORMULA", 20);
    f->SetView(&view);
    view.invalidations.clear();
    f->SetSelectionMark(1);
    EXPECT_TRUE(f->HasSelectionMark());
    EXPECT_EQ(view.invalidations.size(), 1u);
    f->SetSelectionMark(2);
    EXPECT_EQ(view.invalidations.size(), 1u) << "still marked";
    f->SetSelectionMark(0);
    EXPECT_FALSE(f->HasSelectionMark());
    EXPECT_EQ(view.invalidations.size(), 2u);

    auto kline = Figure("KLINE", 20);
    kline->SetSelectionMark(1);
    EXPECT_FALSE(kline->HasSelectionMark()) << "a price-scale object shows no marker";
}

TEST_F(KLineDraw, TheButtonBarIsMadeOnceAndLeftToThePageWhenItOwnsIt)
{
    auto f = Figure("TESTFORMULA", 20);
    EXPECT_EQ(f->GetButtonBar(), nullptr);
    f->SetPageButtonBar(true);
    QImage image = paintertest::BlackImage(600, 300);
    plat::Dc dc(image);
    f->Draw(&dc, nullptr);
    CDrawBitBut* bar = f->GetButtonBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetCount(), 0) << "empty, for the page to fill";
    f->Draw(&dc, nullptr);
    EXPECT_EQ(f->GetButtonBar(), bar);
    EXPECT_EQ(f->GetButtonBarCreate(), bar);
}

TEST_F(KLineDraw, TheCursorBarKeepsTheTitleEndAndThePreviousCursor)
{
    auto f = Figure("TESTFORMULA", 20);
    CTechAnalysisObj* object = f->GetTechAnalysisObj();
    object->GetFormulaKey().strName = "TESTFORMULA";
    AddLine(object, std::vector<double>(20, 5.0));
    object->SetRange(0.0, 10.0);
    f->SetCursorIndex(5, &view, nullptr);
    QImage image = paintertest::BlackImage(600, 300);
    plat::Dc dc(image);
    f->GetLinear()->SetValueRange(0, 10, 0, 0, 1, 0, 0);
    f->DrawCursorBar(&dc, 0);
    EXPECT_GT(f->GetTitleEnd(), 0) << "the title was drawn";
    EXPECT_EQ(f->GetTechniqueResult(), f->GetTitleEnd());

    // The next cursor leaves the previous one's column as it was: no frame-colour column is left
    // behind the cross.
    f->SetCursorIndex(8, &view, nullptr);
    f->DrawCursorBar(&dc, 0);
    const int x = f->GetBarXAbs(5);
    EXPECT_FALSE(AnyPixel(image, {x, 150, x + 1, 151}, [&](plat::Color c) {
        return c == f->GetLinear()->GetFrameColor().crColor;
    }));
    EXPECT_EQ(f->GetCursorIndex(), 8);
}

TEST_F(KLineDraw, TheThumbnailDrawsAroundTheBarAndRestoresTheLayout)
{
    auto f = Figure("TESTFORMULA", 60);
    CTechAnalysisObj* object = f->GetTechAnalysisObj();
    AddLine(object, std::vector<double>(60, 5.0));
    object->SetRange(0.0, 10.0);
    const int start = f->GetStartIndex();
    const float step = f->GetBarStep();
    const plat::Rect inner = f->GetInnerRect();
    QImage image = paintertest::BlackImage(600, 300);
    plat::Dc dc(image);
    const plat::Rect rect{0, 0, 200, 100};
    f->DrawThumbnail(&dc, 30, rect);
    image.save(QString::fromStdString(std::string(ORVEX_BINARY_DIR) + "/tests/kline-thumbnail.png"));
    EXPECT_TRUE(AnyPixel(image, rect, [](plat::Color c) { return c == plat::Color(0x00FFFF); })) << "the bar line";
    EXPECT_TRUE(AnyPixel(image, rect, IsLine));
    EXPECT_FALSE(AnyPixel(image, {0, 110, 600, 300}, IsLine)) << "only inside the rectangle";
    EXPECT_EQ(f->GetStartIndex(), start);
    EXPECT_FLOAT_EQ(f->GetBarStep(), step);
    EXPECT_EQ(f->GetInnerRect(), inner);
}

// A drawing's end stands where the scale and the candles put its value: the plot under the
// title strip, the same area a pointer's value is read from, so a line ends on the pointed bar
// high and a placed end stays where it was clicked.
TEST_F(KLineDraw, ADrawingsEndStandsAtTheHeightOfItsValueOnTheScale)
{
    auto f = Figure("KLINE", 40);
    paintertest::LayOut(*f, kGfxTopMargin | kGfxBottomMargin, {0, 24, 0, 6}, 600, 300);
    QImage image = paintertest::BlackImage(600, 300);
    plat::Dc dc(image);
    f->Draw(&dc, nullptr);
    const CKtLinear& painter = *f->GetLinear();
    ASSERT_GT(painter.GetPlot().top, f->GetInnerRect().top);
    ASSERT_LT(painter.GetPlot().bottom, f->GetInnerRect().bottom);
    const StockDay& bar = bars[30];
    for (double value : {double(bar.high), double(bar.low), double(bar.close)}) {
        plat::Point at;
        f->DataToPoint2(&at, CDoublePoint{double(bar.date), value});
        EXPECT_NEAR(at.y, painter.GetPlot().bottom - painter.ValueToY(value), 1) << value;
    }
    for (int y : {30, 100, 200, 290}) {
        CDoublePoint data;
        f->PointToData2(&data, f->GetBarXAbs(30), y, 0);
        plat::Point back;
        f->DataToPoint2(&back, data);
        EXPECT_NEAR(back.y, y, 1) << y;
    }
}

} // namespace KLineFigureDrawTest_local

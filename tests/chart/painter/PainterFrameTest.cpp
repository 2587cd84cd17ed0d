// The painter's frame, time axis, value scales and grid, read back from the texts it draws
// and from the pixels of an offscreen paint.
#include "chart/painter/KtLinear.h"

#include <QImage>
#include <cmath>
#include <gtest/gtest.h>

#include "chart/PainterTestSupport.h"

namespace painterframetest_local {

using namespace paintertest;

constexpr plat::Color kFrame2 = plat::rgb(30, 160, 220);

// A figure on a page of the test market, with the test colours.
class PaintedFigure : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(market.loaded());
        guard.UseTestColors();
    }
    // A figure of the kind on the page, laid out over (0, 0, w, h) with the margins.
    std::unique_ptr<TestFigure> MakeFigure(bool intraday, std::uint32_t state, plat::Rect margins, int w, int h)
    {
        auto figure = std::make_unique<TestFigure>(plat::Rect{0, 0, w, h}, intraday);
        figure->SetParent(&page);
        LayOut(*figure, state, margins, w, h);
        return figure;
    }

    SettingsGuard guard;
    MarketScope market;
    TimePage page;
};

// --- time axis ---

struct AxisRun {
    std::vector<std::string> labels;
    int k = 0;
    QImage image;
};

class TimeAxis : public PaintedFigure {
protected:
    // 40 divisions of 15 minutes from 09:30, a label every 5, 8 grid columns.
    AxisRun Run(int width)
    {
        auto figure = MakeFigure(true, 0x00088080, {0, 0, 0, 20}, width, 100);
        CKtLinear& p = *figure->GetLinear();
        p.SetXDivisions(8);
        p.SetXAxis(0, 0, 0, 0, 15, 0, 0);
        std::vector<DrawnText> texts;
        RecordTexts(p, texts);
        AxisRun run;
        run.image = BlackImage(width, 100);
        plat::Dc dc(run.image);
        figure->Paint(&dc);
        run.labels = TextsOf(texts);
        run.k = p.TimeColumnMultiplier();
        return run;
    }
};

TEST_F(TimeAxis, WideEnoughColumnsKeepEveryCandidate)
{
    const AxisRun run = Run(300);
    EXPECT_EQ(run.k, 1);
    const std::vector<std::string> expected = {"09:30", "10:00", "10:30", "11:00", "11:30"};
    EXPECT_EQ(run.labels, expected);
    ASSERT_FALSE(page.kinds.empty());
    EXPECT_EQ(page.kinds.front(), 3);
    EXPECT_EQ(page.kinds.back(), 4);  // the last division
}

TEST_F(TimeAxis, DroppedLabelsTakeTheirTicks)
{
    const AxisRun run = Run(300);
    const int bottom = 80;
    const auto xOf = [](int i) { return int(300.0 * i / 40); };
    EXPECT_NE(PixelAt(run.image, xOf(5), bottom + 1), kTick);  // 09:45: neither text nor tick
    EXPECT_EQ(PixelAt(run.image, xOf(10), bottom + 3), kTick); // 10:00: the long tick
    EXPECT_EQ(PixelAt(run.image, xOf(6), bottom + 1), kTick);  // an unlabelled division
    EXPECT_NE(PixelAt(run.image, xOf(6), bottom + 3), kTick);  // is short
}

TEST_F(TimeAxis, NarrowColumnsHalveOnce)
{
    const AxisRun run = Run(250);
    EXPECT_EQ(run.k, 2);
    const std::vector<std::string> expected = {"09:30", "10:00", "10:30", "11:00", "11:30"};
    EXPECT_EQ(run.labels, expected);
}

// Every label position keeps its text but the end's: on a multi-day axis the end begins no day
// (the ten-day page named today there a second time).
TEST_F(TimeAxis, MultiDayPagesKeepEveryQuarterButTheEnd)
{
    page.AddStyle(kPageStyleMultiDay);
    const AxisRun run = Run(300);
    EXPECT_EQ(run.k, 1);
    const std::vector<std::string> expected = {"09:30", "09:45", "10:00", "10:15", "10:30", "10:45", "11:00", "11:15"};
    EXPECT_EQ(run.labels, expected);
    for (int kind : page.kinds)
        EXPECT_EQ(kind, 2);
}

// --- value scales ---

class ValueScales : public PaintedFigure {};

TEST_F(ValueScales, IntegerScaleRoundsItsSteps)
{
    for (std::uint32_t ends : {0x300u, 0u}) {
        auto figure = MakeFigure(false, 0x00010010 | ends, {66, 0, 0, 0}, 400, 300);
        CKtLinear& p = *figure->GetLinear();
        p.SetYDivisions(4);
        p.SetValueRange(0, 1234, 0, 0, 1, 0, 0);
        p.SetIntegerScale(true);
        std::vector<DrawnText> texts;
        RecordTexts(p, texts);
        QImage image = BlackImage(400, 300);
        plat::Dc dc(image);
        figure->Paint(&dc);
        const std::vector<std::string> expected = ends ? std::vector<std::string>{"1240", "930", "620", "310", "0"}
                                                       : std::vector<std::string>{"930", "620", "310"};
        EXPECT_EQ(TextsOf(texts), expected);
        for (const DrawnText& t : texts)
            EXPECT_EQ(t.color, kVolumeText);
        EXPECT_EQ(p.GetIntScaleTop(), 1240);
    }
}

TEST_F(ValueScales, AWideLeftScaleIsShortenedWithItsMultiplier)
{
    auto figure = MakeFigure(false, 0x00010110, {20, 0, 0, 0}, 400, 300);
    CKtLinear& p = *figure->GetLinear();
    p.SetDrawProperty({{20, 45, 70}, 0});
    p.SetYDivisions(4);
    p.SetValueRange(0, 12345678, 0, 0, 100, 2, 0);
    QImage image = BlackImage(400, 300);
    plat::Dc dc(image);
    const int m = CGraphics::ScaleMultiplierFor(p.MeasureScaleText(&dc, true), 20);
    ASSERT_GE(m, 10);
    std::vector<DrawnText> texts;
    RecordTexts(p, texts);
    figure->Paint(&dc);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.front().text, p.FormatValue(2, 12345678.0 / m / 100));
    // The bottom label gives way to the multiplier, in the inverse of the background.
    EXPECT_EQ(texts.back().text, CGraphics::MultiplierText(m));
    EXPECT_EQ(texts.back().color, plat::rgb(255, 255, 255));
    EXPECT_EQ(texts.size(), 5u);

    // An intraday figure is never shortened.
    auto intraday = MakeFigure(true, 0x00010110, {20, 0, 0, 0}, 400, 300);
    CKtLinear& q = *intraday->GetLinear();
    q.SetYDivisions(4);
    q.SetValueRange(0, 12345678, 0, 0, 100, 2, 0);
    std::vector<DrawnText> plain;
    RecordTexts(q, plain);
    intraday->Paint(&dc);
    ASSERT_FALSE(plain.empty());
    EXPECT_EQ(plain.front().text, "123456.78");
}

TEST_F(ValueScales, TrendTextsAreColouredAgainstTheBase)
{
    auto figure = MakeFigure(true, 0x00050750, {66, 0, 60, 0}, 600, 300);
    CKtLinear& p = *figure->GetLinear();
    p.SetYDivisions(4);
    p.SetValueRange(9.75, 10.25, 0, 0, 1, 2, 0);
    p.SetTrendBase(10.0);
    std::vector<DrawnText> texts;
    RecordTexts(p, texts);
    QImage image = BlackImage(600, 300);
    plat::Dc dc(image);
    figure->Paint(&dc);
    ASSERT_EQ(texts.size(), 10u);
    // Below the base the change reads negative, not by colour alone.
    const std::vector<std::string> right = {"2.50%", "1.25%", "0.00%", "-1.25%", "-2.50%"};
    const std::vector<plat::Color> colors = {kRise, kRise, kEqual, kFall, kFall};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(texts[5 + i].text, right[i]);
        EXPECT_EQ(texts[5 + i].color, colors[i]) << i;
        EXPECT_EQ(texts[i].color, colors[i]) << i;  // the left texts
        EXPECT_GT(texts[5 + i].x, 540);
    }
    EXPECT_EQ(texts[0].text, "10.25");

    // The fixed-text colour between the texts changes none of them and leaves with the scale.
    p.SetFixedTextRestore(true);
    texts.clear();
    dc.setTextColor(plat::rgb(1, 2, 3));
    p.BeginDraw(&dc);
    p.DrawRightTrendScale();
    p.EndDraw();
    EXPECT_EQ(dc.textColor(), plat::rgb(1, 2, 3));
    ASSERT_EQ(texts.size(), 5u);
    EXPECT_EQ(texts[0].color, kRise);

    // The ordinary-scale choice shows values on the right too.
    p.AddState(kGfxPlainValues);
    texts.clear();
    figure->Paint(&dc);
    ASSERT_EQ(texts.size(), 10u);
    EXPECT_EQ(texts[5].text, "10.25");
}

TEST_F(ValueScales, NoRangeNoTexts)
{
    auto figure = MakeFigure(true, 0x00050750, {66, 0, 60, 0}, 600, 300);
    std::vector<DrawnText> texts;
    RecordTexts(*figure->GetLinear(), texts);
    QImage image = BlackImage(600, 300);
    plat::Dc dc(image);
    figure->Paint(&dc);
    EXPECT_TRUE(texts.empty());
}

TEST_F(ValueScales, ANoValueBoundGivesNoTexts)
{
    // The no-value markers (and no number at all) as a bound: no label derived from them.
    const struct {
        double low, high;
    } cases[] = {{2147483647.0, -2147483648.0}, {-2147483648.0, 41.5}, {40.5, 2147483647.0},
                 {std::nan(""), 41.5}, {40.5, HUGE_VAL}};
    for (const auto& c : cases) {
        auto figure = MakeFigure(false, 0x00010350, {66, 0, 60, 0}, 600, 300);
        CKtLinear& p = *figure->GetLinear();
        p.SetYDivisions(4);
        p.SetValueRange(c.low, c.high, 0, 0, 1, 2, 0);
        std::vector<DrawnText> texts;
        RecordTexts(p, texts);
        QImage image = BlackImage(600, 300);
        plat::Dc dc(image);
        figure->Paint(&dc);
        EXPECT_TRUE(texts.empty()) << c.low << ".." << c.high << ": " << (texts.empty() ? "" : texts.front().text);
        EXPECT_TRUE(p.GetAxisLabels().empty());
    }
}

TEST_F(ValueScales, TheDrawnLabelsAreKeptBySideWithTheirBoxes)
{
    auto figure = MakeFigure(false, 0x00010350, {66, 0, 60, 0}, 600, 300);
    CKtLinear& p = *figure->GetLinear();
    p.SetYDivisions(4);
    p.SetValueRange(40.0, 42.0, 0, 0, 1, 2, 0);
    std::vector<DrawnText> texts;
    RecordTexts(p, texts);
    QImage image = BlackImage(600, 300);
    plat::Dc dc(image);
    figure->Paint(&dc);
    const auto& labels = p.GetAxisLabels();
    ASSERT_EQ(labels.size(), texts.size());
    ASSERT_EQ(labels.size(), 10u) << "five rows on each side";
    for (std::size_t i = 0; i < labels.size(); ++i) {
        EXPECT_EQ(labels[i].text, texts[i].text);
        EXPECT_EQ(labels[i].side, i < 5 ? 0 : 1);
        EXPECT_EQ(labels[i].box.left, texts[i].x);
        EXPECT_GT(labels[i].box.width(), 0);
        // Left labels end at the plot's left edge, right ones start after its right edge.
        if (i < 5)
            EXPECT_LE(labels[i].box.right, 66);
        else
            EXPECT_GE(labels[i].box.left, 540);
    }
    EXPECT_EQ(labels.front().text, "42.00");
    EXPECT_EQ(labels[4].text, "40.00");
    // A second paint keeps each side once, and an emptied range forgets them.
    figure->Paint(&dc);
    EXPECT_EQ(p.GetAxisLabels().size(), 10u);
    p.SetValueRange(0, 0, 0, 0, 1, 2, 0);
    figure->Paint(&dc);
    EXPECT_TRUE(p.GetAxisLabels().empty());
}

// --- the intraday trend paint ---

class TrendPaint : public PaintedFigure {
protected:
    void SetUp() override
    {
        PaintedFigure::SetUp();
        guard.pd()->SetOptions(kOptGridV | kOptGridHIntraday, 0);
        // Trend mode with both end labels, left texts and a bottom axis of times (0x8000).
        figure = MakeFigure(true, 0x000F8790, {66, 20, 50, 24}, 600, 400);
        CKtLinear& p = *figure->GetLinear();
        p.SetYDivisions(4);
        p.SetXDivisions(16);
        p.SetXAxis(0, 0, 0, 0, 15, 0, 0);
        p.SetValueRange(10, 12, 0, 11, 1, 2, 0);
        p.SetTrendBase(11);
    }
    QImage Paint()
    {
        QImage image = BlackImage(600, 400);
        plat::Dc dc(image);
        figure->Paint(&dc);
        return image;
    }
    static int ColumnX(int q) { return int(double(q) * 484 / 16) + 66; }

    std::unique_ptr<TestFigure> figure;
};

TEST_F(TrendPaint, FrameRunsOnAllFourPlotEdges)
{
    ASSERT_EQ(figure->GetLinear()->GetPlotRect(), (plat::Rect{66, 20, 550, 376}));
    const QImage image = Paint();
    EXPECT_EQ(PixelAt(image, 300, 20), kFrame);
    EXPECT_EQ(PixelAt(image, 300, 376), kFrame);
    EXPECT_EQ(PixelAt(image, 66, 200), kFrame);
    EXPECT_EQ(PixelAt(image, 550, 200), kFrame);
    EXPECT_EQ(PixelAt(image, 66, 20), kFrame);
    EXPECT_EQ(PixelAt(image, 550, 376), kFrame);
}

TEST_F(TrendPaint, MiddleLineAndHalfHourGrid)
{
    const QImage image = Paint();
    EXPECT_EQ(PixelAt(image, 100, 198), kMiddle);
    EXPECT_EQ(PixelAt(image, 100, 109), kGridH);  // the other rows in the grid pen
    EXPECT_EQ(PixelAt(image, 100, 287), kGridH);
    for (int q = 2; q <= 14; q += 2) {
        const int x = ColumnX(q);
        EXPECT_EQ(PixelAt(image, x, 21), kGridV) << q;
        EXPECT_EQ(PixelAt(image, x, 24), kGridV) << q;
        EXPECT_NE(PixelAt(image, x, 22), kGridV) << q;
        EXPECT_NE(PixelAt(image, x, 23), kGridV) << q;
    }
    for (int q = 1; q <= 15; q += 2)  // 09:45, 10:15, ...: no line
        EXPECT_FALSE(AnyPixel(image, {ColumnX(q), 21, ColumnX(q) + 1, 375},
                              [](plat::Color c) { return c == kGridV; }))
            << q;
}

TEST_F(TrendPaint, ReferenceValuesAreDottedRowsInsideTheRange)
{
    CKtLinear& p = *figure->GetLinear();
    p.AddReferenceValue(11.25);  // 356 * 1.25 / 2 = 222 above the bottom 376
    p.AddReferenceValue(13.0);   // above the range: not drawn
    ASSERT_EQ(p.GetReferenceValues().size(), 2u);
    const auto onRow = [](const QImage& image, int y) {
        return AnyPixel(image, {67, y, 549, y + 1}, [](plat::Color c) { return c == kGridH; });
    };
    const QImage image = Paint();
    EXPECT_TRUE(onRow(image, 154));
    EXPECT_FALSE(onRow(image, 153));
    EXPECT_FALSE(onRow(image, 155));
    p.ClearReferenceValues();
    EXPECT_FALSE(onRow(Paint(), 154));
}

TEST_F(TrendPaint, ScaleTextsAndLabelBoxes)
{
    std::vector<DrawnText> texts;
    RecordTexts(*figure->GetLinear(), texts);
    const QImage image = Paint();
    EXPECT_TRUE(AnyPixel(image, {0, 10, 63, 31}, MostlyRed));     // the top value rises
    EXPECT_FALSE(AnyPixel(image, {0, 10, 63, 31}, MostlyGreen));
    EXPECT_TRUE(AnyPixel(image, {0, 366, 63, 380}, MostlyGreen)); // the bottom one falls
    EXPECT_FALSE(AnyPixel(image, {0, 366, 63, 380}, MostlyRed));
    const int x1030 = 66 + 484 * 20 / 80, x0945 = 66 + int(484.0 * 5 / 80);
    EXPECT_TRUE(AnyPixel(image, {x1030 - 20, 380, x1030 + 21, 398}, MostlyBlue));
    EXPECT_FALSE(AnyPixel(image, {x0945 - 8, 380, x0945 + 9, 398}, MostlyBlue));
    EXPECT_NE(PixelAt(image, x0945, 377), kTick);
    EXPECT_EQ(PixelAt(image, x1030, 378), kTick);
    std::vector<std::string> bottom;
    for (const DrawnText& t : texts)
        if (t.y == 380)
            bottom.push_back(t.text);
    // k = 2 over 484 pixels of 16 columns: 14:30 lies exactly 10 divisions from the end.
    const std::vector<std::string> expected = {"09:30", "10:00", "10:30", "11:00", "11:30",
                                               "13:30", "14:00", "14:30", "15:00"};
    EXPECT_EQ(bottom, expected);
}

TEST_F(TrendPaint, AFrameColourChangeShowsAtTheNextPaint)
{
    EXPECT_EQ(PixelAt(Paint(), 300, 20), kFrame);
    guard.SetColor("图形边框线", kFrame2);
    const QImage image = Paint();
    EXPECT_EQ(PixelAt(image, 300, 20), kFrame2);
    EXPECT_EQ(PixelAt(image, 550, 200), kFrame2);
}

TEST_F(TrendPaint, PaintingLeavesTheContextAsItCame)
{
    QImage image = BlackImage(600, 400);
    plat::Dc dc(image);
    const plat::Pen pen = dc.pen();
    const plat::Font font = dc.font();
    dc.setTextColor(plat::rgb(1, 2, 3));
    dc.setBkMode(plat::OPAQUE);
    figure->Paint(&dc);
    EXPECT_EQ(dc.pen(), pen);
    EXPECT_EQ(dc.font().logFont(), font.logFont());
    EXPECT_EQ(dc.textColor(), plat::rgb(1, 2, 3));
    EXPECT_EQ(dc.bkMode(), plat::OPAQUE);
    EXPECT_EQ(figure->GetLinear()->GetDC(), nullptr);
    // A context handed to the frame alone is used for it and not kept.
    figure->GetLinear()->DrawFrame(&dc);
    EXPECT_EQ(figure->GetLinear()->GetDC(), nullptr);
    EXPECT_EQ(dc.pen(), pen);
}

} // namespace painterframetest_local

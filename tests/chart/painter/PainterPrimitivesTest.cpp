// The painter's line and text primitives, its begin-draw decorations, the grid's other forms,
// the level and logarithmic scales and the legend.
#include "chart/painter/KtLinear.h"

#include <QImage>
#include <gtest/gtest.h>

#include "chart/PainterTestSupport.h"

namespace painterprimitivestest_local {

using namespace paintertest;

constexpr plat::Color kEntryColor = plat::rgb(10, 200, 30);

class Primitives : public ::testing::Test {
protected:
    void SetUp() override
    {
        guard.UseTestColors();
    }
    // A figure over (0, 0, 200, 100) with margins 20/10/20/10: the plot (20, 10, 180, 90).
    std::unique_ptr<TestFigure> MakeFigure(bool intraday, std::uint32_t state)
    {
        auto figure = std::make_unique<TestFigure>(plat::Rect{0, 0, 200, 100}, intraday);
        figure->SetParent(&page);
        LayOut(*figure, state | 0x000F0000, {20, 10, 20, 10}, 200, 100);
        return figure;
    }

    SettingsGuard guard;
    TimePage page;
    QImage image = BlackImage(200, 100);
    plat::Dc dc{image};
};

TEST_F(Primitives, DottedAndEntryLines)
{
    CKtLinear painter(nullptr);
    ColorProperty entry;
    entry.crColor = kEntryColor;
    entry.nPenStyle = 0;
    entry.nPenWidth = 1;
    painter.BeginDraw(&dc);
    painter.DrawLine(10, 5, 20, 5, 3, &entry);  // x 10, 13, 16, 19 and not 20
    painter.DrawLine(30, 10, 30, 16, 2, &entry);
    painter.DrawLine(40, 40, 60, 40, 0, &entry);
    painter.DrawLine(40, 50, 60, 50, 3, nullptr);  // a dot step without an entry: nothing
    painter.DrawDottedLine(10, 60, 12, 60, 1, kGridV);
    painter.EndDraw();
    for (int x = 10; x <= 20; ++x)
        EXPECT_EQ(PixelAt(image, x, 5) == kEntryColor, (x - 10) % 3 == 0) << x;
    for (int y = 10; y <= 16; ++y)
        EXPECT_EQ(PixelAt(image, 30, y) == kEntryColor, y % 2 == 0) << y;
    EXPECT_EQ(PixelAt(image, 50, 40), kEntryColor);
    EXPECT_FALSE(AnyPixel(image, {40, 48, 61, 53}, [](plat::Color c) { return c != 0; }));
    EXPECT_EQ(PixelAt(image, 12, 60), kGridV);
    EXPECT_EQ(dc.pen(), plat::Pen());  // the entry's pen was released
}

TEST_F(Primitives, DrawTextAlignsAndBoxes)
{
    CKtLinear painter(nullptr);
    std::vector<DrawnText> texts;
    RecordTexts(painter, texts);
    dc.setTextColor(kFrame);  // the text's own pixels leave the box's colour alone
    painter.BeginDraw(&dc);
    const plat::Size size = dc.getTextExtent("123");
    const int anchors[][2] = {{0, 0}, {1, 4}, {2, 8}};
    for (const auto& a : anchors) {
        painter.SetTextAlign(a[0], a[1]);
        painter.DrawText(100, 50, "123", 0);
    }
    painter.SetTextAlign(0, 0);
    painter.DrawText(10, 10, "123", 0x2);
    painter.EndDraw();
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0].x, 100);
    EXPECT_EQ(texts[0].y, 50);
    EXPECT_EQ(texts[1].x, 100 - size.cx / 2);
    EXPECT_EQ(texts[1].y, 50 - size.cy / 2);
    EXPECT_EQ(texts[2].x, 100 - size.cx);
    EXPECT_EQ(texts[2].y, 50 - size.cy);
    // The box in the frame entry's pen, from (x, y) to (x + cx, y + cy - 3).
    EXPECT_EQ(PixelAt(image, 10, 10), kFrame);
    EXPECT_EQ(PixelAt(image, 10 + size.cx, 10 + size.cy - 4), kFrame);
    EXPECT_EQ(PixelAt(image, 12, 10 + size.cy - 3), kFrame);
}

TEST_F(Primitives, BeginDrawFillsAndFramesByState)
{
    guard.SetColor("图形背景", plat::rgb(0, 0, 120));
    CKtLinear painter(nullptr);
    painter.AddState(kGfxFillBack | kGfxFrameRect);
    painter.SetFractions(0.5, 0, 1, 1);
    painter.SetDrawRect({0, 0, 200, 100});
    painter.BeginDraw(&dc);
    EXPECT_EQ(dc.bkMode(), plat::TRANSPARENT);
    painter.EndDraw();
    EXPECT_EQ(PixelAt(image, 50, 50), plat::rgb(0, 0, 120));  // the whole rectangle
    EXPECT_EQ(PixelAt(image, 100, 50), kFrame);          // the figure's left edge
    EXPECT_EQ(PixelAt(image, 150, 0), kFrame);

    // A kept context is the caller's: nothing is attached.
    CKtLinear keeper(nullptr);
    keeper.SetKeepDC(1);
    keeper.BeginDraw(&dc);
    EXPECT_EQ(keeper.GetDC(), nullptr);
    keeper.EndDraw();
}

TEST_F(Primitives, OtherFiguresFrameOnlyTopLeftAndBottom)
{
    auto figure = MakeFigure(false, 0);
    figure->Paint(&dc);
    EXPECT_EQ(PixelAt(image, 100, 10), kGridV);      // the top edge in the vertical-grid pen
    EXPECT_EQ(PixelAt(image, 20, 50), kFrame);  // left edge
    EXPECT_EQ(PixelAt(image, 5, 90), kFrame);   // bottom line from the figure's left
    EXPECT_EQ(PixelAt(image, 181, 90), kFrame); // to its right + 2
    EXPECT_NE(PixelAt(image, 180, 50), kFrame); // no right edge
}

TEST_F(Primitives, IntradayFramesWithoutTrendMode)
{
    auto figure = MakeFigure(true, 0);
    figure->Paint(&dc);
    EXPECT_EQ(PixelAt(image, 20, 2), kFrame);   // the side edges start at the figure top
    EXPECT_EQ(PixelAt(image, 180, 2), kFrame);
    EXPECT_EQ(PixelAt(image, 100, 10), kFrame);
    EXPECT_EQ(PixelAt(image, 5, 90), kFrame);
}

TEST_F(Primitives, AlternateGridLinesAndOptions)
{
    guard.pd()->SetOptions(kOptGridV | kOptGridHIntraday, 0);
    page.AddStyle(kPageStyleTick);  // no half-hour rule, no thinning
    auto figure = MakeFigure(true, kGfxAlternateGrid);
    CKtLinear& p = *figure->GetLinear();
    p.SetGridColumns(4);
    p.SetGridRows(2);
    figure->Paint(&dc);
    // Columns at 60, 100, 140: the second kept line is solid, the others dotted.
    EXPECT_EQ(PixelAt(image, 60, 11), kGridV);
    EXPECT_NE(PixelAt(image, 60, 12), kGridV);
    EXPECT_EQ(PixelAt(image, 100, 11), kGridV);
    EXPECT_EQ(PixelAt(image, 100, 12), kGridV);
    EXPECT_NE(PixelAt(image, 140, 12), kGridV);
    EXPECT_EQ(PixelAt(image, 30, 50), kGridH);  // the one row line, solid

    guard.pd()->ClearOptions(kOptGridV | kOptGridHIntraday, 0);
    QImage bare = BlackImage(200, 100);
    plat::Dc bareDc(bare);
    figure->Paint(&bareDc);
    EXPECT_NE(PixelAt(bare, 100, 12), kGridV);
    EXPECT_NE(PixelAt(bare, 30, 50), kGridH);
}

TEST_F(Primitives, OtherFiguresDotTheirRowsWithOptionTwo)
{
    guard.pd()->SetOptions(kOptGridHOther, 0);
    auto figure = MakeFigure(false, 0);
    figure->GetLinear()->SetGridRows(2);
    figure->Paint(&dc);
    EXPECT_EQ(PixelAt(image, 21, 50), kGridH);
    EXPECT_NE(PixelAt(image, 22, 50), kGridH);
    EXPECT_EQ(PixelAt(image, 24, 50), kGridH);
}

TEST_F(Primitives, MultiDayShadesEarlierDaysAndSeparatesThem)
{
    guard.pd()->SetOptions(kOptGridV, 0);
    page.AddStyle(kPageStyleMultiDay);
    auto figure = MakeFigure(true, 0);
    CKtLinear& p = *figure->GetLinear();
    p.SetGridColumns(4);
    p.SetGridRows(0);
    figure->Paint(&dc);
    // Days 1..3 of 4 shaded: up to 20 + trunc(3 x 160 / 4) + 1.
    EXPECT_EQ(PixelAt(image, 50, 50), kHistoryBack);
    EXPECT_EQ(PixelAt(image, 139, 50), kHistoryBack);
    EXPECT_NE(PixelAt(image, 150, 50), kHistoryBack);
    // Separators at columns 1 and 2, none at the last one (column 3).
    EXPECT_EQ(PixelAt(image, 60, 40), kHistorySeparator);
    EXPECT_EQ(PixelAt(image, 100, 41), kHistorySeparator);
    EXPECT_NE(PixelAt(image, 140, 40), kHistorySeparator);
}

TEST_F(Primitives, QuarterLevelsAndZeroLine)
{
    guard.pd()->SetOptions(kOptGridHIntraday, 0);
    auto figure = MakeFigure(true, kGfxTrendMode | kGfxZeroLine);
    CKtLinear& p = *figure->GetLinear();
    p.SetScaleKind(8);
    p.SetValueRange(-20, 60, 0, 0, 1, 2, 0);
    figure->Paint(&dc);
    // Quarter levels at 20, 40 and 60 of the 80 rows; the middle one is the middle line.
    EXPECT_EQ(PixelAt(image, 50, 30), kGridH);
    EXPECT_EQ(PixelAt(image, 50, 50), kMiddle);
    // The zero line, 90 - trunc(80 x 20 / 80 + 0.5) = 70, is drawn over the last level.
    EXPECT_EQ(PixelAt(image, 50, 70), kMiddle);
    p.SetScaleKind(0);
    p.SetGridRows(0);
    QImage zero = BlackImage(200, 100);
    plat::Dc zeroDc(zero);
    figure->Paint(&zeroDc);
    EXPECT_EQ(PixelAt(zero, 50, 70), kMiddle);
}

TEST_F(Primitives, RightScaleLevels)
{
    auto figure = MakeFigure(false, kGfxRightTexts);
    CKtLinear& p = *figure->GetLinear();
    p.SetValueRange(0, 80, 0, 0, 1, 1, 0);
    p.AddLevel(0, false);   // the bottom value: skipped
    p.AddLevel(40, false);
    p.AddLevel(90, false);  // outside the range
    std::vector<DrawnText> texts;
    RecordTexts(p, texts);
    p.BeginDraw(&dc);
    p.DrawRightScale();
    p.EndDraw();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "40.0");
    EXPECT_EQ(texts[0].x, 200);  // at the figure's right edge
    EXPECT_EQ(PixelAt(image, 21, 50), kGridH);
    EXPECT_NE(PixelAt(image, 22, 50), kGridH);
}

TEST_F(Primitives, LogarithmicLeftScale)
{
    auto figure = MakeFigure(false, kGfxLeftTexts | kGfxTopLabel | kGfxBottomLabel);
    CKtLinear& p = *figure->GetLinear();
    p.SetScaleKind(4);
    p.SetYDivisions(2);
    p.SetValueRange(1, 100, 0, 0, 1, 0, 0);
    std::vector<DrawnText> texts;
    RecordTexts(p, texts);
    figure->Paint(&dc);
    // The rows sit where the values map: 10 in the middle, 100 at the top.
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "10");
    EXPECT_EQ(texts[1].text, "100");
    dc.selectFont(*CGraphics::FontOfKind(kFontScale));
    const plat::Size size = dc.getTextExtent("10");
    EXPECT_EQ(texts[0].y, 50 - size.cy / 2);

    // A bottom at zero has no logarithm: no texts.
    texts.clear();
    p.SetValueRange(0, 100, 0, 0, 1, 0, 0);
    figure->Paint(&dc);
    EXPECT_TRUE(texts.empty());
}

// A short pane with many rows: a label that would overlap the one drawn before it is left
// out, so the texts kept stand a text's height apart; a roomy scale keeps every label.
TEST_F(Primitives, ScaleLabelsThatWouldOverlapAreSkipped)
{
    dc.selectFont(*CGraphics::FontOfKind(kFontScale));
    const int height = dc.getTextExtent("0").cy;
    struct Case {
        int divisions;
        std::size_t fewest, most;
    } cases[] = {{2, 3, 3}, {20, 2, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.divisions);
        auto figure = MakeFigure(false, kGfxLeftTexts | kGfxTopLabel | kGfxBottomLabel);
        CKtLinear& p = *figure->GetLinear();
        p.SetYDivisions(c.divisions);
        p.SetValueRange(0, 80, 0, 0, 1, 0, 0);
        std::vector<DrawnText> texts;
        RecordTexts(p, texts);
        figure->Paint(&dc);
        EXPECT_GE(texts.size(), c.fewest);
        EXPECT_LE(texts.size(), c.most);
        for (std::size_t i = 1; i < texts.size(); ++i)
            EXPECT_GE(std::abs(texts[i].y - texts[i - 1].y), height) << texts[i - 1].text << " and " << texts[i].text;
    }
}

// The bottom margin is shorter than a text: the bottom axis's texts, kept inside the figure, move
// up and the scale's lowest label would stand in their row. It gives way to them; the rows above
// keep their labels, and without the axis the lowest label is drawn. (A label that only touches
// the time row, as on a roomy page, stays: TrendPaint.ScaleTextsAndLabelBoxes.)
TEST_F(Primitives, LowestScaleLabelGivesWayToTheBottomAxis)
{
    for (const bool axis : {false, true}) {
        SCOPED_TRACE(axis);
        auto figure = MakeFigure(false, kGfxLeftTexts | kGfxTopLabel | kGfxBottomLabel | (axis ? kGfxBottomAxis : 0));
        CKtLinear& p = *figure->GetLinear();
        p.SetYDivisions(2);
        p.SetValueRange(0, 80, 0, 0, 1, 0, 0);
        p.SetXDivisions(4);
        p.SetXAxis(0, 100, 0, 0, 0, 0, 0);
        std::vector<DrawnText> texts;
        RecordTexts(p, texts);
        figure->Paint(&dc);
        std::vector<plat::Rect> times;
        std::vector<std::string> scale;
        for (const auto& label : p.GetAxisLabels()) {
            if (label.side == 3)
                times.push_back(label.box);
            else if (label.side == 0)
                scale.push_back(label.text);
        }
        EXPECT_EQ(times.empty(), !axis);
        const std::vector<std::string> expected =
            axis ? std::vector<std::string>{"80", "40"} : std::vector<std::string>{"80", "40", "0"};
        EXPECT_EQ(scale, expected);
        for (const auto& label : p.GetAxisLabels()) {
            if (label.side != 0)
                continue;
            const int middle = (label.box.top + label.box.bottom) / 2;
            for (const plat::Rect& time : times)
                EXPECT_FALSE(middle >= time.top && middle < time.bottom) << label.text;
        }
    }
}

TEST_F(Primitives, LegendItemInTheRightMargin)
{
    auto figure = MakeFigure(false, 0);
    CKtLinear& p = *figure->GetLinear();
    std::vector<DrawnText> texts;
    RecordTexts(p, texts);
    p.BeginDraw(&dc);
    dc.selectPen(plat::Pen(plat::PS_SOLID, 1, kEntryColor));
    p.DrawLegendItem(kMiddle, 1, "MA5");
    const plat::Font after = dc.font();
    p.EndDraw();
    // u = (200 - 180) / 20 + 1 = 2; the line from 184 to 192 at 10 + 3 x 15 / 2.
    EXPECT_EQ(PixelAt(image, 186, 32), kEntryColor);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].color, kMiddle);
    EXPECT_EQ(texts[0].x, 194);
    EXPECT_EQ(CGraphics::DefaultLogFont().height, -15);
    EXPECT_EQ(CGraphics::DefaultLogFont().weight, 500);
    EXPECT_NE(after.logFont(), CGraphics::DefaultLogFont());  // the created font went again
}

TEST_F(Primitives, CornerAndBottomNotes)
{
    auto figure = MakeFigure(false, 0);
    CKtLinear& p = *figure->GetLinear();
    std::vector<DrawnText> texts;
    RecordTexts(p, texts);
    dc.setTextColor(plat::rgb(255, 255, 255));
    p.BeginDraw(&dc);
    p.DrawBottomNote("注", 2);
    p.DrawCornerNote("万", true);
    p.EndDraw();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_LE(texts[0].x, 172);
    EXPECT_GT(texts[0].x, 100);
    // The corner note sits in the left margin, in the bottom row (80 / 10 rows high).
    EXPECT_TRUE(AnyPixel(image, {8, 82, 16, 89}, [](plat::Color c) { return c != 0; }));
    EXPECT_FALSE(AnyPixel(image, {0, 0, 20, 80}, [](plat::Color c) { return c != 0; }));
}

} // namespace painterprimitivestest_local

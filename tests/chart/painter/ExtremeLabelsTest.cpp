// The labels of the highest and lowest values, the scale value under the cursor and the small
// painter helpers.
#include "chart/painter/KtLinear.h"

#include <gtest/gtest.h>

#include "chart/DispMaxMinValue.h"
#include "chart/MoveCostState.h"
#include "chart/painter/KLinePainterTestSupport.h"
#include "chart/painter/PainterHelpers.h"
#include "platform/paint/DcSelect.h"

namespace extremelabelstest_local {

using namespace klinetest;

constexpr plat::Color kRiseLine = plat::rgb(255, 0, 0);
constexpr plat::Color kFallLine = plat::rgb(255, 255, 0);

class ExtremeLabels : public KLineFixture {
protected:
    void SetUp() override
    {
        KLineFixture::SetUp();
        guard.SetColor("上涨线(阳线)", kRiseLine);
        guard.SetColor("下跌线(阴线)", kFallLine);
        RecordTexts(painter(), texts);
    }
    plat::Size Extent(const std::string& text)
    {
        plat::FontSelect font(*dc, CGraphics::FontOfKind(kFontExtreme));
        return dc->getTextExtent(text);
    }
    std::vector<DrawnText> texts;
};

TEST_F(ExtremeLabels, AHighNearTheRightEdgeIsLabelledToTheLeftOfTheLeader)
{
    CDispMaxMinValue high;
    high.nIndex = 3;
    high.dValue = 70;
    const plat::Size e = Extent("70");
    const int x = kW - e.cx / 2;  // less than the label's width from the right edge
    painter().DrawExtremeLabel(&style, x, Y(70), Y(20), {}, nullptr, &high);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "70");
    EXPECT_EQ(texts[0].x, kW - 2 * e.cx);
    EXPECT_EQ(texts[0].y, Y(70) - e.cy / 2);
    EXPECT_EQ(texts[0].color, kRiseLine);
    // The leader runs from the bar towards the label's right end.
    EXPECT_TRUE(AnyLit({kW - e.cx + 1, Y(70) - 1, kW - e.cx / 2 - 3, Y(70) + 2}));
}

TEST_F(ExtremeLabels, ALowNearTheBottomIsCentredHalfATextHeightAboveIt)
{
    CDispMaxMinValue low;
    low.nIndex = 1;
    low.dValue = 2;
    const plat::Size e = Extent("2");
    painter().DrawExtremeLabel(&style, 50, Y(60), Y(2), {}, &low, nullptr);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].x, 55);
    EXPECT_EQ(texts[0].y, kH - e.cy / 2 - e.cy / 2);
    EXPECT_EQ(texts[0].color, kFallLine);
}

TEST_F(ExtremeLabels, AnOwnerDrawnPlainGetsNoLabelAndTheUnitDivisorApplies)
{
    CDispMaxMinValue high;
    high.dValue = 1500;
    painter().SetValueRange(0, kH, 0, 0, 100, 2, 0);
    painter().DrawExtremeLabel(&style, 50, Y(50), Y(20), {}, nullptr, &high);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "15.00");
    figure->AddStyle(0x40000);
    painter().DrawExtremeLabel(&style, 50, Y(50), Y(20), {}, nullptr, &high);
    EXPECT_EQ(texts.size(), 1u);
}

TEST_F(ExtremeLabels, TheBarsLoopLabelsTheListedExtremesInTheBarsDirection)
{
    SetBars({Bar(40, 80, 20, 60), Bar(60, 70, 30, 40)}, {50, 100});
    figure->SetVisibleRange(0, 2);
    figure->DisplayedMaxima().push_back({0, 80});
    figure->DisplayedMinima().push_back({1, 30});
    painter().DrawKLines(Args(10));
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "80");
    EXPECT_EQ(texts[1].text, "30");
    EXPECT_EQ(style.pExtremePen, guard.pd()->FindColorEntry("下跌线(阴线)"));  // the falling second bar
    // Without extremes in the style, none.
    texts.clear();
    style.dwFlags |= kKLineNoExtremes;
    painter().DrawKLines(Args(10));
    EXPECT_TRUE(texts.empty());
}

TEST(PainterHelpers, AllValidValuesTable)
{
    const std::int32_t five = 5, none = 2147483647, missing = -2147483647 - 1, six = 6;
    EXPECT_FALSE(AllValidInts(nullptr, {&five, &none}));
    EXPECT_FALSE(AllValidInts(nullptr, {&missing}));
    EXPECT_TRUE(AllValidInts(nullptr, {&five, &six}));
    const double a = 1.5, b = 2147483647.0;
    EXPECT_TRUE(AllValidDoubles(nullptr, {&a}));
    EXPECT_FALSE(AllValidDoubles(nullptr, {&a, &b}));
    const float x = 3.0f, nx = float(2147483647);
    EXPECT_TRUE(CKtLinear::IsValidX(&x));
    EXPECT_FALSE(CKtLinear::IsValidX(&nx));
    EXPECT_EQ(CeilF(2.1f), 3.0f);
    MarkRange range;
    SetTriple(&range, 9);
    EXPECT_EQ(range.first, 9);
    EXPECT_EQ(range.third, 9);
    EXPECT_FALSE(GetMoveCostState().IsComputed());
    EXPECT_EQ(GetMoveCostState().nFallbackBars, 500);
}

TEST(PainterHelpers, PaddedTextExtent)
{
    charttest::EnsureApp();
    QImage image = BlackImage(50, 50);
    plat::Dc dc(image);
    plat::Size size;
    const plat::Size plain = dc.getTextExtent("测");
    EXPECT_EQ(MeasureTextPadded(&size, "测", &dc, nullptr), (plat::Size{plain.cx + 3, plain.cy + 3}));
    EXPECT_EQ(size, (plat::Size{plain.cx + 3, plain.cy + 3}));
    EXPECT_EQ(MeasureTextPadded(&size, "", &dc, nullptr).cx, dc.getTextExtent("").cx);
}

// The value at a row: a figure 200 rows high, not drawing (so no scale multiplier is measured).
class ValueAtRow : public ::testing::Test {
protected:
    void SetUp() override
    {
        guard.UseTestColors();
        figure = std::make_unique<CDrawTechKLine>(plat::Rect{0, 0, 100, 200}, plat::Rect{});
        LayOut(*figure, 0, {0, 0, 0, 0}, 100, 200);
    }
    CKtLinear& painter() { return *figure->GetLinear(); }
    SettingsGuard guard;
    std::unique_ptr<CDrawTechKLine> figure;
};

TEST_F(ValueAtRow, LogarithmicAndLinearScales)
{
    std::string text;
    painter().SetValueRange(1, 100, 0, 0, 1, 0, 0);
    painter().SetScaleKind(4);
    const plat::Point middle{10, 100};
    ASSERT_TRUE(painter().GetValueTextAtY(&text, &middle));
    EXPECT_EQ(text, "10");
    painter().SetScaleKind(0);
    painter().SetValueRange(0, 200, 0, 0, 1, 1, 0);
    const plat::Point quarter{10, 50};
    ASSERT_TRUE(painter().GetValueTextAtY(&text, &quarter));
    EXPECT_EQ(text, "150.0");
    // Below the plot, or without a unit divisor: nothing.
    const plat::Point below{10, 201};
    EXPECT_FALSE(painter().GetValueTextAtY(&text, &below));
    EXPECT_TRUE(text.empty());
    painter().SetValueRange(0, 200, 0, 0, 0, 1, 0);
    EXPECT_FALSE(painter().GetValueTextAtY(&text, &quarter));
}

TEST_F(ValueAtRow, TheLineEntriesOfTheOwner)
{
    EXPECT_EQ(painter().GetFigureLineEntry(true), figure->GetRiseLine());
    EXPECT_EQ(painter().GetFigureLineEntry(false), figure->GetFallLine());
    EXPECT_EQ(painter().GetStyleColorEntry(true), nullptr);
    ColorProperty rise, fall;
    figure->EnsureTechAnalysisObj()->SetColorEntries(&rise, &fall);
    EXPECT_EQ(painter().GetStyleColorEntry(true), &rise);
    EXPECT_EQ(painter().GetStyleColorEntry(false), &fall);
    // The bars' direction from the owner's data.
    AnalisysObjData data;
    data.Bars() = {Bar(10, 0, 0, 12), Bar(12, 0, 0, 12), Bar(12, 0, 0, 11), Bar(10, 0, 0, 10)};
    figure->SetKLineDataBlock(&data);
    const bool expected[] = {true, true, false, false};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(painter().IsUpBar(i), expected[i]) << i;
    EXPECT_FALSE(painter().IsUpBar(4));
}

} // namespace extremelabelstest_local

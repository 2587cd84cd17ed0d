#include "chart/painter/TechDrawTestSupport.h"

#include "chart/painter/PictureCache.h"
#include "common/FolderBuilder.h"
#include "platform/base/Path.h"
#include "platform/paint/DcSelect.h"
#include "platform/paint/Image.h"
#include "platform/paint/Screen.h"

#include <unistd.h>

namespace FormulaRecordsTest_local {

using namespace techtest;

constexpr plat::Color kBack = plat::rgb(1, 2, 3);

class FormulaRecords : public TechFixture {
protected:
    void SetUp() override
    {
        TechFixture::SetUp();
        painter().SetTextProbe([this](int x, int y, const std::string& text, plat::Color c) {
            texts.push_back({x, y, text, c});
        });
    }
    // One record on element 0 of a line of the values; the elements after it carry none, so
    // the line ends there.
    void DrawOne(const Rec& rec, std::vector<double> v = {50, 50, 50}, float width = 8.0f)
    {
        SetValues(v);
        Hang(values, 0, rec);
        painter().DrawTechnique(Request(kTechRecords, width));
    }
    struct Text {
        int x, y;
        std::string text;
        plat::Color color;
    };
    std::vector<Text> texts;
};

TEST_F(FormulaRecords, DrawLineMode3ExtendsAcrossTheRectangleCutAtTheTop)
{
    Rec seg{kRecSegment, 2, 0, 3};
    seg.value = 40; // A at (20, 80), B two bars on at (60, 60): slope -0.5
    DrawOne(seg, {20, 30, 30});
    EXPECT_EQ(At(40, 70), kLine);               // the segment
    EXPECT_EQ(At(100, 40), kLine);              // extended to the right
    EXPECT_EQ(At(2, 89), kLine);                // and to the left edge
    EXPECT_FALSE(AnyLit({182, 0, kW, kH}));     // cut where it leaves at the top (x 180)
    EXPECT_TRUE(AnyLit({19, 81, 22, 83}));      // the square at A
}

TEST_F(FormulaRecords, DrawLineFlatModesDrawOnlyLevelSegments)
{
    Rec seg{kRecSegment, 2, 0, 5};
    seg.value = 40;
    DrawOne(seg, {20, 30, 30});
    EXPECT_TRUE(AllBlack());
    seg.value = 20; // level: the segment and its left extension, no squares
    DrawOne(seg, {20, 30, 30});
    EXPECT_EQ(At(40, Y(20)), kLine);
    EXPECT_EQ(At(5, Y(20)), kLine);
    EXPECT_FALSE(AnyLit({18, Y(20) + 1, 23, Y(20) + 3}));
}

TEST_F(FormulaRecords, DrawIconPicksTheImageOfTheIcon)
{
    const plat::ImageList* list = ChartImageList();
    ASSERT_NE(list, nullptr);
    ASSERT_GT(list->count(), 133);
    const struct {
        int icon, image;
    } cases[] = {{1, 133}, {16, 118}, {17, 118}, {0, 106}};
    for (const auto& c : cases) {
        image.fill(QColor(1, 2, 3).rgb());
        DrawOne({kRecIcon, std::uint8_t(c.icon)});
        EXPECT_TRUE(TileDrawnAt(image, *list, c.image, 15, Y(50))) << c.icon;
    }
}

TEST_F(FormulaRecords, PictureIconPrefersTheFigureKindVariant)
{
    ASSERT_NE(ChartImageList(), nullptr);
    const std::string folder = GetProgramDir() + "recpics_test/";
    plat::removeTree(folder);
    ASSERT_TRUE(plat::makeDirs(folder + "a") && plat::makeDirs(folder + "b"));
    plat::Image red(plat::Bitmap(6, 6)), green(plat::Bitmap(6, 6));
    const_cast<plat::Bitmap&>(red.bitmap()).fill(plat::rgb(200, 0, 0));
    const_cast<plat::Bitmap&>(green.bitmap()).fill(plat::rgb(0, 200, 0));
    ASSERT_TRUE(red.save(folder + "a/up.bmp", plat::ImageFormat::Bmp));
    ASSERT_TRUE(green.save(folder + "a/up-2.bmp", plat::ImageFormat::Bmp));
    ASSERT_TRUE(red.save(folder + "b/up.bmp", plat::ImageFormat::Bmp));
    figure->SetFigureKind(2);
    Rec pic{kRecIcon};
    pic.hasText = true;
    pic.text = "recpics_test\\a\\up.bmp";
    DrawOne(pic);
    // Centred: left = 20 - 3 - 1 + 1 = 17, top at the point.
    EXPECT_EQ(At(19, Y(50) + 2), plat::rgb(0, 200, 0));
    EXPECT_EQ(At(17, Y(50)), plat::rgb(0, 200, 0));
    image.fill(Qt::black);
    pic.text = "recpics_test/b/up.bmp";
    DrawOne(pic);
    EXPECT_EQ(At(19, Y(50) + 2), plat::rgb(200, 0, 0));
    plat::removeTree(folder);
}

TEST_F(FormulaRecords, PictureNamesOutsideTheProgramFolderOpenNothing)
{
    const std::string outside = "/tmp/recpics_outside-" + std::to_string(::getpid()) + ".bmp";
    plat::Image red(plat::Bitmap(6, 6));
    const_cast<plat::Bitmap&>(red.bitmap()).fill(plat::rgb(200, 0, 0));
    ASSERT_TRUE(red.save(outside, plat::ImageFormat::Bmp));
    EXPECT_EQ(ProgramPicturePath(outside), "");
    EXPECT_EQ(ProgramPicturePath("../x.bmp"), "");
    EXPECT_EQ(ProgramPicturePath("a\\..\\..\\x.bmp"), "");
    EXPECT_EQ(ProgramPicturePath("C:\\x.bmp"), "");
    EXPECT_EQ(ProgramPicturePath("pics\\x..y.bmp"), GetProgramDir() + "pics/x..y.bmp");
    ASSERT_NE(ChartImageList(), nullptr);
    Rec pic{kRecIcon};
    pic.hasText = true;
    pic.text = outside;
    DrawOne(pic);
    EXPECT_TRUE(AllBlack());
    EXPECT_EQ(PictureCache::Instance().Find(outside), nullptr);
    plat::removeFile(outside);
}

TEST_F(FormulaRecords, TextSplitsAtBackslashNOnly)
{
    Rec text{kRecText};
    text.hasText = true;
    text.text = "AB\\nCD";
    DrawOne(text);
    ASSERT_EQ(texts.size(), 2u);
    int h = 0;
    {
        plat::FontSelect font(*dc, CGraphics::FontOfKind(kFontScale));
        h = dc->getTextExtent("AB").cy;
    }
    EXPECT_EQ(texts[0].text, "AB");
    EXPECT_EQ(texts[1].text, "CD");
    EXPECT_EQ(texts[0].x, 19);
    EXPECT_EQ(texts[0].y, Y(50) + 1);
    EXPECT_EQ(texts[1].y - texts[0].y, h + 1);
    EXPECT_EQ(texts[0].color, kLine);

    texts.clear();
    text.text = "AB\nCD";
    DrawOne(text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "AB\nCD");
}

TEST_F(FormulaRecords, StickLineWidths)
{
    const struct {
        std::uint8_t width;
        int left, right;
    } cases[] = {{255, 15, 25}, {8, 15, 25}, {0, 20, 20}};
    for (const auto& c : cases) {
        image.fill(Qt::black);
        Rec stick{kRecStick, c.width};
        stick.value = 20;
        DrawOne(stick, {60, 60, 60}, 10.0f);
        EXPECT_EQ(At(c.left, Y(40)), kLine) << int(c.width);
        EXPECT_EQ(At(c.right, Y(40)), kLine) << int(c.width);
        EXPECT_FALSE(AnyLit({0, 0, c.left, kH})) << int(c.width);
        EXPECT_FALSE(AnyLit({c.right + 1, 0, kW, kH})) << int(c.width);
    }
}

TEST_F(FormulaRecords, BuyMarkHasItsLetterLeftWithALineSellMarkOnTheBar)
{
    guard.SetColor("上涨", kRise);
    DrawOne({kRecBuySell, 1, 0, 1});
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "B");
    EXPECT_EQ(texts[0].x, 8 - 4); // 1.5 bar widths left of 20, the text mark centred
    EXPECT_EQ(texts[0].color, kRise);
    EXPECT_NE(At(14, Y(50)), plat::Color(0)); // the connecting line

    image.fill(Qt::black);
    texts.clear();
    DrawOne({kRecBuySell, 1, 0, 2});
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "S");
    EXPECT_EQ(texts[0].x, 20 - 4);
    EXPECT_EQ(texts[0].color, kFall);
    EXPECT_EQ(At(14, Y(50)), plat::Color(0));

    texts.clear();
    DrawOne({kRecBuySell, 0, 0, 1});
    EXPECT_TRUE(texts.empty());
}

TEST_F(FormulaRecords, VerticalLineRunsFromPlotTopToBottom)
{
    DrawOne({kRecVertical}, {70, 70, 70});
    EXPECT_EQ(At(20, 0), kLine);
    EXPECT_EQ(At(20, kH - 1), kLine);
}

TEST_F(FormulaRecords, SlopeZeroRunsToThePreparedEnd)
{
    Rec slope{kRecSlope, 2, 0, 1};
    slope.value = 0.0;
    DrawOne(slope, {50, 50, 50});
    EXPECT_EQ(At(40, Y(50)), kLine); // A to B at bar 2, not mirrored
    EXPECT_FALSE(AnyLit({0, Y(50) - 1, 17, Y(50) + 2}));
}

TEST_F(FormulaRecords, PrevSegmentNeedsAPreviousBar)
{
    SetValues({50, 50, 50});
    Rec seg{kRecPrevSegment};
    seg.elements = {20, 60};
    Hang(values, 0, seg);
    Hang(values, 1, seg);
    painter().DrawTechnique(Request(kTechRecords));
    EXPECT_EQ(At(30, Y(40)), kLine); // from (20, 20) to (40, 60)
    EXPECT_FALSE(AnyLit({0, 0, 19, kH}));
}


TEST_F(FormulaRecords, HighlightedTextTakesTheSystemColourOverItsBackground)
{
    constexpr plat::Color kHighText = plat::rgb(250, 250, 5), kHighBack = plat::rgb(9, 9, 90);
    guard.pd()->SetOptions(1, 0);
    guard.SetColor("加亮背景颜色", kHighBack);
    plat::setSysColor(plat::COLOR_HIGHLIGHTTEXT, kHighText);
    Rec text{kRecText};
    text.hasText = true;
    text.text = "AB";
    DrawOne(text);
    plat::resetSysColors();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].color, kHighText);
    int w = 0, h = 0;
    {
        plat::FontSelect font(*dc, CGraphics::FontOfKind(kFontScale));
        w = dc->getTextExtent("AB").cx;
        h = dc->getTextExtent("AB").cy;
    }
    EXPECT_EQ(At(25 + w - 1, Y(50) + 1 - h / 2), kHighBack);
    EXPECT_EQ(At(25 + w, Y(50) + 1 - h / 2), plat::Color(0));
}

TEST_F(FormulaRecords, FixedTextEndsAtTheRectangleRightEdge)
{
    Rec text{kRecFixedText};
    text.hasText = true;
    text.text = "WIDE";
    text.value = 10;
    text.elements = {195};
    DrawOne(text);
    ASSERT_EQ(texts.size(), 1u);
    int w = 0;
    {
        plat::FontSelect font(*dc, CGraphics::FontOfKind(kFontScale));
        w = dc->getTextExtent("WIDE").cx;
    }
    EXPECT_EQ(texts[0].x, kW - w);
    EXPECT_EQ(texts[0].y, 11);
}

TEST_F(FormulaRecords, BackgroundBandSpansHalfAPitchEachSide)
{
    DrawOne({kRecBackground});
    // Bar 16..24, pitch 20: the band runs from 6 to 34 with lines at both edges.
    EXPECT_EQ(At(10, 50), kLine);
    EXPECT_EQ(At(34, 50), kLine);
    EXPECT_EQ(At(5, 50), plat::Color(0));
    EXPECT_EQ(At(35, 50), plat::Color(0));
    image.fill(Qt::black);
    DrawOne({kRecBackground, 1});
    EXPECT_EQ(At(10, 50), plat::Color(0));
    EXPECT_EQ(At(17, 50), kLine);
}

TEST_F(FormulaRecords, AreaToTheBottomInTheElementColour)
{
    constexpr plat::Color kArea = plat::rgb(90, 160, 30);
    SetValues({50, 50, 50});
    Rec area{kRecArea, 1, 0, 2};
    area.elements = {double(kArea)};
    Hang(values, 0, area);
    Hang(values, 1, area);
    painter().DrawTechnique(Request(kTechRecords));
    EXPECT_EQ(At(30, 75), kArea);
    EXPECT_EQ(At(30, 40), plat::Color(0));
}

TEST_F(FormulaRecords, CandleFromFourValues)
{
    Rec candle{kRecCandle, 2};
    candle.elements = {20, 80, 10};
    DrawOne(candle, {60, 60, 60});
    EXPECT_EQ(At(20, Y(75)), kRiseLine); // the wick above the body
    EXPECT_EQ(At(20, Y(15)), kRiseLine); // and below it
    EXPECT_EQ(At(19, Y(50)), kRiseFill); // the rising body
}


TEST_F(FormulaRecords, BandFillsBetweenTwoLinesOverOneBarStep)
{
    SetValues({50, 50, 50});
    Rec band{kRecBand};
    band.elements = {70, 30, 70, 30};
    Hang(values, 0, band); // element 0 has no bar before it: nothing
    Hang(values, 1, band);
    painter().DrawTechnique(Request(kTechRecords));
    EXPECT_EQ(At(30, Y(65)), kLine);
    EXPECT_EQ(At(22, Y(50)), kLine);
    EXPECT_EQ(At(38, Y(50)), kLine);
    EXPECT_FALSE(AnyLit({0, 0, 19, kH}));
    image.fill(Qt::black);
    band.p1 = 3;
    Hang(values, 1, band);
    painter().DrawTechnique(Request(kTechRecords));
    EXPECT_TRUE(AllBlack());
}


TEST_F(FormulaRecords, SegmentOfTwoBarsOnOneXIsNotExtended)
{
    SetBars(data.Bars(), {20, 20, 60});
    Rec seg{kRecSegment, 1, 0, 3};
    seg.value = 80;
    DrawOne(seg, {20, 30, 30});
    EXPECT_EQ(At(20, 50), kLine);
    EXPECT_FALSE(AnyLit({0, 0, 17, kH}));
    EXPECT_FALSE(AnyLit({23, 0, kW, kH}));
}

} // namespace FormulaRecordsTest_local

// The bar forms of the main-chart styles, the recolouring indicators and the program-trading
// signals, read back from the pixels of an offscreen paint.
#include "chart/painter/KtLinear.h"

#include <gtest/gtest.h>

#include <memory>

#include "chart/objects/DragObjManager.h"
#include "chart/painter/BitmapFiles.h"
#include "chart/painter/KLinePainterTestSupport.h"
#include "common/DataRecordHelpers.h"
#include "common/FolderBuilder.h"
#include "host/CommandIds.h"
#include "tests/common/instruments/InstrumentTestSupport.h"
#include "formula/engine/LineProperty.h"
#include "platform/base/Path.h"
#include "platform/paint/DcSelect.h"

namespace klinebarformstest_local {

using namespace klinetest;

constexpr plat::Color kRiseLine = plat::rgb(255, 0, 0);
constexpr plat::Color kRiseFill = plat::rgb(0, 0, 255);
constexpr plat::Color kDefaultFallFill = plat::rgb(0, 255, 230);
constexpr plat::Color kFallLine = plat::rgb(255, 255, 0);
constexpr plat::Color kWhite = 0xFFFFFF;

class BarForms : public KLineFixture {
protected:
    void SetUp() override
    {
        KLineFixture::SetUp();
        guard.SetColor("上涨线(阳线)", kRiseLine);
        guard.SetColor("上涨填充(阳线)", kRiseFill);
        guard.SetColor("下跌线(阴线)", kFallLine);
    }
    bool Lit(int x, int y) const { return At(x, y) != 0; }
};

TEST_F(BarForms, CandlesAreOutlinedInTheLineColourAndFilledInTheFillColour)
{
    ASSERT_EQ(guard.pd()->FindColorEntry("下跌填充(阴线)")->crColor, kDefaultFallFill);
    // A rising bar at 50 and a falling one at 100, bodies 10 wide from value 40 to 60.
    SetBars({Bar(40, 80, 20, 60), Bar(60, 80, 20, 40)}, {50, 100});
    painter().DrawKLines(Args(10));
    EXPECT_EQ(At(45, 50), kRiseLine);   // left edge of the rising body
    EXPECT_EQ(At(50, Y(60)), kRiseLine); // its top
    EXPECT_EQ(At(48, 50), kRiseFill);    // its inside
    EXPECT_EQ(At(50, Y(70)), kRiseLine); // the upper shadow
    EXPECT_EQ(At(98, 50), kDefaultFallFill);
    EXPECT_EQ(At(95, 50), kFallLine);
}

TEST_F(BarForms, ATowerChartDrawsNothingForItsFirstBar)
{
    style.nFormId = kFormTower;
    SetBars({Bar(40, 80, 20, 60)}, {50});
    painter().DrawKLines(Args(10));
    EXPECT_FALSE(AnyLit({0, 0, kW, kH}));
    // With a second rising bar the block of the second is drawn.
    style.ResetFormState();
    SetBars({Bar(40, 80, 20, 60), Bar(50, 80, 20, 70)}, {50, 100});
    painter().DrawKLines(Args(10));
    EXPECT_FALSE(AnyLit({40, 0, 60, kH}));
    EXPECT_EQ(At(95, 40), kRiseLine);
}

TEST_F(BarForms, VolumeWidthCandlesScaleByTheLargestVolume)
{
    style.nFormId = kCmdLastForm;
    // The falling second bar has half the largest volume: its body spans half the plot width.
    SetBars({Bar(40, 80, 20, 60, 20), Bar(30, 35, 10, 20, 10)}, {50, 150});
    painter().DrawKLines(Args(10));
    EXPECT_EQ(style.dMaxVolume, 20.0);
    EXPECT_EQ(At(110, Y(30)), kFallLine);  // its top, from 100 to 200
    EXPECT_NE(At(95, Y(30)), kFallLine);
    EXPECT_EQ(At(150, Y(33)), kFallLine);  // the upper shadow
}

TEST_F(BarForms, CrossesAndCirclesOfAOnePixelBodyAreAVerticalLine)
{
    style.nFormId = kCmdXO;
    SetBars({Bar(40, 80, 20, 60)}, {50});
    painter().DrawKLines(Args(1));
    EXPECT_EQ(At(50, Y(70)), kRiseLine);
    EXPECT_EQ(At(50, Y(30)), kRiseLine);
    EXPECT_FALSE(Lit(49, 50));
    EXPECT_FALSE(Lit(51, 50));
}

TEST_F(BarForms, ARecolouringIndicatorWithoutValueLeavesTheBarInTheDownColours)
{
    // The K-line figure with a recolouring indicator laid over it in one group.
    CDrawTechKLine overlay(plat::Rect{0, 0, kW, kH}, plat::Rect{});
    overlay.SetParent(&page);
    page.AddSubObject(&overlay);
    CTechAnalysisObj* object = overlay.EnsureTechAnalysisObj();
    object->AddStyle(kTechStyleRecolour);
    formula::CLineProperty* line = object->AddLine();
    ASSERT_TRUE(line->AllocSeries(1));
    line->lineFlags |= 0x200000;
    line->colour = kWhite;
    CDragObjManager group(plat::Rect{}, nullptr, &page);
    group.AddObject(figure->GetObjectId(), false);
    group.AddObject(overlay.GetObjectId(), false);
    const std::vector<CDragObjManager*> groups{&group};
    painter().SetLinkedFigures(nullptr, &groups);

    SetBars({Bar(40, 80, 20, 60)}, {50});
    painter().DrawKLines(Args(10));
    EXPECT_EQ(At(45, 50), kFallLine);  // the down pen in place of the up pen
    EXPECT_EQ(At(48, 50), kRiseFill);  // the brushes stay

    // With a value at the bar the indicator's colour outlines it; the rising fill stays.
    line->series[0] = formula::DoubleValue(1.0);
    image.fill(Qt::black);
    painter().DrawKLines(Args(10));
    EXPECT_EQ(At(45, 50), kWhite);
    EXPECT_EQ(At(48, 50), kRiseFill);
    painter().SetLinkedFigures(nullptr, nullptr);
}

// An indicator of the style laid over the K-line figure in one group, with one line.
class IndicatorMarks : public BarForms {
protected:
    formula::CLineProperty* Overlay(std::uint32_t objectStyle, const char* lineName, double value)
    {
        overlay = std::make_unique<CDrawTechKLine>(plat::Rect{0, 0, kW, kH}, plat::Rect{});
        overlay->SetParent(&page);
        page.AddSubObject(overlay.get());
        CTechAnalysisObj* object = overlay->EnsureTechAnalysisObj();
        object->AddStyle(objectStyle);
        formula::CLineProperty* line = object->AddLine();
        line->AllocSeries(1);
        line->series[0] = formula::DoubleValue(value);
        line->lineFlags |= 0x200000;
        line->name = lineName;
        line->colour = kWhite;
        group = std::make_unique<CDragObjManager>(plat::Rect{}, nullptr, &page);
        group->AddObject(figure->GetObjectId(), false);
        group->AddObject(overlay->GetObjectId(), false);
        groups = {group.get()};
        painter().SetLinkedFigures(nullptr, &groups);
        return line;
    }
    void TearDown() override
    {
        painter().SetLinkedFigures(nullptr, nullptr);
        BarForms::TearDown();
    }
    std::unique_ptr<CDrawTechKLine> overlay;
    std::unique_ptr<CDragObjManager> group;
    std::vector<CDragObjManager*> groups;
};

TEST_F(IndicatorMarks, BuyAndSellSignalsWriteTheirTextsBelowAndAboveTheBar)
{
    std::vector<DrawnText> texts;
    RecordTexts(painter(), texts);
    formula::CLineProperty* line = Overlay(kTechStyleSignals, "ENTERLONG", 1.0);
    SetBars({Bar(40, 80, 20, 60)}, {50});
    painter().DrawKLines(Args(10));
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "买");
    EXPECT_EQ(texts[0].x, 50 - 6);
    EXPECT_EQ(texts[0].y, Y(20) + 17);
    EXPECT_EQ(texts[0].color, kWhite);
    EXPECT_EQ(At(45, 50), kRiseLine);  // the bar keeps its own colours
    texts.clear();
    line->name = "exitLong";
    painter().DrawKLines(Args(10));
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "卖");
    EXPECT_EQ(texts[0].y, Y(80) - 34);
    // No value at the bar: no text.
    texts.clear();
    line->series[0] = formula::DoubleValue(0.0);
    painter().DrawKLines(Args(10));
    EXPECT_TRUE(texts.empty());
}

TEST_F(IndicatorMarks, ATradingSystemMarkerPutsItsIconUnderTheLow)
{
    const plat::ImageList* images = ChartImageList();
    ASSERT_NE(images, nullptr);
    Overlay(kTechStyleTradeMarker, "SYS", 1.0);
    SetBars({Bar(40, 80, 20, 60)}, {50});
    painter().DrawKLines(Args(10));
    EXPECT_TRUE(TileDrawnAt(image, *images, 22, 49, Y(20) + 1));
}

TEST_F(BarForms, AShadedCandleIsFilledByTheGradientInThePenColour)
{
    const plat::Pen pen(plat::PS_SOLID, 1, kRiseLine);
    const plat::Brush brush(kRiseFill);
    const int up = 1, yHigh = 10, yLow = 90;
    const plat::Rect body{40, 30, 60, 70};
    painter().DrawCandle(&up, {50, 10}, &yHigh, &yLow, &body, &pen, &brush, &pen, &brush, kCandleStyleShaded);
    // Moved by (2, 1): lit from the middle, darker at the sides, never the flat fill.
    const plat::Color middle = At(52, 50), side = At(43, 50);
    EXPECT_NE(middle, 0u);
    EXPECT_NE(middle, kRiseFill);
    EXPECT_GT(plat::redOf(middle), plat::redOf(side));
    EXPECT_EQ(At(50, 20), kRiseLine);  // the shadow over it
    // The shaded rectangle of an entry.
    ColorProperty entry;
    entry.crColor = plat::rgb(0, 200, 0);
    painter().DrawShadedRect(120, 20, 160, 60, &entry, 0x8);
    EXPECT_GT(plat::greenOf(At(140, 40)), 0);
    painter().DrawShadedRect(170, 20, 190, 60, nullptr, 0);
    EXPECT_FALSE(AnyLit({170, 20, 190, 60}));
}

TEST_F(BarForms, EventIconsOfTheBarFlags)
{
    const plat::ImageList* images = ChartImageList();
    ASSERT_NE(images, nullptr);
    const int yb = kH - 1, x = 100;
    struct Case {
        const char* name;
        std::int32_t flags;
        std::uint32_t options;
        int index;
        plat::Point at;
    } cases[] = {
        {"mark at the top", 0x1, 0, 56, {x - 8, 1}},
        {"stock pick", 0x100, 0, 22, {x - 4, yb - 17}},
        {"icon 33", 0x1000, 0, 33, {x - 4, yb - 17}},
        {"icon 42", 0x400, 0, 42, {x - 8, yb - 33}},
        {"ex-rights", 0x80, 0, 11, {x - 8, yb - 17}},
        {"ex-rights on the right", 0x80, 0x80000, 97, {x + 3, yb - 16}},
        {"ex-rights on the left", 0x80, 0x40000, 98, {x - 18, yb - 16}},
    };
    for (const Case& c : cases) {
        image.fill(Qt::black);
        guard.pd()->ClearOptions(0xFFFFFFFF, 0);
        guard.pd()->SetOptions(c.options, 0);
        StockDay bar = Bar(40, 80, 20, 60);
        bar.flags = c.flags;
        plat::Rect area{95, 20, 105, 80};
        painter().DrawSignalMarks(x, yb, &area, &bar);
        EXPECT_TRUE(TileDrawnAt(image, *images, c.index, c.at.x, c.at.y)) << c.name;
    }
    // A style without event marks draws none.
    style.dwFlags |= kKLineNoEventMarks;
    image.fill(Qt::black);
    data.Bars() = {Bar(40, 80, 20, 60)};
    data.Bars()[0].flags = 0x1;
    positions = {{50, 0}, {float(kW), 1}};
    painter().DrawKLines(Args(10));
    EXPECT_FALSE(TileDrawnAt(image, *images, 56, 42, 1));
}

class Signals : public BarForms {
protected:
    void SetUp() override
    {
        BarForms::SetUp();
        ASSERT_EQ(EnsureSignalBitmaps(), 4);
    }
    // A bar of the flags whose mark record carries the trade's sequence number.
    StockDay SignalBar(std::int32_t flags, std::int32_t sequence)
    {
        auto head = std::make_unique<DataListNode>();
        head->next = std::make_unique<DataListNode>();
        head->next->value = sequence;
        StockDay bar = Bar(40, 80, 20, 60);
        bar.flags = flags;
        bar.marks = head.get();
        nodes.push_back(std::move(head));
        return bar;
    }
    bool AnyOf(plat::Rect rc, plat::Color c) const
    {
        return AnyPixel(image, rc, [c](plat::Color p) { return p == c; });
    }
    instrtest::Sandbox box;
    std::vector<std::unique_ptr<DataListNode>> nodes;
};

TEST_F(Signals, TheProgramWritesItsOwnSignalBitmapsOnce)
{
    const std::string folder = GetUserDataPath(kFolderExchange) + kSignalBitmapFolder;
    for (const char* name : {kSignalOpenLong, kSignalOpenShort, kSignalCloseLong, kSignalCloseShort})
        EXPECT_TRUE(plat::fileExists(folder + name)) << name;
    EXPECT_EQ(EnsureSignalBitmaps(), 0);
}

TEST_F(Signals, OpenLongAndOpenShortDrawBothBitmapsFourPixelsApartAndChainToThePreviousSignal)
{
    plat::PenSelect pen(*dc, plat::Pen(plat::PS_SOLID, 1, kWhite));
    painter().ResetSignalChain();
    // The previous trade closed long at x 40: its bitmap above the bar, the chain at y 18.
    const StockDay previous = SignalBar(0x10000, 1);
    plat::Rect area{35, 30, 45, 60};
    painter().DrawSignalMarks(40, kH - 1, &area, &previous);
    EXPECT_EQ(area.top, 26);

    const StockDay both = SignalBar(0x4000 | 0x8000, 2);
    area = {115, 30, 125, 60};
    painter().DrawSignalMarks(120, kH - 1, &area, &both);
    EXPECT_EQ(area.bottom, 68);
    // The open-long bitmap (red) from row 65, the open-short one (green) 4 rows lower.
    EXPECT_TRUE(AnyOf({115, 65, 126, 69}, plat::rgb(255, 60, 60)));
    EXPECT_TRUE(AnyOf({115, 76, 126, 80}, plat::rgb(0, 230, 0)));
    EXPECT_FALSE(AnyOf({115, 76, 126, 80}, plat::rgb(255, 60, 60)));
    // The line from the previous signal (40, 18) to the open-long end (120, 68).
    EXPECT_TRUE(AnyOf({78, 40, 83, 46}, kWhite));

    // A later trade chains to where this one ended.
    const StockDay later = SignalBar(0x20000, 3);
    area = {175, 30, 185, 60};
    painter().DrawSignalMarks(180, kH - 1, &area, &later);
    EXPECT_TRUE(AnyOf({148, 33, 153, 40}, kWhite));
}

TEST_F(Signals, AMissingBitmapDrawsNothingAndAnswersThePoint)
{
    const plat::Point p = DrawBitmapFile(*dc, 30, 40, box.dir() + "无.bmp", 0, kBitmapBelow);
    EXPECT_EQ(p, (plat::Point{30, 40}));
    EXPECT_FALSE(DrawBitmapFileEx(*dc, 30, 40, box.dir() + "无.bmp", 0, 0));
    EXPECT_FALSE(AnyLit({0, 0, kW, kH}));
    const std::string path = GetUserDataPath(kFolderExchange) + kSignalBitmapFolder + kSignalOpenLong;
    const plat::Point below = DrawBitmapFile(*dc, 30, 40, path, 0, kBitmapBelow);
    EXPECT_EQ(below, (plat::Point{25, 52}));
    const plat::Point above = DrawBitmapFile(*dc, 100, 40, path, 0, kBitmapAbove);
    EXPECT_EQ(above, (plat::Point{95, 18}));
}

} // namespace klinebarformstest_local

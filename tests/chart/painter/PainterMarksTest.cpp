// The painter's point marks, indicator titles and coloured title items.
#include "chart/painter/KtLinear.h"

#include <QImage>
#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>

#include "chart/PainterTestSupport.h"
#include "chart/figures/IndicatorTitle.h"
#include "chart/objects/DragObjManager.h"
#include "formula/engine/ExpValue.h"
#include "formula/engine/Expression.h"
#include "formula/engine/LineProperty.h"
#include "formula/engine/NumericValue.h"
#include "platform/paint/Brush.h"
#include "platform/paint/DcSelect.h"
#include "platform/paint/Pen.h"

namespace paintermarkstest_local {

using namespace paintertest;

constexpr plat::Color kWhite = 0xFFFFFF;
constexpr plat::Color kLineRed = plat::rgb(255, 0, 0);
constexpr plat::Color kHighlight = plat::rgb(0, 255, 0);

class Marks : public ::testing::Test {
protected:
    void SetUp() override
    {
        guard.UseTestColors();
        guard.SetColor("日线周期高亮", kHighlight);
        // A figure over (0, 0, 300, 120): plot (40, 20, 280, 110), title strip to x 261.
        figure = std::make_unique<TestFigure>(plat::Rect{0, 0, 300, 120}, false);
        figure->SetParent(&page);
        LayOut(*figure, 0x000F0000, {40, 20, 20, 10}, 300, 120);
        painter().SetMargins(40, 20, 20, 10);
        painter().SetDrawRect({0, 0, 300, 120});
        RecordTexts(painter(), texts);
        painter().BeginDraw(&dc);
    }
    void TearDown() override { painter().EndDraw(); }
    CKtLinear& painter() { return *figure->GetLinear(); }
    // Every lit pixel of the image.
    std::vector<plat::Point> Lit() const
    {
        std::vector<plat::Point> out;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (PixelAt(image, x, y) != 0)
                    out.push_back({x, y});
        return out;
    }
    int TitleWidth(const std::string& text)
    {
        plat::FontSelect font(dc, CGraphics::FontOfKind(kFontTitle));
        return dc.getTextExtent(text).cx;
    }

    SettingsGuard guard;
    TimePage page;
    std::unique_ptr<TestFigure> figure;
    QImage image = BlackImage(300, 200);
    plat::Dc dc{image};
    std::vector<DrawnText> texts;
};

TEST_F(Marks, SmallCircleKeepsItsRadiusAndCombinedKindsDrawNothing)
{
    plat::PenSelect pen(dc, plat::Pen(plat::PS_SOLID, 1, kWhite));
    painter().DrawMark(100, 60, kMarkCross | kMarkDiagonalCross, 5, {});
    EXPECT_TRUE(Lit().empty());
    painter().DrawMark(100, 60, kMarkSmallCircle, 10, {});
    const std::vector<plat::Point> lit = Lit();
    ASSERT_FALSE(lit.empty());
    for (const plat::Point& p : lit) {
        EXPECT_LE(std::abs(p.x - 100), 2) << p.x << "," << p.y;
        EXPECT_LE(std::abs(p.y - 60), 2) << p.x << "," << p.y;
    }
}

TEST_F(Marks, StarCoordinatesTruncateTheWholeExpression)
{
    plat::PenSelect pen(dc, plat::Pen(plat::PS_SOLID, 1, kWhite));
    painter().DrawMark(100, 100, kMarkStar, 5, {});
    int topRow = 1000, bottomRow = -1;
    for (const plat::Point& p : Lit()) {
        topRow = std::min(topRow, p.y);
        bottomRow = std::max(bottomRow, p.y);
    }
    // y - sqrt(3) * 5 / 2 = 95.67 truncates to 95; y + 4.33 to 104.
    EXPECT_EQ(topRow, 95);
    EXPECT_LE(bottomRow, 104);
    EXPECT_NE(PixelAt(image, 98, 95), 0u);
}

TEST_F(Marks, InvertedSquareFlipsItsPixelsAndASecondDrawRestoresThem)
{
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 120; ++x)
            image.setPixel(x, y, qRgb(x * 2, y * 2, 77));
    const QImage before = image.copy();
    painter().DrawMark(50, 50, kMarkInvertedSquare, 5, {});
    for (int y = 44; y < 56; ++y)
        for (int x = 44; x < 56; ++x) {
            const bool inside = x >= 48 && x < 53 && y >= 48 && y < 53;
            const plat::Color was = plat::fromPixel(before.pixel(x, y));
            EXPECT_EQ(PixelAt(image, x, y), inside ? (was ^ 0xFFFFFFu) : was) << x << "," << y;
        }
    painter().DrawMark(50, 50, kMarkInvertedSquare, 5, {});
    EXPECT_EQ(image, before);
}

TEST_F(Marks, IconMarkDrawsImage56AtThePlotTop)
{
    const plat::ImageList* images = ChartImageList();
    ASSERT_NE(images, nullptr);
    ASSERT_GE(images->count(), 134);
    painter().DrawMark(100, 80, kMarkIcon, 10, {});
    EXPECT_TRUE(TileDrawnAt(image, *images, 56, 88, 20));
}

TEST_F(Marks, FilledAndTextMarks)
{
    plat::PenSelect pen(dc, plat::Pen(plat::PS_SOLID, 1, kWhite));
    plat::BrushSelect brush(dc, plat::Brush(kLineRed));
    painter().DrawMark(60, 60, kMarkFilledSquare, 4, {});
    EXPECT_EQ(PixelAt(image, 60, 60), kLineRed);
    EXPECT_EQ(PixelAt(image, 56, 56), kWhite);
    painter().DrawMark(150, 60, kMarkFilledTriangleDown, 6, {});
    EXPECT_EQ(PixelAt(image, 150, 58), kLineRed);  // inside, above the apex at y + 3
    EXPECT_EQ(PixelAt(image, 150, 66), 0u);
    painter().DrawMark(200, 60, kMarkText, 6, "注");
    ASSERT_EQ(TextsOf(texts), (std::vector<std::string>{"注"}));
    EXPECT_EQ(texts[0].x, 197);
}

// --- indicator titles ---

class TitleFormula : public formula::CExpression {
public:
    TitleFormula()
    {
        SetKind(1);
        SetName("MA");
        Compile("1;");
        AddParam("N", new formula::CNumericValue(5));
    }
};

class ShownFormula : public formula::CExpValue {
public:
    explicit ShownFormula(formula::CExpression* f) { SetFormula(f); }
    ~ShownFormula() override { SetFormula(nullptr); }
};

class Titles : public Marks {
protected:
    void SetUp() override
    {
        Marks::SetUp();
        ASSERT_NE(ChartImageList(), nullptr);  // the shared table with the formula map
        GetPublicData()->GetVarMap1()->SetAt(FormulaTypedName(&ma), &maValue);
        title.strName = "MA";
        title.strTitle = "(5)";
        title.wFlags = 1;
        AddLine("MAN", {1.5, 2.25, 3.0});
        AddLine("MA", {4.0, 4.0, 4.0});
        AddLine("DEFAULTDRAWLINE1", {6.0, 6.0, 6.0});
        AddLine("VAL", {7.0, 2147483647.0, 7.0});
    }
    void TearDown() override
    {
        GetPublicData()->GetVarMap1()->RemoveKey(FormulaTypedName(&ma));
        Marks::TearDown();
    }
    void AddLine(const char* name, std::vector<double> values)
    {
        owned.push_back(std::make_unique<formula::CLineProperty>());
        formula::CLineProperty* line = owned.back().get();
        line->name = name;
        line->lineFlags = 0x200000;
        line->colour = kLineRed;
        ASSERT_TRUE(line->AllocSeries(int(values.size())));
        for (std::size_t i = 0; i < values.size(); ++i)
            line->series[i].value = values[i];
        lines.push_back(line);
    }

    TitleFormula ma;
    ShownFormula maValue{&ma};
    IndicatorTitle title;
    std::vector<std::unique_ptr<formula::CLineProperty>> owned;
    std::vector<formula::CLineProperty*> lines;
};

TEST_F(Titles, LinesShowTheirParameterLabelsAndValues)
{
    const int end = painter().DrawIndicator(figure.get(), &title, &lines, 1, 0, 2, 0, 0, 0, 0);
    EXPECT_EQ(TextsOf(texts), (std::vector<std::string>{"MA", "(5)", "MA5:", "2.25", "VAL:"}));
    EXPECT_EQ(texts[0].x, 42);
    EXPECT_EQ(texts[2].color, kLineRed);
    EXPECT_EQ(texts[1].color, kWhite);  // the inverse of the black background
    EXPECT_GT(end, texts.back().x);
    // The title follows a shown mark only; none is shown here.
    EXPECT_FALSE(painter().TestState(kGfxMarkRect));
}

TEST_F(Titles, ABarWithoutAValueShowsTheLabelAlone)
{
    // A finance or real-time function without host data gives -2147483648: never drawn as a number.
    const struct {
        double value;
        const char* shown;
    } cases[] = {
        {2147483647.0, nullptr},
        {-2147483648.0, nullptr},
        {std::numeric_limits<double>::quiet_NaN(), nullptr},
        {std::numeric_limits<double>::infinity(), nullptr},
        {-3.5, "-3.50"},
        {-2147483647.0, "-21.47亿"},  // the number next to the marker is a value
        {0.0, "0.00"},
    };
    // The line alone, so that even the widest number has room in the strip.
    std::vector<formula::CLineProperty*> value{lines[3]};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        texts.clear();
        value[0]->series[1].value = c.value;
        painter().DrawIndicator(figure.get(), &title, &value, 1, 0, 2, 0, 0, 0, 0);
        std::vector<std::string> expected{"MA", "(5)", "VAL:"};
        if (c.shown)
            expected.push_back(c.shown);
        EXPECT_EQ(TextsOf(texts), expected);
    }
}

TEST_F(Titles, NoCursorStopsAfterTheParameterText)
{
    painter().DrawIndicator(figure.get(), &title, &lines, -1, 0, 2, 0, 0, 0, 0);
    EXPECT_EQ(TextsOf(texts), (std::vector<std::string>{"MA", "(5)"}));
}

TEST_F(Titles, AWrongPeriodShowsIconNameAndMessageAndEndsAfterTheName)
{
    const plat::ImageList* images = ChartImageList();
    ASSERT_NE(images, nullptr);
    // A previous figure in the link group whose title ended at 100.
    TestFigure previous(plat::Rect{0, 0, 300, 120}, false);
    previous.SetParent(&page);
    previous.SetTechniqueResult(100);
    page.AddSubObject(&previous);
    page.AddSubObject(figure.get());
    CDragObjManager group(plat::Rect{}, nullptr, &page);
    group.AddObject(previous.GetObjectId(), false);
    group.AddObject(figure->GetObjectId(), false);
    const std::vector<CDragObjManager*> groups{&group};
    painter().SetLinkedFigures(nullptr, &groups);
    title.wFlags |= kTitleWrongPeriod;
    const int end = painter().DrawIndicator(figure.get(), &title, &lines, 1, 0, 2, 0, 0, 0, 0);
    ASSERT_EQ(TextsOf(texts), (std::vector<std::string>{"MA", "\"MA\" 指标不能用于当前周期！"}));
    EXPECT_TRUE(TileDrawnAt(image, *images, 12, 102, 0));
    EXPECT_EQ(texts[0].x, 118);
    EXPECT_EQ(end, 118 + TitleWidth("MA"));
    painter().SetLinkedFigures(nullptr, nullptr);
}

TEST_F(Titles, KLineTitlesShowThePeriodPartInItsHighlight)
{
    title.strName = "KLINE";
    title.strTitle = "日线 <周期>";
    painter().DrawIndicator(figure.get(), &title, nullptr, 0, 0, 2, 0, 0, 0, 0);
    ASSERT_EQ(TextsOf(texts), (std::vector<std::string>{"KLINE", "日线", "<周期>"}));
    EXPECT_EQ(texts[2].color, kHighlight);
    EXPECT_EQ(texts[2].x, texts[1].x + TitleWidth("日线"));
    EXPECT_TRUE(AnyPixel(image, {texts[2].x, 0, texts[2].x + TitleWidth("<周期>"), 20}, MostlyGreen));
    // A "<" at the start is not split.
    texts.clear();
    title.strTitle = "<周期>";
    painter().DrawIndicator(figure.get(), &title, nullptr, 0, 0, 2, 0, 0, 0, 0);
    EXPECT_EQ(TextsOf(texts), (std::vector<std::string>{"KLINE", "<周期>"}));
    EXPECT_EQ(texts[1].color, kWhite);
}

TEST_F(Titles, AnEmptyTitleWithoutLinesDrawsNothing)
{
    IndicatorTitle empty;
    EXPECT_EQ(painter().DrawIndicator(figure.get(), &empty, nullptr, 0, 0, 0, 0, 0, 0, 0), 0);
    EXPECT_TRUE(texts.empty());
}

TEST_F(Titles, TitleItemsDrawLabelsValuesAndArrowsWhileTheyFit)
{
    CToptextType volume{"量", 0.0, kLineRed, 0, 0};
    CToptextType change{"涨", -1.5, kHighlight, 2, kToptextArrow};
    CToptextType wide{std::string(80, 'W'), 1.0, kWhite, 0, 0};
    const CToptextType* items[] = {&volume, &change, &wide};
    const int end = DrawTitleItems(&painter(), items);
    ASSERT_EQ(TextsOf(texts), (std::vector<std::string>{"量", "涨", "↓", "-1.50"}));
    EXPECT_EQ(texts[0].color, kLineRed);
    EXPECT_EQ(texts[3].color, kHighlight);
    EXPECT_LT(texts[2].x, texts[3].x);
    EXPECT_EQ(end, texts[3].x + TitleWidth("-1.50") + 4);
    // The array form draws a triangle before the value instead of the arrow text.
    texts.clear();
    CToptextType rise{"涨", 2.0, kHighlight, 2, kToptextArrow};
    const CToptextType* riseItems[] = {&rise};
    EXPECT_GT(painter().DrawTitleTexts(riseItems), 0);
    EXPECT_EQ(TextsOf(texts), (std::vector<std::string>{"涨", "2.00"}));
}

} // namespace paintermarkstest_local

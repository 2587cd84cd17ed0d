// The percent, wave-band and golden-section lines: their levels and labels, the colour cycle,
// the ratio handles and the record extras.
#include "chart/drawing/DrawLGoldenLine.h"
#include "chart/drawing/DrawLPercentLine.h"
#include "chart/drawing/DrawLWaveBandLine.h"

#include <QImage>

#include "chart/figures/DrawToolsTestSupport.h"
#include "common/FolderBuilder.h"
#include "common/settings/PublicData.h"
#include "platform/base/Archive.h"
#include "platform/base/Profile.h"
#include "platform/paint/Dc.h"
#include "platform/ui/Messages.h"
#include "tests/platform/base/DecimalCommaLocale.h"

namespace drawlratiotest_local {

using namespace drawtooltest;

const std::vector<std::uint32_t> kDays = {20240102, 20240103, 20240104, 20240105, 20240108,
                                          20240109, 20240110, 20240111, 20240112, 20240115};

// Values 0..200 over y 200..0; with the divisor 10, a value of 100 reads 10.00.
class RatioTest : public DrawToolTest {
protected:
    void SetUp() override
    {
        DrawToolTest::SetUp();
        figure.SetView(&view);
        figure.SetValueUnit(10, 2, false);
        // The price axis takes the divisor and decimals as a paint of the figure gives them.
        figure.GetLinear()->SetValueRange(0, 200, 0, -1, 10, 2, 0);
    }
    template <class T>
    std::unique_ptr<T> Make(int firstValue, int secondValue, int firstBar = 1, int secondBar = 5)
    {
        auto tool = std::make_unique<T>(plat::Rect{LinearToolFigure::BarX(firstBar), 200 - firstValue,
                                                   LinearToolFigure::BarX(secondBar), 200 - secondValue},
                                        &figure);
        tool->SetView(&view);
        return tool;
    }
    // The levels (line 3 onward) in values, and the label of each.
    std::vector<std::pair<double, std::string>> Levels(CDrawLRatioLevels& tool)
    {
        std::vector<std::pair<double, std::string>> out;
        for (int i = 3; i <= tool.GetHandleCount(); ++i) {
            CMathBreakLine line;
            if (!tool.GetMathLine(&line, i))
                continue;
            out.push_back({tool.m_dLastLevel, tool.LabelText(i - 3)});
        }
        return out;
    }
    ToolView view;
    LinearToolFigure figure{kDays};
};

TEST_F(RatioTest, APercentToolFromTenToTwentyHasNineLevelsLabelledWithRatioAndPrice)
{
    auto tool = Make<CDrawLPercentLine>(100, 200);
    const auto levels = Levels(*tool);
    const double expected[] = {112.5, 125, 133, 137.5, 150, 162.5, 166.7, 175, 187.5};
    ASSERT_EQ(levels.size(), 9u);
    for (std::size_t i = 0; i < 9; ++i)
        EXPECT_NEAR(levels[i].first, expected[i], 1e-9) << i;
    EXPECT_EQ(levels[0].second, "12.50% \\ 11.25");
    CMathBreakLine line;
    ASSERT_TRUE(tool->GetMathLine(&line, 3));
    EXPECT_EQ(line.GetSegment().left, LinearToolFigure::BarX(1)) << "from the first anchor's time";
    EXPECT_EQ(line.GetSegment().right, 400) << "to the right edge";
    ASSERT_TRUE(tool->GetMathLine(&line, 1));
    EXPECT_EQ(line.GetSegment().top, 100) << "the 0 level at the first anchor";
}

TEST_F(RatioTest, TheLabelSitsFiveBeforeTheRightEdgeFifteenAboveAndNotUnderStyle0x200000)
{
    auto tool = Make<CDrawLPercentLine>(100, 200);
    tool->m_pen.color = 0x0000FF;
    QImage image(400, 200, QImage::Format_RGB32);
    auto paint = [&] {
        image.fill(Qt::black);
        plat::Dc dc(image);
        const plat::Rect clip{0, 0, 400, 200};
        tool->Draw(&dc, &clip);
    };
    auto ink = [&](int x0, int x1, int y0, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += (image.pixel(x, y) & 0xFFFFFF) != 0;
        return n;
    };
    paint();
    // The 0.125 level lies at y 87 (value 112.5); its label in the rows above (below the 0.25
    // level at y 75), up to x 395.
    EXPECT_GT(ink(300, 395, 76, 86), 0);
    EXPECT_EQ(ink(396, 400, 76, 86), 0) << "5 pixels kept free before the edge";
    view.SetViewStyle(0x200000);
    paint();
    EXPECT_EQ(ink(300, 395, 76, 86), 0) << "no labels";
}

TEST_F(RatioTest, GoldenLabelsReadTheRatioAndABelowAnchorStillReadsFiftyPercent)
{
    auto golden = Make<CDrawLGoldenLine>(100, 200);
    bool found = false;
    for (const auto& [level, label] : Levels(*golden))
        if (label == "0.618 \\ 16.18")
            found = true;
    EXPECT_TRUE(found);
    auto down = Make<CDrawLPercentLine>(150, 50);
    bool half = false;
    for (const auto& [level, label] : Levels(*down))
        if (label == "50.00% \\ 10.00")
            half = true;
    EXPECT_TRUE(half) << "levels run down from the first anchor";
}

TEST_F(RatioTest, TheFourthGoldenToolIsGreenAndTheFifthKeepsItsColour)
{
    struct Case {
        int counter;
        std::uint32_t color;
    } cases[] = {{0, 0x000000FF}, {1, 0x0000FFFF}, {2, 0x00FF0000}, {3, 0x0000FF00}, {4, 0x000000FF}};
    for (const Case& c : cases) {
        auto tool = Make<CDrawLGoldenLine>(100, 200);
        tool->m_pen.color = 0x000000FF;
        tool->m_nSequence = c.counter;
        tool->OnCreated();
        EXPECT_EQ(tool->m_pen.color, c.color) << c.counter;
    }
}

TEST_F(RatioTest, DraggingTheHalfHandleToAQuarterSetsAQuarterAndTheReleaseSavesIt)
{
    auto tool = Make<CDrawLPercentLine>(100, 200);  // y 100 to 0
    plat::Point handle;
    tool->GetHandlePoint(&handle, 4 + 4);  // entry 4 is 0.5
    EXPECT_EQ(handle.y, 50);
    view.Tools().SetLastMouseMessage(plat::WM_MOUSEMOVE);
    EXPECT_FALSE(tool->MoveHandle(8, handle.x, 100, &view)) << "not onto an anchor row";
    tool->MoveHandle(8, handle.x, 75, &view);
    EXPECT_DOUBLE_EQ(tool->m_ratios[4], 0.25);
    EXPECT_EQ(figure.writes, 0);
    view.Tools().SetLastMouseMessage(plat::WM_LBUTTONUP);
    EXPECT_TRUE(tool->MoveHandle(8, handle.x, 75, &view));
    EXPECT_EQ(figure.writes, 1) << "the new ratio reaches the drawing file at the release";
}

TEST_F(RatioTest, EveryRatioToolReadsBackEqualAndACopyKeepsItsLevels)
{
    auto tool = Make<CDrawLWaveBandLine>(100, 200);
    tool->m_ratios[5] = 0.9;
    tool->m_states[5] = 0;
    plat::Archive out;
    tool->Serialize(out);
    EXPECT_EQ(out.data().size(), 225u + 144u);
    auto loaded = Make<CDrawLWaveBandLine>(0, 0);
    plat::Archive in(out.data().data(), out.data().size());
    loaded->Serialize(in);
    for (int k = 0; k < 12; ++k) {
        EXPECT_EQ(loaded->m_ratios[k], tool->m_ratios[k]) << k;
        EXPECT_EQ(loaded->m_states[k], tool->m_states[k]) << k;
    }
    auto copy = tool->CloneState(std::make_unique<CDrawLWaveBandLine>(plat::Rect{}, &figure));
    ASSERT_NE(copy, nullptr);
    auto* band = static_cast<CDrawLWaveBandLine*>(copy.get());
    EXPECT_EQ(Levels(*band), Levels(*tool));

    // A record cut inside the extras leaves the ratios as they were.
    auto cut = Make<CDrawLWaveBandLine>(0, 0);
    plat::Archive shortIn(out.data().data(), out.data().size() - 10);
    cut->Serialize(shortIn);
    EXPECT_EQ(cut->m_ratios[5], 0.0);
}

TEST_F(RatioTest, APercentListOfTenShowsTheFirstNineAndTheSheetTakesRatiosAndStates)
{
    const std::string main = CPublicData::MainProfilePath();
    ASSERT_TRUE(MakeFileDirectories(main));
    plat::profile::writeString("PercentLine", "Percent", "0.1;0.2;0.3;0.4;0.5;0.6;0.7;0.8;0.9;0.95;", main);
    auto tool = Make<CDrawLPercentLine>(100, 200);
    EXPECT_EQ(tool->CountRatios(), 10);
    EXPECT_EQ(tool->m_states[8], 1);
    EXPECT_EQ(tool->m_states[9], -1);
    tool->ApplyProperty(0, 0);
    EXPECT_EQ(view.sheetKinds, (std::vector<int>{32, 1, 2, 3, 4, 128, 144}));
    EXPECT_EQ(view.sheetSection, "PercentLine");
}

TEST_F(RatioTest, LabelsAreWrittenWithAPointUnderADecimalCommaLocale)
{
    numbertest::ScopedDecimalComma comma;
    if (!comma.ok())
        GTEST_SKIP() << "no decimal-comma locale";
    auto tool = Make<CDrawLGoldenLine>(100, 200);
    CMathBreakLine line;
    ASSERT_TRUE(tool->GetMathLine(&line, 3 + 3));
    EXPECT_EQ(tool->LabelText(3), "0.618 \\ 16.18");
}

} // namespace drawlratiotest_local

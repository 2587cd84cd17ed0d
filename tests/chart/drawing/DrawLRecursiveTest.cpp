// The regression tools: the fit of the closes, the band's deviations, the anchors' order and
// collapse, the channel's extended band, the plain line without bars, moves and records.
#include "chart/drawing/DrawLRecursiveChunnel.h"
#include "chart/drawing/DrawLRecursiveLine.h"
#include "chart/drawing/DrawLRecursiveStrip.h"

#include "chart/figures/DrawToolsTestSupport.h"
#include "platform/base/Archive.h"
#include "platform/ui/Messages.h"

namespace drawlrecursivetest_local {

using namespace drawtooltest;

const std::vector<std::uint32_t> kDays = {20240102, 20240103, 20240104, 20240105, 20240108,
                                          20240109, 20240110, 20240111, 20240112, 20240115};

class RegressionTest : public DrawToolTest {
protected:
    void SetUp() override
    {
        DrawToolTest::SetUp();
        figure.SetView(&view);
        // Bars 2 to 5: closes 100 to 130, highs 105, 112, 121, 130 and lows 98, 109, 115, 129.
        const int close[] = {100, 110, 120, 130}, high[] = {105, 112, 121, 130}, low[] = {98, 109, 115, 129};
        for (int i = 0; i < 4; ++i) {
            StockDay& bar = figure.data.Bars()[std::size_t(2 + i)];
            bar.close = close[i];
            bar.high = high[i];
            bar.low = low[i];
            bar.open = close[i];
        }
    }
    template <class T>
    std::unique_ptr<T> Place(const plat::Rect& r, CKtMinuteFigure* owner = nullptr)
    {
        auto tool = std::make_unique<T>(r, owner ? owner : &figure);
        tool->SetView(&view);
        tool->OnPlaced();
        return tool;
    }
    static plat::Rect Line(CDrawLine& tool, int i)
    {
        CMathBreakLine line;
        if (!tool.GetMathLine(&line, i))
            return {};
        return line.GetSegment();
    }
    ToolView view;
    LinearToolFigure figure{kDays};
};

TEST_F(RegressionTest, TheClosesOfFourBarsGiveSlopeTenAndTheBandDeviationsFiveAndFive)
{
    auto line = Place<CDrawLRecursiveLine>({30, 150, 60, 20});
    EXPECT_DOUBLE_EQ(line->m_segment.first.y, 100.0);
    EXPECT_DOUBLE_EQ(line->m_segment.second.y, 130.0);
    EXPECT_DOUBLE_EQ(line->m_regression.second.y, 130.0);
    EXPECT_EQ(Line(*line, 0), (plat::Rect{30, 100, 60, 70}));

    auto band = Place<CDrawLRecursiveStrip>({30, 150, 60, 20});
    EXPECT_DOUBLE_EQ(band->m_dUpper, 5.0);
    EXPECT_DOUBLE_EQ(band->m_dLower, 5.0);
    EXPECT_DOUBLE_EQ(band->m_upper.first.y, 105.0);
    EXPECT_DOUBLE_EQ(band->m_upper.second.y, 135.0);
    EXPECT_DOUBLE_EQ(band->m_lower.first.y, 95.0);
    EXPECT_DOUBLE_EQ(band->m_lower.second.y, 125.0);
    EXPECT_DOUBLE_EQ(band->m_regression.first.y, 100.0);
    // The anchors span the band from its upper left to its lower right.
    EXPECT_DOUBLE_EQ(band->m_segment.first.y, 105.0);
    EXPECT_DOUBLE_EQ(band->m_segment.second.y, 125.0);
    EXPECT_EQ(Line(*band, 2), (plat::Rect{30, 95, 60, 65})) << "the band stops at the anchors";
}

TEST_F(RegressionTest, OneBarCollapsesAndRightToLeftAnchorsAreSwapped)
{
    auto one = Place<CDrawLRecursiveLine>({40, 150, 40, 20});
    EXPECT_EQ(one->m_segment.second.x, one->m_segment.first.x);
    EXPECT_DOUBLE_EQ(one->m_segment.first.y, 50.0) << "nothing computed";

    auto back = Place<CDrawLRecursiveLine>({60, 150, 30, 20});
    EXPECT_EQ(back->m_segment.first.x, double(kDays[2]));
    EXPECT_EQ(back->m_segment.second.x, double(kDays[5]));
    EXPECT_DOUBLE_EQ(back->m_segment.first.y, 100.0);
}

TEST_F(RegressionTest, TheChannelsBandReachesTheRightEdgeWhileItsRegressionStopsAtTheAnchor)
{
    auto channel = Place<CDrawLRecursiveChunnel>({30, 150, 60, 20});
    EXPECT_TRUE(channel->HasStyle(CDrawLine::kStyleRightOpen));
    EXPECT_EQ(Line(*channel, 1).right, 60);
    // Rising one pixel per pixel from (30, 95) and (30, 105), they leave through the top.
    EXPECT_EQ(Line(*channel, 2), (plat::Rect{30, 95, 125, 0}));
    EXPECT_EQ(Line(*channel, 3), (plat::Rect{30, 105, 135, 0}));
    EXPECT_EQ(channel->GetHandleCount(), 3);
    plat::Point end;
    channel->GetHandlePoint(&end, 2);
    EXPECT_EQ(end, (plat::Point{60, 70})) << "the handles sit on the regression line";
}

TEST_F(RegressionTest, WithoutBarsTheLineStaysBetweenTheUsersPoints)
{
    ToolFigure intraday(plat::Rect{0, 0, 400, 200}, "分时");
    auto line = Place<CDrawLRecursiveLine>({30, 150, 60, 20}, &intraday);
    EXPECT_EQ(Line(*line, 0), (plat::Rect{30, 150, 60, 20}));
}

TEST_F(RegressionTest, EveryMoveComputesAgainAndWritesTheFileAndRecordsReadBack)
{
    auto line = Place<CDrawLRecursiveLine>({30, 150, 60, 20});
    const int before = figure.writes;
    view.Move();
    ASSERT_TRUE(line->MoveHandle(2, 50, 20, &view));
    EXPECT_EQ(line->m_segment.second.x, double(kDays[4]));
    EXPECT_DOUBLE_EQ(line->m_segment.second.y, 120.0) << "refitted over bars 2 to 4";
    EXPECT_GT(figure.writes, before);
    view.Tools().SetLastMouseMessage(plat::WM_LBUTTONUP);
    EXPECT_TRUE(line->MoveHandle(2, 90, 20, &view));
    EXPECT_EQ(line->m_segment.second.x, double(kDays[4])) << "a release changes nothing";

    struct Case {
        std::unique_ptr<CDrawLine> tool;
        std::size_t size;
    };
    Case cases[] = {{Place<CDrawLRecursiveLine>({30, 150, 60, 20}), 225u + 32u},
                    {Place<CDrawLRecursiveStrip>({30, 150, 60, 20}), 225u + 112u},
                    {Place<CDrawLRecursiveChunnel>({30, 150, 60, 20}), 225u + 112u}};
    for (Case& c : cases) {
        plat::Archive out;
        c.tool->Serialize(out);
        EXPECT_EQ(out.data().size(), c.size) << c.tool->GetRuntimeClass();
    }
    auto* band = static_cast<CDrawLRecursiveStrip*>(cases[1].tool.get());
    plat::Archive out;
    band->Serialize(out);
    auto loaded = std::make_unique<CDrawLRecursiveStrip>(plat::Rect{0, 0, 10, 10}, &figure);
    plat::Archive in(out.data().data(), out.data().size());
    loaded->Serialize(in);
    EXPECT_DOUBLE_EQ(loaded->m_dUpper, 5.0);
    EXPECT_DOUBLE_EQ(loaded->m_lower.second.y, 125.0);
    EXPECT_DOUBLE_EQ(loaded->m_regression.second.y, 130.0);

    view.sheetKinds.clear();
    cases[2].tool->ApplyProperty(0, 0);
    EXPECT_EQ(view.sheetSection, "HGChannel");
    EXPECT_EQ(view.sheetKinds, (std::vector<int>{32, 1, 2, 3, 16, 128}));
}

} // namespace drawlrecursivetest_local

// The Gann fan: its line numbering, the price and time fans and their extensions, the markers on
// the diagonal, the fractions of the section's list and the record.
#include "chart/drawing/DrawLGannLine.h"

#include "chart/figures/DrawToolsTestSupport.h"
#include "common/FolderBuilder.h"
#include "common/settings/PublicData.h"
#include "platform/base/Archive.h"
#include "platform/base/Profile.h"
#include "platform/ui/Messages.h"

namespace drawlganntest_local {

using namespace drawtooltest;

const std::vector<std::uint32_t> kDays = {20240102, 20240103, 20240104, 20240105, 20240108,
                                          20240109, 20240110, 20240111, 20240112, 20240115};

class GannTest : public DrawToolTest {
protected:
    void SetUp() override
    {
        DrawToolTest::SetUp();
        figure.SetView(&view);
    }
    // From (bar 1, 100) at (20, 100) to (bar 5, 140) at (60, 60): right and up.
    std::unique_ptr<CDrawLGannLine> Make()
    {
        auto tool = std::make_unique<CDrawLGannLine>(plat::Rect{20, 100, 60, 60}, &figure);
        tool->SetView(&view);
        return tool;
    }
    static plat::Rect Line(CDrawLine& tool, int i)
    {
        CMathBreakLine line;
        if (!tool.GetMathLine(&line, i))
            return {};
        return line.GetSegment();
    }
    static plat::Point Handle(CDrawLine& tool, int i)
    {
        plat::Point p;
        tool.GetHandlePoint(&p, i);
        return p;
    }
    ToolView view;
    LinearToolFigure figure{kDays};
};

TEST_F(GannTest, TheDefaultFanNumbersItsBoxFansAndDiagonal)
{
    auto tool = Make();
    EXPECT_EQ(tool->GetHandleCount(), 21);
    EXPECT_EQ(tool->GetLineCount(), 21);
    EXPECT_EQ(Line(*tool, 1), (plat::Rect{20, 100, 60, 100}));
    EXPECT_EQ(Line(*tool, 2), (plat::Rect{60, 100, 60, 60}));
    EXPECT_EQ(Line(*tool, 3), (plat::Rect{60, 60, 20, 60}));
    EXPECT_EQ(Line(*tool, 4), (plat::Rect{20, 60, 20, 100}));
    for (int i = 5; i <= 12; ++i)
        EXPECT_EQ(Line(*tool, i), plat::Rect{}) << "line " << i;
    EXPECT_EQ(Line(*tool, 21), (plat::Rect{20, 100, 60, 60})) << "the diagonal stays in the box";
    // Price lines through the box's right side at 1/8 and 1/2 of its height, on to the edge
    // (the right edge at y 52.5, the top at x 220).
    EXPECT_EQ(Line(*tool, 13), (plat::Rect{20, 100, 400, 52}));
    EXPECT_EQ(Line(*tool, 16), (plat::Rect{20, 100, 220, 0}));
    // Time lines through the box's top at 1/8 and 1/2 of its width, on to the top edge.
    EXPECT_EQ(Line(*tool, 17), (plat::Rect{20, 100, 32, 0}));
    EXPECT_EQ(Line(*tool, 20), (plat::Rect{20, 100, 70, 0}));
    EXPECT_EQ(Line(*tool, 22), plat::Rect{});

    struct Case {
        plat::Point at;
        int hit;
    } cases[] = {
        {{140, 85}, -13}, {{140, 40}, -16}, {{30, 20}, -17}, {{55, 30}, -20}, {{50, 70}, -21},
        {{40, 80}, 7} /* the marker of 1/2 */, {{300, 190}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tool->HitTest(c.at.x, c.at.y, &view, 0, 0), c.hit) << c.at.x << "," << c.at.y;
}

TEST_F(GannTest, LeftOpenExtendsOnlyTheFansBackwards)
{
    auto tool = Make();
    tool->SetExtension(true, true);
    EXPECT_EQ(Line(*tool, 16), (plat::Rect{0, 110, 220, 0}));
    EXPECT_EQ(Line(*tool, 20), (plat::Rect{0, 140, 70, 0}));
    EXPECT_EQ(Line(*tool, 1), (plat::Rect{20, 100, 60, 100}));
    EXPECT_EQ(Line(*tool, 21), (plat::Rect{20, 100, 60, 60}));
    // Neither bit: the fans end on the box.
    tool->SetExtension(false, false);
    EXPECT_EQ(Line(*tool, 16), (plat::Rect{20, 100, 60, 80}));
    EXPECT_EQ(Line(*tool, 20), (plat::Rect{20, 100, 40, 60}));
}

TEST_F(GannTest, TheMarkersSitOnTheDiagonalAtThePriceFractionsAndDoNotDrag)
{
    auto tool = Make();
    EXPECT_EQ(Handle(*tool, 1), (plat::Point{20, 100}));
    EXPECT_EQ(Handle(*tool, 2), (plat::Point{60, 60}));
    EXPECT_EQ(Handle(*tool, 3), (plat::Point{-1, -1}));
    EXPECT_EQ(Handle(*tool, 4), (plat::Point{25, 95}));
    EXPECT_EQ(Handle(*tool, 5), (plat::Point{30, 90}));
    EXPECT_EQ(Handle(*tool, 6), (plat::Point{33, 87})) << "0.333 of 40 truncated to 13";
    EXPECT_EQ(Handle(*tool, 7), (plat::Point{40, 80}));
    EXPECT_EQ(Handle(*tool, 8), (plat::Point{-1, -1}));
    tool->m_states[2] = 0;
    EXPECT_EQ(Handle(*tool, 6), (plat::Point{-1, -1})) << "a hidden fraction has no marker";
    EXPECT_EQ(Line(*tool, 15), plat::Rect{});
    EXPECT_EQ(Line(*tool, 19), plat::Rect{});

    const LineSegment before = tool->m_segment;
    view.Move();
    EXPECT_FALSE(tool->MoveHandle(7, 50, 50, &view));
    view.Tools().SetLastMouseMessage(plat::WM_LBUTTONUP);
    EXPECT_TRUE(tool->MoveHandle(7, 50, 50, &view));
    EXPECT_EQ(tool->m_segment.first.y, before.first.y);
    EXPECT_EQ(tool->m_segment.second.y, before.second.y);
    // Outside the figure nothing moves, not even an anchor.
    view.Move();
    EXPECT_FALSE(tool->MoveHandle(2, 500, 50, &view));
    EXPECT_EQ(tool->m_segment.second.x, before.second.x);
}

TEST_F(GannTest, AFifthFractionFromTheListShiftsTheNumberingAndShowsOnceItsStateIsOne)
{
    const std::string main = CPublicData::MainProfilePath();
    ASSERT_TRUE(MakeFileDirectories(main));
    plat::profile::writeString("spline", "Percent", "0.125;0.25;0.333;0.5;0.667;", main);
    auto tool = Make();
    EXPECT_EQ(tool->CountRatios(), 5);
    EXPECT_EQ(tool->m_states[4], -1);
    EXPECT_EQ(tool->GetHandleCount(), 25);
    for (int i = 5; i <= 14; ++i)
        EXPECT_EQ(Line(*tool, i), plat::Rect{}) << "line " << i;
    EXPECT_EQ(Line(*tool, 15), (plat::Rect{20, 100, 400, 52}));
    EXPECT_EQ(Line(*tool, 19), plat::Rect{});
    EXPECT_EQ(Line(*tool, 24), plat::Rect{});
    EXPECT_EQ(Line(*tool, 25), (plat::Rect{20, 100, 60, 60}));
    EXPECT_EQ(Handle(*tool, 8), (plat::Point{-1, -1}));
    tool->m_states[4] = 1;
    EXPECT_NE(Line(*tool, 19), plat::Rect{});
    EXPECT_NE(Line(*tool, 24), plat::Rect{});
    EXPECT_EQ(Handle(*tool, 8), (plat::Point{46, 74}));
}

TEST_F(GannTest, TheRecordAndTheSheetCarryFractionsAndStates)
{
    auto tool = Make();
    tool->m_ratios[1] = 0.3;
    tool->m_states[3] = 0;
    plat::Archive out;
    tool->Serialize(out);
    auto loaded = Make();
    plat::Archive in(out.data().data(), out.data().size());
    loaded->Serialize(in);
    for (int k = 0; k < CDrawLine::kRatioCount; ++k) {
        EXPECT_EQ(loaded->m_ratios[k], tool->m_ratios[k]) << k;
        EXPECT_EQ(loaded->m_states[k], tool->m_states[k]) << k;
    }
    EXPECT_EQ(Line(*loaded, 16), plat::Rect{});
    loaded->ApplyProperty(0, 0);
    EXPECT_EQ(view.sheetSection, "spline");
    EXPECT_EQ(view.sheetKinds, (std::vector<int>{32, 1, 2, 3, 4, 128, 144}));
}

} // namespace drawlganntest_local

// The speed-resistance lines: the anchor ray and the fan at the shown ratios.
#include "chart/drawing/DrawLSpeedLine.h"

#include "chart/figures/DrawToolsTestSupport.h"
#include "common/FolderBuilder.h"
#include "common/settings/PublicData.h"
#include "platform/base/Archive.h"
#include "platform/base/Profile.h"

namespace drawlspeedtest_local {

using namespace drawtooltest;

const std::vector<std::uint32_t> kDays = {20240102, 20240103, 20240104, 20240105, 20240108,
                                          20240109, 20240110, 20240111, 20240112, 20240115};

class SpeedTest : public DrawToolTest {
protected:
    void SetUp() override
    {
        DrawToolTest::SetUp();
        figure.SetView(&view);
    }
    // From (bar 1, 100) to (bar 5, 140).
    std::unique_ptr<CDrawLSpeedLine> Make()
    {
        auto tool = std::make_unique<CDrawLSpeedLine>(plat::Rect{20, 100, 60, 60}, &figure);
        tool->SetView(&view);
        return tool;
    }
    std::vector<plat::Rect> Lines(CDrawLine& tool)
    {
        std::vector<plat::Rect> out;
        for (int i = 0; i <= tool.GetLineCount(); ++i) {
            CMathBreakLine line;
            if (tool.GetMathLine(&line, i) && !line.IsEmpty())
                out.push_back(line.GetSegment());
        }
        return out;
    }
    ToolView view;
    LinearToolFigure figure{kDays};
};

TEST_F(SpeedTest, TheAnchorRayAndRaysAtOneHalfAndThreeQuarters)
{
    auto tool = Make();
    const auto lines = Lines(*tool);
    ASSERT_EQ(lines.size(), 3u);
    // Through (60, 80) and (60, 70), then the anchor line through (60, 60), each from the first anchor.
    for (const plat::Rect& r : lines) {
        EXPECT_EQ(r.left, 20);
        EXPECT_EQ(r.top, 100);
    }
    // Each ray ends where it leaves the drawing area, through the top.
    EXPECT_EQ(lines[0], (plat::Rect{20, 100, 220, 0})) << "half the rise";
    EXPECT_EQ(lines[2], (plat::Rect{20, 100, 120, 0})) << "the anchor ray";
    EXPECT_EQ(lines[1].bottom, 0);
    EXPECT_GT(lines[1].right, 120);
    EXPECT_LT(lines[1].right, 220);
}

TEST_F(SpeedTest, APercentListOfThreeDrawsOnlyTheFirstTwoAndClearedBitsGiveSegments)
{
    const std::string main = CPublicData::MainProfilePath();
    ASSERT_TRUE(MakeFileDirectories(main));
    plat::profile::writeString("MwmSpeedLine", "Percent", "0.25;0.5;0.75;", main);
    auto tool = Make();
    EXPECT_EQ(tool->CountRatios(), 3);
    EXPECT_EQ(Lines(*tool).size(), 3u) << "two fan lines and the anchor line";
    tool->SetExtension(false, false);
    const auto segments = Lines(*tool);
    ASSERT_EQ(segments.size(), 3u);
    EXPECT_EQ(segments[0], (plat::Rect{20, 100, 60, 90}));
    EXPECT_EQ(segments[2], (plat::Rect{20, 100, 60, 60}));
}

TEST_F(SpeedTest, TheRecordAndTheSheetCarryRatiosAndStates)
{
    auto tool = Make();
    tool->m_states[1] = 0;
    plat::Archive out;
    tool->Serialize(out);
    auto loaded = Make();
    plat::Archive in(out.data().data(), out.data().size());
    loaded->Serialize(in);
    EXPECT_EQ(loaded->m_states[1], 0);
    EXPECT_EQ(Lines(*loaded).size(), 2u) << "the half line and the anchor line";
    loaded->ApplyProperty(0, 0);
    EXPECT_EQ(view.sheetSection, "MwmSpeedLine");
    EXPECT_EQ(view.sheetKinds, (std::vector<int>{32, 1, 2, 3, 4, 128, 144}));
    EXPECT_FALSE(loaded->MoveHandle(3, 10, 10, &view));
}

} // namespace drawlspeedtest_local

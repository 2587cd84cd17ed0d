// The channel line: the parallel through the third anchor, the vertical base, whole drags past
// the last bar, the keys, the dates of all three anchors and the record.
#include "chart/drawing/DrawLParallelLine.h"

#include "chart/figures/DrawToolsTestSupport.h"
#include "platform/base/Archive.h"
#include "platform/ui/Input.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TestSupport.h"

namespace drawlparalleltest_local {

using namespace drawtooltest;

const std::vector<std::uint32_t> kDays = {20240102, 20240103, 20240104, 20240105, 20240108,
                                          20240109, 20240110, 20240111, 20240112, 20240115};

class ChannelTest : public DrawToolTest {
protected:
    void SetUp() override
    {
        DrawToolTest::SetUp();
        figure.SetView(&view);
    }
    void TearDown() override
    {
        plat::test::injectKey(m_top, plat::WM_KEYUP, plat::VK_CONTROL, 0);
        DrawToolTest::TearDown();
    }
    // Anchors at the pixels given; the third anchor at bar `bar`, pixel height y.
    std::unique_ptr<CDrawLParallelLine> Make(const plat::Rect& r, int bar, int y)
    {
        auto tool = std::make_unique<CDrawLParallelLine>(r, &figure);
        tool->SetView(&view);
        tool->m_thirdPoint = {double(kDays[std::size_t(bar)]), 200.0 - y};
        tool->m_ptThirdPixel = {LinearToolFigure::BarX(bar), y};
        tool->m_previewThird = tool->m_thirdPoint;
        tool->m_ptPreviewThirdPixel = tool->m_ptThirdPixel;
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

TEST_F(ChannelTest, TheParallelThirtyPixelsAboveRunsEdgeToEdgeWhateverTheExtensions)
{
    // Base from (20, 150) to (60, 110); at x 40 it stands at 130, the third anchor at 100.
    auto channel = Make({20, 150, 60, 110}, 3, 100);
    EXPECT_TRUE(channel->HasStyle(CDrawLine::kStyleLeftOpen));
    EXPECT_TRUE(channel->HasStyle(CDrawLine::kStyleRightOpen));
    EXPECT_EQ(Line(*channel, 3), (plat::Rect{0, 140, 140, 0}));
    channel->SetExtension(false, false);
    EXPECT_EQ(Line(*channel, 1), (plat::Rect{20, 150, 60, 110})) << "the base stops at its anchors";
    EXPECT_EQ(Line(*channel, 2), Line(*channel, 1));
    EXPECT_EQ(Line(*channel, 3), (plat::Rect{0, 140, 140, 0}));
    EXPECT_EQ(channel->GetHandleCount(), 3);
    plat::Point third;
    channel->GetHandlePoint(&third, 3);
    EXPECT_EQ(third, (plat::Point{40, 100}));
}

TEST_F(ChannelTest, AVerticalBasesParallelIsTheSegmentMovedOntoTheThirdAnchor)
{
    auto channel = Make({30, 150, 30, 100}, 6, 120);
    channel->SetExtension(false, false);
    EXPECT_EQ(Line(*channel, 3), (plat::Rect{70, 170, 70, 120})) << "its second end on the third anchor";
    channel->SetExtension(true, true);
    const plat::Rect extended = Line(*channel, 3);
    EXPECT_EQ(extended.left, 70);
    EXPECT_EQ(extended.right, 70);
    EXPECT_EQ(std::abs(extended.bottom - extended.top), 200) << "extended like the base line";
}

TEST_F(ChannelTest, ADragPastTheLastBarShiftsAllThreeAnchorsTogether)
{
    auto channel = Make({20, 150, 50, 120}, 2, 110);
    view.Press();
    channel->SetStartPoint(35, 135);
    view.Tools().SetLastMouseMessage(plat::WM_LBUTTONUP);
    ASSERT_TRUE(channel->MoveHandle(-1, 95, 135, &view));
    // 60 pixels to the right put the second anchor one bar past the end: all three come back 10.
    EXPECT_EQ(channel->m_segment.first.x, double(kDays[6]));
    EXPECT_EQ(channel->m_segment.second.x, double(kDays[9]));
    EXPECT_EQ(channel->m_thirdPoint.x, double(kDays[7]));
    EXPECT_EQ(channel->m_ptThirdPixel, (plat::Point{80, 110}));
    EXPECT_EQ(figure.writes, 1);
    // Outside the figure nothing moves.
    view.Move();
    EXPECT_FALSE(channel->MoveHandle(3, 500, 100, &view));
    EXPECT_EQ(channel->m_thirdPoint.x, double(kDays[7]));
}

TEST_F(ChannelTest, CtrlRightMovesTheSecondAndThirdAnchorsOneStep)
{
    figure.barWidth = 6.5f;
    auto channel = Make({20, 150, 50, 120}, 2, 110);
    plat::test::injectKey(m_top, plat::WM_KEYDOWN, plat::VK_CONTROL, plat::MK_CONTROL);
    ASSERT_LT(plat::getKeyState(plat::VK_CONTROL), 0);
    EXPECT_EQ(channel->OnToolKey(plat::VK_RIGHT, 1, 0, &view), 1);
    plat::Point p1, p2, p3;
    channel->GetHandlePoint(&p1, 1);
    channel->GetHandlePoint(&p2, 2);
    channel->GetHandlePoint(&p3, 3);
    EXPECT_EQ(p1, (plat::Point{20, 150}));
    EXPECT_EQ(p2, (plat::Point{57, 120})) << "a step of 7 at bar width 6.5";
    EXPECT_EQ(p3, (plat::Point{37, 110}));
    plat::test::injectKey(m_top, plat::WM_KEYUP, plat::VK_CONTROL, 0);
    EXPECT_EQ(channel->OnToolKey(plat::VK_LEFT, 1, 0, &view), 1);
    channel->GetHandlePoint(&p1, 1);
    channel->GetHandlePoint(&p3, 3);
    EXPECT_EQ(p1, (plat::Point{13, 150})) << "all three move";
    EXPECT_EQ(p3, (plat::Point{30, 110}));
}

TEST_F(ChannelTest, FiveMinutesToDaysConvertsAllThreeAnchorsAndTheRecordCarriesTheThird)
{
    auto channel = Make({20, 150, 50, 120}, 2, 110);
    plat::Archive out;
    channel->Serialize(out);
    EXPECT_EQ(out.data().size(), 225u) << "no extras";
    auto loaded = Make({0, 0, 10, 10}, 0, 0);
    plat::Archive in(out.data().data(), out.data().size());
    loaded->Serialize(in);
    EXPECT_EQ(loaded->m_thirdPoint.x, double(kDays[2]));
    EXPECT_EQ(loaded->m_thirdPoint.y, 90.0);

    channel->m_segment.first.x = 3401031005.0;
    channel->m_segment.second.x = 3401041100.0;
    channel->m_thirdPoint.x = 3401051330.0;
    channel->m_nSavedPeriod = 2;
    channel->BindToData(6, nullptr);
    EXPECT_EQ(channel->m_thirdPoint.x, CDrawLine::MinuteStampToDate(3401051330.0, nullptr));
    EXPECT_EQ(channel->m_segment.first.x, CDrawLine::MinuteStampToDate(3401031005.0, nullptr));
    EXPECT_EQ(channel->m_previewThird.x, channel->m_thirdPoint.x);
    channel->m_thirdPoint.x = 123;
    channel->m_nSavedPeriod = 6;
    channel->BindToData(6, nullptr);
    EXPECT_EQ(channel->m_thirdPoint.x, 123.0);
}

} // namespace drawlparalleltest_local

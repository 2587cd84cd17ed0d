// The up and down arrows: their pen, their whole-arrow moves and their filled shape.
#include "chart/drawing/DrawLArrow.h"

#include <QImage>

#include "chart/figures/DrawToolsTestSupport.h"
#include "common/FolderBuilder.h"
#include "host/CommandIds.h"
#include "platform/base/Profile.h"
#include "platform/paint/Dc.h"
#include "platform/ui/Messages.h"

namespace drawlarrowtest_local {

using namespace drawtooltest;

const std::vector<std::uint32_t> kDays = {20240102, 20240103, 20240104, 20240105, 20240108,
                                          20240109, 20240110, 20240111, 20240112, 20240115};

class ArrowTest : public DrawToolTest {
protected:
    void SetUp() override
    {
        DrawToolTest::SetUp();
        figure.SetView(&view);
    }
    std::unique_ptr<CDrawLArrow> Make(std::int32_t tool, int bar, int y)
    {
        const int x = LinearToolFigure::BarX(bar);
        auto arrow = std::make_unique<CDrawLArrow>(plat::Rect{x, y, x + 12, y + 18}, &figure, tool);
        arrow->SetView(&view);
        return arrow;
    }
    ToolView view;
    LinearToolFigure figure{kDays};
};

TEST_F(ArrowTest, NewArrowsTakeTheAllLinesPenWhateverTheirSectionHolds)
{
    const std::string file = CDrawLine::UserSettingsFile();
    ASSERT_TRUE(MakeFileDirectories(file));
    plat::profile::writeString("UpArrow", "PenStyle", "0", file);
    plat::profile::writeString("UpArrow", "PenColor", "65280", file);
    plat::profile::writeString("allline", "PenStyle", "0", file);
    plat::profile::writeString("allline", "PenColor", "16711680", file);
    auto arrow = Make(kToolUp, 3, 100);
    EXPECT_EQ(arrow->m_pen.color, 16711680u);
}

TEST_F(ArrowTest, AnyHandleMovesTheWholeArrow)
{
    auto arrow = Make(kToolUp, 3, 100);
    view.Tools().SetLastMouseMessage(plat::WM_LBUTTONDOWN);
    ASSERT_EQ(arrow->HitTest(45, 105, &view, 1, 0), -1);
    view.Tools().SetLastMouseMessage(plat::WM_MOUSEMOVE);
    ASSERT_TRUE(arrow->MoveHandle(6, 65, 95, &view));  // two bars right, 10 up
    EXPECT_EQ(arrow->m_segment.first.x, double(kDays[5]));
    EXPECT_EQ(arrow->m_segment.first.y, 110.0);
    EXPECT_EQ(arrow->m_segment.second.y, 92.0) << "the box moved whole, 18 pixels high";
}

TEST_F(ArrowTest, TheUpArrowIsFilledInThePenColourWithItsAxisOnTheAnchor)
{
    auto arrow = Make(kToolUp, 3, 100);  // anchor at x 40
    arrow->m_pen.color = 0x0000FF;
    QImage image(400, 200, QImage::Format_RGB32);
    image.fill(Qt::black);
    plat::Dc dc(image);
    const plat::Rect clip{0, 0, 400, 200};
    arrow->Draw(&dc, &clip);
    EXPECT_EQ(image.pixel(40, 108) & 0xFFFFFF, 0xFF0000u) << "inside the head, on the axis";
    EXPECT_EQ(image.pixel(40, 112) & 0xFFFFFF, 0xFF0000u) << "inside the shaft";
    EXPECT_EQ(image.pixel(36, 104) & 0xFFFFFF, image.pixel(44, 104) & 0xFFFFFF) << "symmetric about x 40";
    EXPECT_EQ(image.pixel(30, 112) & 0xFFFFFF, 0u);
    plat::Point down[7];
    CDrawLArrow::ArrowPolygon(false, {40, 100, 52, 118}, down);
    EXPECT_EQ(down[3], (plat::Point{40, 111})) << "the down arrow's tip under the anchor";
}

} // namespace drawlarrowtest_local

// The curved tools: the arc's half ellipse, the half arcs at their ratios, the circle and the
// ellipse with their translucent fills, their hit tests, records and property sheets.
#include "chart/drawing/DrawLArc.h"
#include "chart/drawing/DrawLEllipseArc.h"
#include "chart/drawing/DrawLRadiusArc.h"
#include "chart/drawing/DrawLRadiusRoundArc.h"

#include <QImage>

#include "chart/figures/DrawToolsTestSupport.h"
#include "common/FolderBuilder.h"
#include "common/settings/PublicData.h"
#include "platform/base/Archive.h"
#include "platform/base/Profile.h"
#include "platform/paint/Dc.h"
#include "platform/ui/Messages.h"

namespace drawlarcstest_local {

using namespace drawtooltest;

const std::vector<std::uint32_t> kDays = {20240102, 20240103, 20240104, 20240105, 20240108,
                                          20240109, 20240110, 20240111, 20240112, 20240115};

class ArcsTest : public DrawToolTest {
protected:
    void SetUp() override
    {
        DrawToolTest::SetUp();
        figure.SetView(&view);
    }
    template <class T>
    std::unique_ptr<T> Make(const plat::Rect& r, CKtMinuteFigure* owner = nullptr)
    {
        auto tool = std::make_unique<T>(r, owner ? owner : &figure);
        tool->SetView(&view);
        tool->m_pen.color = 0x0000FF;  // red
        return tool;
    }
    void Paint(CDrawLine& tool)
    {
        image.fill(Qt::black);
        plat::Dc dc(image);
        const plat::Rect clip{0, 0, 400, 200};
        tool.Draw(&dc, &clip);
    }
    QRgb At(int x, int y) const { return image.pixel(x, y) & 0xFFFFFF; }
    // Any pixel lit within two pixels of the point (curves are drawn inside their box).
    bool Lit(int x, int y) const
    {
        for (int dx = -2; dx <= 2; ++dx)
            for (int dy = -2; dy <= 2; ++dy)
                if (x + dx >= 0 && y + dy >= 0 && x + dx < image.width() && y + dy < image.height() && At(x + dx, y + dy))
                    return true;
        return false;
    }
    bool Blank() const
    {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (At(x, y))
                    return false;
        return true;
    }
    ToolView view;
    BeyondFigure figure{kDays};
    QImage image{400, 200, QImage::Format_RGB32};
};

TEST_F(ArcsTest, TheArcIsTheHalfEllipseThroughTheSecondAnchorAndAFlatOneIsAStraightLineNeverHit)
{
    // From (20, 100) to 40 right and 30 below: centre (60, 100), 80 wide and 60 high.
    auto arc = Make<CDrawLArc>({20, 100, 60, 130});
    Paint(*arc);
    EXPECT_TRUE(Lit(60, 130)) << "through the second anchor";
    EXPECT_TRUE(Lit(100, 100)) << "to 80 pixels right of the first";
    EXPECT_TRUE(Lit(20, 100));
    EXPECT_FALSE(Lit(60, 70)) << "the upper half is not drawn";
    plat::Rect stored;
    arc->GetRectImpl(&stored);
    EXPECT_EQ(stored, (plat::Rect{20, 100, 60, 130})) << "the shape keeps the anchors' pixels";
    view.Move();
    EXPECT_EQ(arc->HitTest(80, 126, &view, 0, 0), -1) << "on the curve";
    EXPECT_EQ(arc->HitTest(80, 74, &view, 0, 0), 0) << "the other side of the diameter";
    EXPECT_EQ(arc->HitTest(60, 100, &view, 0, 0), 0) << "the centre";
    EXPECT_EQ(arc->HitTest(60, 130, &view, 0, 0), 2);

    for (const plat::Rect& flat : {plat::Rect{20, 100, 60, 100}, plat::Rect{20, 100, 20, 60}}) {
        auto line = Make<CDrawLArc>(flat);
        Paint(*line);
        EXPECT_TRUE(Lit((flat.left + flat.right) / 2, (flat.top + flat.bottom) / 2)) << "a straight line";
        EXPECT_EQ(line->HitTest((flat.left + flat.right) / 2, (flat.top + flat.bottom) / 2, &view, 0, 0), 0);
    }
}

TEST_F(ArcsTest, HalfArcsFollowTheSecondAnchorsSideAndASixthRatioIsDrawnButNeverHit)
{
    // First anchor (60, 100), second 50 above: radii 33, 30, 25, 19 and 16.
    auto arcs = Make<CDrawLRadiusArc>({60, 100, 60, 50});
    EXPECT_EQ(arcs->GetHandleCount(), 8);
    Paint(*arcs);
    EXPECT_TRUE(Lit(60 + 18, 100 - 18)) << "the half at 0.5, upper side";
    EXPECT_FALSE(Lit(60 + 18, 100 + 18));
    view.Move();
    EXPECT_EQ(arcs->HitTest(60 + 25, 100 - 3, &view, 0, 0), -1) << "25 pixels out, the 0.5 arc";
    EXPECT_EQ(arcs->HitTest(60 + 25, 100 + 3, &view, 0, 0), 0) << "below the diameter";
    EXPECT_EQ(arcs->HitTest(60, 70, &view, 0, 0), -1) << "on the radius line";

    auto below = Make<CDrawLRadiusArc>({60, 100, 60, 150});
    Paint(*below);
    EXPECT_TRUE(Lit(60 + 18, 100 + 18)) << "flipped to the lower halves";
    EXPECT_FALSE(Lit(60 + 18, 100 - 18));

    const std::string main = CPublicData::MainProfilePath();
    ASSERT_TRUE(MakeFileDirectories(main));
    plat::profile::writeString("ArcLine2", "Percent", "0.666666;0.611111;0.5;0.388888;0.333333;0.9;", main);
    auto six = Make<CDrawLRadiusArc>({60, 100, 60, 50});
    EXPECT_EQ(six->CountRatios(), 6);
    EXPECT_EQ(six->m_states[5], -1);
    Paint(*six);
    EXPECT_FALSE(Lit(60 + 32, 100 - 32)) << "an empty slot is not drawn";
    six->m_states[5] = 1;
    Paint(*six);
    EXPECT_TRUE(Lit(60 + 32, 100 - 32)) << "the 0.9 arc, 45 pixels out";
    view.Move();
    EXPECT_EQ(six->HitTest(60 + 45, 100 - 2, &view, 0, 0), 0) << "only the first five are hit";
}

TEST_F(ArcsTest, TheCircleIsHitWithinFivePixelsOfItsRadius)
{
    // Centre (30, 60), second anchor 30 right and 40 below: radius 50.
    auto circle = Make<CDrawLRadiusRoundArc>({30, 60, 60, 100});
    view.Move();
    struct Case {
        int y;
        int hit;
    } cases[] = {{60 + 46, -1}, {60 + 54, -1}, {60 + 45, 0}, {60 + 55, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(circle->HitTest(30, c.y, &view, 0, 0), c.hit) << c.y - 60 << " from the centre";
    EXPECT_EQ(circle->HitTest(45, 80, &view, 0, 0), -1) << "on the radius line";
}

TEST_F(ArcsTest, CircleAndEllipseAreFilledUntilTheirFillIsCleared)
{
    auto circle = Make<CDrawLRadiusRoundArc>({30, 60, 60, 100});
    Paint(*circle);
    EXPECT_EQ(At(10, 60), 0x870000u) << "red at alpha 135 over black";
    EXPECT_EQ(At(30, 105), 0x870000u);
    circle->m_nFill = 0;
    Paint(*circle);
    EXPECT_EQ(At(10, 60), 0u);
    EXPECT_TRUE(Lit(30, 110)) << "the outline";

    // The ellipse of the box (20, 50) to (80, 90).
    auto ellipse = Make<CDrawLEllipseArc>({20, 50, 80, 90});
    Paint(*ellipse);
    EXPECT_EQ(At(50, 70), 0x870000u);
    EXPECT_EQ(At(22, 52), 0u) << "the box's corner";
    ellipse->m_nFill = 0;
    Paint(*ellipse);
    EXPECT_EQ(At(50, 70), 0u);
    EXPECT_TRUE(Lit(50, 50));
    EXPECT_TRUE(Lit(80, 70));
    view.Move();
    EXPECT_EQ(ellipse->HitTest(50, 51, &view, 0, 0), -1);
    EXPECT_EQ(ellipse->HitTest(50, 70, &view, 0, 0), 0);
}

TEST_F(ArcsTest, OnlyTheCircleIsDrawnWhenItsAnchorLineLiesOutsideTheDrawingArea)
{
    // Both anchors above the painter rectangle.
    const plat::Rect above{30, -20, 60, -50};
    auto circle = Make<CDrawLRadiusRoundArc>(above);
    circle->SetToolName("圆");
    circle->m_nFill = 0;
    Paint(*circle);
    EXPECT_FALSE(Blank()) << "the circle's lower part reaches into the figure";
    auto arcs = Make<CDrawLRadiusArc>(above);
    Paint(*arcs);
    EXPECT_TRUE(Blank());
    auto ellipse = Make<CDrawLEllipseArc>(above);
    ellipse->m_nFill = 0;
    Paint(*ellipse);
    EXPECT_TRUE(Blank());
}

TEST_F(ArcsTest, AnEllipseOfHalfAxisThreeIsNeverHit)
{
    ToolFigure pixels(plat::Rect{0, 0, 400, 200}, "KLINE");
    auto thin = Make<CDrawLEllipseArc>({100, 100, 106, 140}, &pixels);
    view.Move();
    // The curve's sides and points near it, away from the handles.
    for (plat::Point p : {plat::Point{100, 120}, plat::Point{106, 120}, plat::Point{103, 120}, plat::Point{101, 108},
                          plat::Point{105, 132}})
        EXPECT_EQ(thin->HitTest(p.x, p.y, &view, 0, 0), 0) << p.x << "," << p.y;
}

TEST_F(ArcsTest, RecordsKeepTheHalfArcsExtrasAndTheSheetsNameTheirSections)
{
    auto arcs = Make<CDrawLRadiusArc>({60, 100, 60, 50});
    view.Move();
    ASSERT_TRUE(arcs->MoveHandle(2, 90, 60, &view));
    EXPECT_DOUBLE_EQ(arcs->m_dRadius, 50.0) << "the anchors' distance after the move";
    arcs->m_states[2] = 0;
    plat::Archive out;
    arcs->Serialize(out);
    EXPECT_EQ(out.data().size(), 225u + 96u + 8u + 48u);
    auto loaded = Make<CDrawLRadiusArc>({0, 0, 10, 10});
    plat::Archive in(out.data().data(), out.data().size());
    loaded->Serialize(in);
    EXPECT_DOUBLE_EQ(loaded->m_dRadius, 50.0);
    for (int k = 0; k < CDrawLine::kRatioCount; ++k) {
        EXPECT_EQ(loaded->m_ratios[k], arcs->m_ratios[k]) << k;
        EXPECT_EQ(loaded->m_states[k], arcs->m_states[k]) << k;
    }
    auto copy = arcs->CloneState(std::make_unique<CDrawLRadiusArc>(plat::Rect{}, &figure));
    ASSERT_NE(copy, nullptr);
    EXPECT_DOUBLE_EQ(static_cast<CDrawLRadiusArc*>(copy.get())->m_dRadius, 50.0);

    struct Case {
        std::unique_ptr<CDrawLine> tool;
        std::string section;
        std::vector<int> kinds;
    };
    Case cases[] = {
        {Make<CDrawLArc>({20, 100, 60, 130}), "ArcLine1", {32, 1, 2, 3, 128}},
        {Make<CDrawLRadiusArc>({20, 100, 60, 130}), "ArcLine2", {32, 1, 2, 3, 4, 128, 144}},
        {Make<CDrawLRadiusRoundArc>({20, 100, 60, 130}), "ArcLine2", {32, 1, 2, 3, 112, 128}},
        {Make<CDrawLEllipseArc>({20, 100, 60, 130}), "EllispeLine", {32, 1, 2, 3, 112, 128}},
    };
    for (Case& c : cases) {
        view.sheetKinds.clear();
        plat::Archive plain;
        c.tool->Serialize(plain);
        if (c.section != "ArcLine2" || c.kinds.size() != 7) {
            EXPECT_EQ(plain.data().size(), 225u) << c.tool->GetRuntimeClass();
        }
        c.tool->ApplyProperty(0, 0);
        EXPECT_EQ(view.sheetSection, c.section) << c.tool->GetRuntimeClass();
        EXPECT_EQ(view.sheetKinds, c.kinds) << c.tool->GetRuntimeClass();
    }
}

} // namespace drawlarcstest_local

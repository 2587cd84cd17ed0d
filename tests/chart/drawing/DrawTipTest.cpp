// The cursor label tip: where its text box goes inside its rectangle, and what it paints.
#include "chart/drawing/DrawTip.h"

#include <QImage>
#include <gtest/gtest.h>

#include "chart/PainterTestSupport.h"
#include "chart/drawing/DrawTitle.h"
#include "chart/objects/ChartObjectsTestSupport.h"
#include "platform/ui/Input.h"
#include "platform/ui/TestSupport.h"
#include "platform/paint/Dc.h"

namespace DrawTipTest_local {

using namespace paintertest;

TEST(DrawTip, TheBoxSitsAtTheEdgeTheStyleNames)
{
    const plat::Size text{30, 12};
    const struct {
        std::uint32_t style;
        plat::Rect rect;
        plat::Rect box;
    } cases[] = {
        {kTipStyleTime, {100, 200, 200, 220}, {100, 200, 130, 212}},
        {kTipStyleTime | kTipStyleAlignEnd, {100, 200, 200, 220}, {169, 200, 200, 212}},
        {kTipStyleTime, {190, 200, 200, 220}, {160, 200, 190, 212}},   // near the right edge: flips left
        {kTipStyleValue, {0, 50, 40, 150}, {0, 50, 40, 62}},           // the tip's width
        {kTipStyleValue, {0, 150, 40, 50}, {0, 138, 40, 150}},         // bottom above top: ends at the top
        {kTipStyleValue, {0, 290, 40, 295}, {0, 278, 40, 290}},        // at the bottom: flips above
    };
    for (const auto& c : cases) {
        CDrawTip tip(c.rect);
        tip.AddStyle(c.style);
        EXPECT_EQ(tip.PlaceBox(text), c.box) << "style " << c.style << " rect top " << c.rect.top;
    }
}

TEST(DrawTip, PaintsItsTextInTheLabelBoxAndNothingWithoutText)
{
    Settings();
    CDrawTip tip(plat::Rect{10, 10, 110, 40});
    tip.AddStyle(kTipStyleTime);
    QImage image = BlackImage(200, 100);
    {
        plat::Dc dc(image);
        tip.Draw(&dc, nullptr);
    }
    EXPECT_FALSE(AnyPixel(image, {0, 0, 200, 100}, [](plat::Color c) { return c != plat::rgb(0, 0, 0); }));
    tip.SetText("09:45");
    {
        plat::Dc dc(image);
        tip.Draw(&dc, nullptr);
    }
    plat::Rect box;
    tip.GetRect(&box);
    int blue = 0;
    for (int x = box.left; x < box.right; ++x)
        for (int y = box.top; y < box.bottom; ++y)
            blue += PixelAt(image, x, y) == plat::rgb(0, 0, 255) ? 1 : 0;
    EXPECT_GT(blue * 2, box.width() * box.height()) << "axis labels are blue";
    EXPECT_FALSE(AnyPixel(image, {0, 0, 200, 10}, [](plat::Color c) { return c != plat::rgb(0, 0, 0); }))
        << "nothing above the rectangle";
    CDrawTip empty;  // an empty rectangle shows nothing
    empty.SetText("x");
    QImage other = BlackImage(50, 50);
    {
        plat::Dc dc(other);
        empty.Draw(&dc, nullptr);
    }
    EXPECT_FALSE(AnyPixel(other, {0, 0, 50, 50}, [](plat::Color c) { return c != plat::rgb(0, 0, 0); }));
}

TEST(DrawTip, AToolTipIsLightBlueAndARepaintKeepsItsPlace)
{
    Settings();
    CDrawTip tip(plat::Rect{10, 10, 110, 60});
    tip.AddStyle(kTipStyleDelayed);
    tip.SetText("代码");
    QImage image = BlackImage(200, 100);
    plat::Rect first, second;
    {
        plat::Dc dc(image);
        tip.Draw(&dc, nullptr);
        tip.GetRect(&first);
        tip.Draw(&dc, nullptr);
        tip.GetRect(&second);
    }
    EXPECT_EQ(PixelAt(image, 11, 11), plat::rgb(80, 168, 255));
    EXPECT_EQ(first, second) << "no drift from one paint to the next";
    tip.Show(false, nullptr, false);
    QImage hidden = BlackImage(200, 100);
    {
        plat::Dc dc(hidden);
        tip.Draw(&dc, nullptr);
    }
    EXPECT_FALSE(AnyPixel(hidden, {0, 0, 200, 100}, [](plat::Color c) { return c != plat::rgb(0, 0, 0); }));
}

// The delayed tip on a view window, the clock driven by the test.
class DelayedTip : public ::testing::Test {
protected:
    void SetUp() override
    {
        charttest::EnsureApp();
        plat::test::useSimulatedTimers(true);
        plat::CreateParams p;
        p.style = plat::WS_POPUP | plat::WS_VISIBLE;
        p.rect = {0, 0, 300, 200};
        ASSERT_TRUE(host.create(p));
        view.window = &host;
        tip.AddStyle(kTipStyleDelayed);
        tip.SetText("提示");
        plat::setCursorPos({50, 50});
    }
    void TearDown() override { plat::test::useSimulatedTimers(false); }
    void Place()
    {
        const plat::Rect r{40, 40, 140, 80};
        tip.SetRect(&r, &view);
    }
    plat::Window host;
    charttest::RecordingView view;
    CDrawTip tip;
};

TEST_F(DelayedTip, UnderAMovingMouseItNeverShows)
{
    for (int i = 0; i < 5; ++i) {
        Place();
        plat::test::advanceSimulatedTime(300);
        plat::setCursorPos({60 + i * 7, 50});
        EXPECT_FALSE(tip.IsVisible()) << i;
    }
    plat::test::advanceSimulatedTime(400);
    EXPECT_FALSE(tip.IsVisible()) << "the mouse moved before the delay ended";
}

TEST_F(DelayedTip, AtRestItShowsAfter400MsAndHidesThreeSecondsLater)
{
    Place();
    EXPECT_FALSE(tip.IsVisible());
    plat::Rect r;
    tip.GetRect(&r);
    EXPECT_EQ(r.left, 50) << "below and right of the point";
    EXPECT_EQ(r.top, 50);
    plat::test::advanceSimulatedTime(399);
    EXPECT_FALSE(tip.IsVisible());
    plat::test::advanceSimulatedTime(1);
    EXPECT_TRUE(tip.IsVisible());
    plat::test::advanceSimulatedTime(2999);
    EXPECT_TRUE(tip.IsVisible());
    plat::test::advanceSimulatedTime(1);
    EXPECT_FALSE(tip.IsVisible());
    EXPECT_FALSE(plat::test::hasSimulatedTimer(host.id(), tip.GetHandle()));
}

TEST(DrawTitle, RepaintsInTheChangedColourEntry)
{
    Settings();
    ColorProperty* entry = GetPublicData()->FindColorEntry("名称文本");
    ASSERT_NE(entry, nullptr);
    const plat::Color saved = entry->crColor;
    CDrawTitle title(plat::Rect{0, 0, 120, 20}, "浦发银行", entry, plat::DT_CENTER | plat::DT_VCENTER | plat::DT_SINGLELINE);
    for (plat::Color colour : {plat::rgb(250, 10, 10), plat::rgb(10, 250, 10)}) {
        entry->crColor = colour;
        QImage image = BlackImage(120, 20);
        {
            plat::Dc dc(image);
            title.Draw(&dc, nullptr);
        }
        EXPECT_TRUE(AnyPixel(image, {0, 0, 120, 20}, [&](plat::Color c) { return c == colour; }));
    }
    entry->crColor = saved;
    charttest::RecordingView view;
    title.SetText("银行", &view);
    EXPECT_EQ(title.GetTitle(), "银行");
    EXPECT_EQ(view.invalidations.size(), 1u);
}

} // namespace DrawTipTest_local

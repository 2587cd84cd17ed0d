// The cursor label tip: where its text box goes inside its rectangle, and what it paints.
#include "chart/drawing/DrawTip.h"

#include <QImage>
#include <gtest/gtest.h>

#include "chart/PainterTestSupport.h"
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
        {kTipStyleTime | kTipStyleAlignEnd, {100, 200, 200, 220}, {170, 200, 200, 212}},
        {kTipStyleValue, {0, 50, 40, 150}, {0, 50, 30, 62}},
        {kTipStyleValue, {0, 150, 40, 50}, {0, 138, 30, 150}},  // bottom above top: ends at the top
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
    ColorProperty* fill = GetPublicData()->FindColorEntry("最新价背景块颜色");
    ASSERT_NE(fill, nullptr);
    const plat::Color saved = fill->crColor;
    fill->crColor = plat::rgb(0, 0, 250);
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
    EXPECT_EQ(PixelAt(image, 11, 12), plat::rgb(0, 0, 250));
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
    fill->crColor = saved;
}

} // namespace DrawTipTest_local

// The K-line figure's intraday bar layout and the bar lookups the page's cross cursor uses.
#include "chart/figures/DrawTechKLine.h"

#include <gtest/gtest.h>

#include "chart/objects/ChartObjectsTestSupport.h"

namespace IntradayBarLayoutTest_local {

class IntradayLayout : public ::testing::Test {
protected:
    void SetUp() override
    {
        charttest::EnsureApp();
        figure.SetIntradayLayout(true);
        figure.SetDataCount(241);
    }
    // Figure rectangle 40..340 wide: 298 pixels over 240 steps.
    CDrawTechKLine figure{plat::Rect{0, 0, 390, 200}, plat::Rect{40, 20, 50, 0}};
};

TEST_F(IntradayLayout, BarsSpreadEvenlyOverTheFigureWidth)
{
    for (int i : {0, 1, 120, 240})
        EXPECT_EQ(figure.GetBarXAbs(i), int(40 + 1 + i * 298.0 / 240 + 0.5)) << "bar " << i;
    EXPECT_EQ(figure.GetBarXAbs(241), -1) << "the entry after the last is the right edge, no bar";
    EXPECT_EQ(figure.GetBarXAbs(-1), -1);
    EXPECT_EQ(figure.GetBarX(241), -1.0);
}

TEST_F(IntradayLayout, BarNumbersAreOneBasedAndMinusOneOffTheBars)
{
    const int x = figure.GetBarXAbs(100);
    EXPECT_EQ(figure.GetBarNumberAt({x, 50}, true), 101);
    EXPECT_EQ(figure.GetBarNumberAt({figure.GetBarXAbs(0), 50}, true), 1);
    EXPECT_EQ(figure.GetBarNumberAt({10, 50}, true), -1) << "left of the figure";
    EXPECT_EQ(figure.GetBarNumberAt({x, 5}, true), -1) << "above the figure";
}

TEST_F(IntradayLayout, TheKLineLayoutIsLeftAlone)
{
    CDrawTechKLine kline(plat::Rect{0, 0, 390, 200}, plat::Rect{});
    kline.SetDataCount(241);
    EXPECT_EQ(kline.GetBarXAbs(0), -1);
    kline.SetBarPositions({{5.0f, 7}, {9.0f, 8}, {12.0f, 9}});
    EXPECT_EQ(kline.GetBarXAbs(8), 9);
}

} // namespace IntradayBarLayoutTest_local

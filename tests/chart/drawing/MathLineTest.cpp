// The pixel line geometry of the drawing tools: crossings, clipping, distance and picking.
#include "chart/drawing/MathLine.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>

namespace mathlinetest_local {

TEST(MathLine, EqualXIsVerticalAndHorizontalLinesHaveNoX)
{
    const CMathLine vertical(5, 1, 5, 1);
    EXPECT_TRUE(vertical.m_bVertical);
    EXPECT_EQ(vertical.m_slope, DBL_MAX);
    int v = 99;
    EXPECT_FALSE(vertical.GetYAt(3, &v));
    EXPECT_EQ(v, 99);
    EXPECT_TRUE(vertical.GetXAt(40, &v));
    EXPECT_EQ(v, 5);

    const CMathLine flat(0, 7, 10, 7);
    EXPECT_FALSE(flat.GetXAt(3, &v));
    plat::Rect s;
    EXPECT_EQ(flat.ClipToRect({0, 0, 20, 7}, &s), 2) << "bottom edge included";
    EXPECT_EQ(s, (plat::Rect{0, 7, 20, 7}));
    EXPECT_EQ(flat.ClipToRect({0, 8, 20, 30}, &s), 0);
}

TEST(MathLine, ParallelLinesDoNotCrossAndAVerticalAlwaysDoes)
{
    plat::Point p{1, 1};
    EXPECT_FALSE(CMathLine(0, 0, 10, 5).Intersect(CMathLine(0, 3, 10, 8), &p));
    EXPECT_FALSE(CMathLine(0, 0, 10, 5).Intersect(CMathLine(0, 0, 10, 5), &p));
    EXPECT_FALSE(CMathLine(2, 0, 2, 5).Intersect(CMathLine(4, 0, 4, 5), &p));
    EXPECT_EQ(p, (plat::Point{1, 1}));
    EXPECT_TRUE(CMathLine(3, 0, 3, 9).Intersect(CMathLine(0, 0, 10, 10), &p));
    EXPECT_EQ(p, (plat::Point{3, 3}));
    EXPECT_TRUE(CMathLine(0, 0, 10, 10).Intersect(CMathLine(0, 10, 10, 0), &p));
    EXPECT_EQ(p, (plat::Point{5, 5}));
}

TEST(MathLine, ClippingMissesOrTouchesACorner)
{
    plat::Rect s{1, 1, 1, 1};
    EXPECT_EQ(CMathLine(0, 50, 10, 60).ClipToRect({0, 0, 20, 20}, &s), 0);
    EXPECT_EQ(s, (plat::Rect{0, 0, 0, 0}));
    EXPECT_EQ(CMathLine(-10, 10, 10, -10).ClipToRect({0, 0, 20, 20}, &s), 2) << "through the corner only";
    EXPECT_EQ(s, (plat::Rect{0, 0, 0, 0}));
    EXPECT_EQ(CMathLine(0, 5, 20, 15).ClipToRect({0, 0, 40, 40}, &s), 2);
    EXPECT_EQ(s, (plat::Rect{0, 5, 40, 25}));
}

TEST(MathLine, NearIsWithinTwoPixelsAndPickingStaysInTheSegment)
{
    const CMathLine flat(0, 10, 10, 10);
    EXPECT_TRUE(flat.IsNear({5, 12}));
    EXPECT_FALSE(flat.IsNear({5, 13}));
    EXPECT_EQ(flat.Distance({5, 13}), 3);
    EXPECT_EQ(CMathLine(4, 0, 4, 9).Distance({1, 3}), -3);

    const CMathBreakLine segment(0, 0, 10, 10);
    EXPECT_TRUE(segment.HitTest({5, 5}));
    EXPECT_FALSE(segment.HitTest({20, 20})) << "on the line beyond both ends";
    EXPECT_TRUE(CMathBreakLine().IsEmpty());
    EXPECT_FALSE(segment.IsEmpty());
}

} // namespace mathlinetest_local

namespace mathlinetest_more {

TEST(MathLine, ALineEnteringAtACornerKeepsItsFarEnd)
{
    const struct {
        plat::Point a, b;
        plat::Rect rect;
        int answer;
        plat::Rect clipped;
    } cases[] = {
        {{0, 0}, {10, 5}, {0, 0, 10, 10}, 2, {0, 0, 10, 5}},      // through the top-left corner, slope 1/2
        {{0, 0}, {10, 10}, {0, 0, 10, 10}, 2, {0, 0, 10, 10}},    // the diagonal
        {{0, 0}, {5, 10}, {0, 0, 10, 10}, 2, {0, 0, 5, 10}},      // steep: the bottom edge ends it
        {{-10, 10}, {10, -10}, {0, 0, 20, 20}, 2, {0, 0, 0, 0}},  // touching the corner only
        {{0, 3}, {10, 3}, {0, 0, 10, 10}, 2, {0, 3, 10, 3}},      // horizontal inside: full width
    };
    for (const auto& c : cases) {
        plat::Rect s{7, 7, 7, 7};
        EXPECT_EQ(CMathLine(c.a.x, c.a.y, c.b.x, c.b.y).ClipToRect(c.rect, &s), c.answer)
            << c.a.x << "," << c.a.y << "-" << c.b.x << "," << c.b.y;
        EXPECT_EQ(s, c.clipped) << c.a.x << "," << c.a.y << "-" << c.b.x << "," << c.b.y;
    }
}

TEST(MathLine, FarCoordinatesStopAtTheIntRange)
{
    const CMathLine steep(-2000000000, -2000000000, 2000000000, 2000000000);
    int v = 0;
    ASSERT_TRUE(steep.GetYAt(2000000000, &v));
    EXPECT_EQ(v, 2000000000);
    const CMathLine slanted(-2000000000, 2000000000, 2000000000, -1999999999);
    ASSERT_TRUE(slanted.GetXAt(2000000000, &v));
    EXPECT_EQ(v, -2000000000);
    const CMathLine gentle(0, 0, 2000000000, 1);
    ASSERT_TRUE(gentle.GetXAt(2000000000, &v));
    EXPECT_EQ(v, INT_MAX) << "beyond the range stops at its end";
    ASSERT_TRUE(gentle.GetXAt(-2000000000, &v));
    EXPECT_EQ(v, INT_MIN);
    EXPECT_LT(gentle.Distance({-2000000000, 2000000000}), -1999999000) << "squares summed without overflow; left of the foot";
    plat::Point p;
    EXPECT_TRUE(gentle.Intersect(CMathLine(0, 0, 2000000000, 2), &p));
    plat::Rect s;
    EXPECT_GE(CMathLine(-2000000000, -2000000000, 2000000000, 1999999999).ClipToRect({0, 0, 100, 100}, &s), 1);
}

TEST(MathLine, LastWeekdayOfMonthStepsBackOverTheWeekend)
{
    const struct {
        int year, month, day;
    } cases[] = {
        {2024, 2, 29},   // a Thursday in a leap year
        {2023, 9, 29},   // the 30th is a Saturday
        {2024, 3, 29},   // the 31st is a Sunday
        {2000, 2, 29},   // divisible by 400
        {1900, 2, 28},   // divisible by 100: no leap day; the 28th is a Wednesday
        {2023, 12, 29},  // the 31st is a Sunday
        {2024, 1, 31},   // a Wednesday
    };
    for (const auto& c : cases)
        EXPECT_EQ(LastWeekdayOfMonth(c.year, c.month), c.day) << c.year << "-" << c.month;
    EXPECT_EQ(LastWeekdayOfMonth(2024, 13), 0);
}

} // namespace mathlinetest_more

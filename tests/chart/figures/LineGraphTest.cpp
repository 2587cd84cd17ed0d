// The generic line graph: ids of segments and series, values, the still drawing in pixels, the
// cursor line and the animation's steps.
#include "chart/figures/2DLineGraph.h"

#include <QImage>

#include <gtest/gtest.h>

#include "chart/objects/ChartObjectsTestSupport.h"
#include "platform/paint/Dc.h"
#include "platform/ui/ModalHook.h"
#include "platform/ui/Window.h"

namespace LineGraphTest_local {

constexpr plat::Color kAxis = plat::rgb(0, 0, 255);
constexpr plat::Color kSeriesColour = plat::rgb(255, 0, 0);

std::vector<int> SegmentIds(const C2DLineGraph& g)
{
    std::vector<int> ids;
    for (const auto& s : g.GetSegments())
        ids.push_back(s.id);
    return ids;
}

// Counts the pixels of a colour.
int CountColour(const QImage& image, plat::Color c)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += plat::fromPixel(image.pixel(x, y)) == c;
    return n;
}

QImage DrawGraph(C2DLineGraph& g)
{
    QImage image(300, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    plat::Dc dc(image);
    g.Draw(dc);
    return image;
}

class LineGraph : public ::testing::Test {
protected:
    void SetUp() override
    {
        charttest::EnsureApp();
        plat::setModalHook([this](const plat::ModalRequest& r) {
            boxes.push_back(r.text);
            return 1;
        });
    }
    void TearDown() override { plat::setModalHook(nullptr); }
    std::vector<std::string> boxes;
};

TEST_F(LineGraph, IdsOnlyGrowSoRemovalsNeverRepeatOne)
{
    C2DLineGraph g(20, 10, 280, 180, 0);
    g.AddSegment("a");
    g.AddSegment("b");
    g.AddSegment("c");
    g.AddSeries("s1", kSeriesColour);
    g.RemoveSegment(2);
    g.AddSegment("d");
    EXPECT_EQ(SegmentIds(g), (std::vector<int>{1, 3, 4}));
    ASSERT_EQ(g.GetSeriesList()[0].points.size(), 3u);
    EXPECT_EQ(g.GetSeriesList()[0].points[2].segmentId, 4);
    g.RemoveSegment(9); // no such id: nothing changes
    EXPECT_EQ(g.GetSegmentCount(), 3);

    g.AddSeries("s2", kSeriesColour);
    g.AddSeries("s3", kSeriesColour);
    g.RemoveSeries(2);
    g.AddSeries("s4", kSeriesColour);
    ASSERT_EQ(g.GetSeriesCount(), 3);
    EXPECT_EQ(g.GetSeriesList()[2].id, 4);
    EXPECT_TRUE(boxes.empty());
    g.RemoveSeries(2); // gone already
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Series index is out of bounds...");
    EXPECT_EQ(g.GetSeriesCount(), 3);

    g.RemoveSegmentsAfter(1);
    EXPECT_EQ(SegmentIds(g), (std::vector<int>{1}));
    EXPECT_EQ(g.GetSeriesList()[0].points.size(), 1u);
}

TEST_F(LineGraph, SeriesNeedSegments)
{
    C2DLineGraph g(20, 10, 280, 180, 0);
    g.AddSeries("s", kSeriesColour);
    EXPECT_EQ(g.GetSeriesCount(), 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "No graph segments...");
}

TEST_F(LineGraph, SetValuePastTheLastSegmentAddsOneFirst)
{
    C2DLineGraph g(20, 10, 280, 180, 0);
    g.AddSegment("一");
    g.AddSegment("二");
    g.AddSeries("s", kSeriesColour);
    g.SetValue(3, 1, 7.5);
    ASSERT_EQ(g.GetSegmentCount(), 3);
    EXPECT_EQ(g.GetSegments()[2].name, "2");
    EXPECT_DOUBLE_EQ(g.GetSeriesList()[0].points[2].value, 7.5);
    g.SetValue(1, 5, 1.0); // no such series
    EXPECT_DOUBLE_EQ(g.GetSeriesList()[0].points[0].value, 0.0);
    EXPECT_EQ(g.SetPoint(1, 5, 1.0, 0), nullptr);
    EXPECT_NE(g.SetPoint(1, 1, 2.0, 3), nullptr);
    EXPECT_EQ(g.GetSeriesList()[0].points[0].flag, 3u);
}

TEST_F(LineGraph, OneSegmentOrNoSeriesDrawsTheAxesOnly)
{
    struct Case {
        const char* name;
        int segments;
        bool series;
    } cases[] = {{"one segment", 1, true}, {"no series", 3, false}, {"nothing", 0, false}};
    for (const Case& c : cases) {
        C2DLineGraph g(20, 10, 280, 180, 0);
        g.SetOptions(C2DLineGraph::kValueLabels | C2DLineGraph::kSegmentLabels, kAxis);
        for (int i = 0; i < c.segments; ++i)
            g.AddSegment("x");
        if (c.series) {
            g.AddSeries("s", kSeriesColour);
            g.SetValue(1, 1, 5.0);
        }
        const QImage image = DrawGraph(g);
        EXPECT_GT(CountColour(image, kAxis), 100) << c.name;
        EXPECT_EQ(CountColour(image, kSeriesColour), 0) << c.name;
    }
}

TEST_F(LineGraph, StillDrawingJoinsThePointsAndMarksNegativeZero)
{
    C2DLineGraph g(20, 10, 280, 180, 0);
    g.SetOptions(0, kAxis);
    for (int i = 0; i < 4; ++i)
        g.AddSegment("s");
    g.AddSeries("s", kSeriesColour);
    const double values[] = {-10, 30, 10, 20};
    for (int i = 0; i < 4; ++i)
        g.SetValue(i + 1, 1, values[i]);
    const QImage image = DrawGraph(g);
    EXPECT_GT(CountColour(image, kSeriesColour), 50);
    // The zero level: y + 0.93 h - trunc(0.8 h * 10 / 40) = 10 + 167 - 36.
    const int zeroY = int(10 + 0.93 * 180) - int(0.8 * 180 * 10.0 / 40.0);
    int dots = 0;
    for (int x = 20; x < 280; x += 5)
        dots += plat::fromPixel(image.pixel(x, zeroY)) == kAxis;
    EXPECT_GE(dots, 40);
    EXPECT_NE(plat::fromPixel(image.pixel(22, zeroY)), kAxis);
    const auto& points = g.GetSeriesList()[0].points;
    EXPECT_DOUBLE_EQ(points[0].screen.x, 20 + 240 / 4 / 2.0); // half a segment of (280 - 2 x 20) / 4
    EXPECT_EQ(int(points[1].screen.y), int(10 + 0.93 * 180) - int(0.8 * 180));

    C2DLineGraph positive(20, 10, 280, 180, 0);
    positive.SetOptions(0, kAxis);
    positive.AddSegment("a");
    positive.AddSegment("b");
    positive.AddSeries("s", kSeriesColour);
    positive.SetValue(1, 1, 1.0);
    positive.SetValue(2, 1, 2.0);
    const QImage plain = DrawGraph(positive);
    const int y = int(10 + 0.93 * 180) - int(0.8 * 180 * 0.0);
    int plainDots = 0;
    for (int x = 40; x < 280; x += 5)
        plainDots += plat::fromPixel(plain.pixel(x, y - 40)) == kAxis;
    EXPECT_EQ(plainDots, 0);
}

TEST_F(LineGraph, EqualValuesSitAtMidHeight)
{
    C2DLineGraph g(20, 10, 280, 180, 0);
    g.AddSegment("a");
    g.AddSegment("b");
    g.AddSeries("s", kSeriesColour);
    g.SetValue(1, 1, 4.0);
    g.SetValue(2, 1, 4.0);
    DrawGraph(g);
    const int mid = int(10 + 0.93 * 180) - int(0.8 * 180 * 0.5);
    for (const auto& p : g.GetSeriesList()[0].points)
        EXPECT_EQ(int(p.screen.y), mid);
}

TEST_F(LineGraph, TheFirstMoveAfterADrawErasesNothing)
{
    plat::Window frame;
    plat::CreateParams params;
    params.rect = plat::Rect{0, 0, 320, 220};
    ASSERT_TRUE(frame.create(params));
    plat::Window canvas;
    ASSERT_TRUE(canvas.createChild(frame, plat::Rect{0, 0, 300, 200}, 1, plat::WS_CHILD | plat::WS_VISIBLE));
    {
        plat::ClientDc client(canvas);
        client->fillSolidRect(plat::Rect{0, 0, 300, 200}, plat::rgb(255, 255, 255));
    }
    C2DLineGraph g(0, 0, 300, 200, 0);
    g.SetOptions(C2DLineGraph::kTrackCursor, kAxis);
    g.SetCursorWindow(&canvas);
    auto pixel = [&](int x, int y) {
        plat::ClientDc client(canvas);
        return client->getPixel(x, y);
    };
    const plat::Color xorRed = plat::rgb(0, 255, 255); // red XOR white
    g.OnMouseMove(0, 50, 0);
    EXPECT_EQ(pixel(50, 100), xorRed);
    g.OnMouseMove(0, 80, 0);
    EXPECT_EQ(pixel(50, 100), plat::rgb(255, 255, 255)); // erased
    EXPECT_EQ(pixel(80, 100), xorRed);
    QImage elsewhere(300, 200, QImage::Format_RGB32);
    {
        plat::Dc dc(elsewhere);
        g.Draw(dc);
    }
    EXPECT_EQ(g.GetLastCursorPoint(), (plat::Point{-1, -1}));
    g.OnMouseMove(0, 120, 0);
    EXPECT_EQ(pixel(80, 100), xorRed); // not erased after the draw
    EXPECT_EQ(pixel(120, 100), xorRed);
    EXPECT_EQ(pixel(120, 189), xorRed);
    EXPECT_EQ(pixel(120, 195), plat::rgb(255, 255, 255)); // the line ends at 0.95 of the height

    C2DLineGraph off(0, 0, 300, 200, 0);
    off.SetCursorWindow(&canvas);
    off.OnMouseMove(0, 200, 0); // without the tracking flag
    EXPECT_EQ(pixel(200, 100), plat::rgb(255, 255, 255));
}

TEST_F(LineGraph, AnimationSteps)
{
    C2DLineGraph g(20, 10, 280, 180, 0);
    for (int i = 0; i < 4; ++i)
        g.AddSegment("s");
    g.AddSeries("a", kSeriesColour);
    g.AddSeries("b", kAxis);
    for (int i = 0; i < 4; ++i)
        g.SetValue(i + 1, 1, 10.0 * (i + 1));
    g.AnimationStep(); // still mode: nothing
    EXPECT_EQ(g.GetProgress(), 0);
    g.StartAnimation(1, C2DLineGraph::kAnimateOneByOne);
    g.AnimationStep();
    EXPECT_EQ(g.GetProgress(), 2);
    int ticks = 0;
    while (g.GetSeriesCounter() == 0 && ticks < 1000) {
        g.AnimationStep();
        ++ticks;
    }
    EXPECT_EQ(g.GetSeriesCounter(), 1);
    EXPECT_LT(g.GetProgress(), 4);
    while (!g.IsPaused() && ticks < 2000) {
        g.AnimationStep();
        ++ticks;
    }
    EXPECT_TRUE(g.IsPaused());
    const QImage paused = DrawGraph(g);
    EXPECT_GT(CountColour(paused, kSeriesColour), 0);
    for (int i = 0; i < 30 && g.IsPaused(); ++i)
        g.AnimationStep();
    EXPECT_FALSE(g.IsPaused());
    EXPECT_EQ(g.GetSeriesCounter(), 0);

    g.StartAnimation(1, C2DLineGraph::kAnimateTogether);
    EXPECT_EQ(g.GetStage(), 0);
    const QImage first = DrawGraph(g);
    EXPECT_EQ(CountColour(first, kSeriesColour), 0); // nothing while the stage is 0
}

TEST_F(LineGraph, LegendShowsASwatchPerSeries)
{
    C2DLineGraph g(0, 0, 200, 200, 0);
    g.SetLegendExtent(300, 0);
    g.SetLegendBackground(plat::rgb(250, 250, 200));
    g.AddSegment("a");
    g.AddSeries("甲", kSeriesColour);
    g.AddSeries("乙", kAxis);
    QImage image(320, 220, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        plat::Dc dc(image);
        g.DrawLegend(dc);
    }
    EXPECT_GT(CountColour(image, plat::rgb(250, 250, 200)), 100);
    EXPECT_EQ(CountColour(image, kSeriesColour), 15 * 10);
    EXPECT_EQ(CountColour(image, kAxis), 15 * 10);
    for (int y = 0; y < 220; ++y)
        if (plat::fromPixel(image.pixel(192, y)) == kSeriesColour) {
            EXPECT_EQ(plat::fromPixel(image.pixel(191, y)), plat::rgb(250, 250, 200)); // swatch from 0.96 w
            break;
        }
}

} // namespace LineGraphTest_local

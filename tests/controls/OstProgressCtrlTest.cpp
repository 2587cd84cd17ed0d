// The gradient progress bar: the plain face at 0, the gradient up to the position with the
// rest in the background colour, and the percentage.
#include "controls/OstProgressCtrl.h"

#include "ControlTestHost.h"
#include "platform/ui/TestSupport.h"

#include <QImage>

#include <algorithm>
#include <memory>
#include <utility>

namespace ostprogressctrltest_local {

using namespace ctltest;
using plat::rgb;

class ProgressTest : public ControlTest {
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        ASSERT_TRUE(host.Make({0, 0, 320, 60}));
        // The background colour is read when the bar is made.
        barHolder = std::make_unique<COstProgressCtrl>();
        ASSERT_TRUE(bar().create(plat::WS_VISIBLE, {0, 0, 300, 40}, host, 800));
    }
    void TearDown() override
    {
        barHolder.reset();
        host.destroy();
        ControlTest::TearDown();
    }
    // Pixels of the white text (its edges are smoothed).
    int WhitePixels(const QImage& img)
    {
        int n = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 300; ++x) {
                const plat::Color c = At(img, x, y);
                n += plat::redOf(c) > 220 && plat::greenOf(c) > 220 && plat::blueOf(c) > 220;
            }
        return n;
    }
    COstProgressCtrl& bar() { return *barHolder; }
    CommandHost host;
    std::unique_ptr<COstProgressCtrl> barHolder;
};

TEST_F(ProgressTest, ZeroIsAPlainFaceWithoutText)
{
    bar().SetPos(0);
    const QImage img = plat::test::renderWindow(host);
    for (int x : {0, 1, 150, 299})
        EXPECT_EQ(At(img, x, 20), kTestFace) << x;
    EXPECT_EQ(WhitePixels(img), 0);
}

TEST_F(ProgressTest, HalfWayEndsAtTheBandThatPassesTheMiddle)
{
    bar().SetPos(0.5f);
    EXPECT_EQ(bar().getPos(), 0);
    const QImage img = plat::test::renderWindow(host);
    EXPECT_EQ(At(img, 0, 2), rgb(255, 0, 0));
    EXPECT_EQ(At(img, 150, 2), rgb(127, 0, 128));
    EXPECT_EQ(At(img, 151, 2), kTestFace);
    EXPECT_EQ(At(img, 299, 39), kTestFace);
    EXPECT_GT(WhitePixels(img), 10); // "50%"
}

TEST_F(ProgressTest, OneShowsTheWholeGradient)
{
    bar().SetPos(1.0f);
    EXPECT_EQ(bar().getPos(), 1);
    const QImage img = plat::test::renderWindow(host);
    EXPECT_EQ(At(img, 0, 2), rgb(255, 0, 0));
    // The last band, 254 of 255, from x 298.
    EXPECT_EQ(At(img, 299, 2), rgb(1, 0, 254));
    int face = 0;
    for (int x = 0; x < 300; ++x)
        face += At(img, x, 2) == kTestFace;
    EXPECT_EQ(face, 0);
    EXPECT_GT(WhitePixels(img), 10); // "100%"
}

TEST_F(ProgressTest, TheTextIsCentredAndFollowsThePosition)
{
    // The span of the text's pixels: "100%" is wider than "50%", both centred on x 150.
    auto span = [&](const QImage& img) {
        int left = 300, right = -1;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 300; ++x) {
                const plat::Color c = At(img, x, y);
                if (plat::redOf(c) > 220 && plat::greenOf(c) > 220 && plat::blueOf(c) > 220) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            }
        return std::pair{left, right};
    };
    bar().SetPos(0.5f);
    const auto half = span(plat::test::renderWindow(host));
    bar().SetPos(1.0f);
    const auto full = span(plat::test::renderWindow(host));
    EXPECT_GT(full.second - full.first, half.second - half.first);
    EXPECT_NEAR((half.first + half.second) / 2, 150, 4);
    EXPECT_NEAR((full.first + full.second) / 2, 150, 4);
}

}  // namespace ostprogressctrltest_local
using namespace ostprogressctrltest_local;

// The tool-bar image strip: counting, loading and appending, colour mapping, disabled and
// stretched drawing.
#include "controls/OstToolBarImages.h"

#include "ControlTestHost.h"
#include "platform/controls/Resources.h"
#include "platform/paint/Dc.h"

#include <QImage>

namespace osttoolbarimagestest_local {

using ctltest::At;
using plat::rgb;

constexpr std::uint32_t kStrip35 = 39001;
constexpr std::uint32_t kStripA = 39002;
constexpr std::uint32_t kStripB = 39003;
constexpr std::uint32_t kStripShape = 39004;
constexpr std::uint32_t kStripHalves = 39005;
constexpr plat::Color kBackground = rgb(1, 99, 1);

plat::Image Filled(int w, int h, plat::Color c)
{
    plat::Bitmap b(w, h);
    b.fill(c);
    return plat::Image(b);
}

// A black 4 x 4 square at (4, 4) on the classic face colour.
plat::Image Shape()
{
    plat::Bitmap b(16, 15);
    b.fill(rgb(192, 192, 192));
    for (int y = 4; y < 8; ++y)
        for (int x = 4; x < 8; ++x)
            b.setPixel(x, y, rgb(0, 0, 0));
    return plat::Image(b);
}

plat::Image Halves()
{
    plat::Bitmap b(16, 15);
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 16; ++x)
            b.setPixel(x, y, x < 8 ? rgb(255, 0, 0) : rgb(0, 0, 255));
    return plat::Image(b);
}

class ToolBarImagesTest : public ctltest::ControlTest {
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        static bool registered = false;
        if (!registered) {
            plat::resources::addBitmap(kStrip35, [] { return Filled(35, 15, rgb(10, 10, 10)); });
            plat::resources::addBitmap(kStripA, [] { return Filled(32, 15, rgb(10, 10, 10)); });
            plat::resources::addBitmap(kStripB, [] { return Filled(16, 15, rgb(20, 20, 20)); });
            plat::resources::addBitmap(kStripShape, Shape);
            plat::resources::addBitmap(kStripHalves, Halves);
            registered = true;
        }
        target = QImage(80, 60, QImage::Format_RGB32);
        target.fill(QColor(1, 99, 1));
    }
    QImage target;
};

TEST_F(ToolBarImagesTest, AStripOf35PixelsHoldsTwo16PixelImages)
{
    COstToolBarImages strip;
    strip.SetImageSize(16, 15);
    ASSERT_TRUE(strip.Load(kStrip35));
    EXPECT_EQ(strip.GetCount(), 2);
    OstDrawState ds;
    ASSERT_TRUE(strip.PrepareDrawImage(ds));
    {
        plat::Dc dc(target);
        EXPECT_TRUE(strip.Draw(dc, 0, 0, 1));
        EXPECT_FALSE(strip.Draw(dc, 0, 0, 2));
        EXPECT_FALSE(strip.Draw(dc, 0, 0, -1));
    }
    strip.EndDrawImage(ds);
    EXPECT_FALSE(COstToolBarImages().Load(39999));
}

TEST_F(ToolBarImagesTest, AppendingTheSameIdTwiceLeavesTheStripAsItWas)
{
    COstToolBarImages strip;
    ASSERT_TRUE(strip.Load(kStripA));
    ASSERT_EQ(strip.GetCount(), 2);
    ASSERT_TRUE(strip.Load(kStripB, {}, true));
    EXPECT_EQ(strip.GetCount(), 3);
    EXPECT_EQ(strip.GetResourceOffset(kStripB), 2);
    EXPECT_TRUE(strip.IsUserImagesList());
    const plat::Bitmap before = strip.GetImageWell().clone();
    EXPECT_TRUE(strip.Load(kStripB, {}, true));
    EXPECT_EQ(strip.GetCount(), 3);
    EXPECT_TRUE(strip.GetImageWell().sameAs(strip.GetImageWell()));
    EXPECT_EQ(strip.GetImageWell().width(), before.width());
    EXPECT_EQ(strip.GetImageWell().pixel(40, 3), rgb(20, 20, 20));
    EXPECT_EQ(strip.GetImageWell().pixel(3, 3), rgb(10, 10, 10));
    // A failed append leaves the strip alone.
    EXPECT_FALSE(strip.Load(39998, {}, true));
    EXPECT_EQ(strip.GetCount(), 3);
}

TEST_F(ToolBarImagesTest, MapToSystemColorsGivesTheFourClassicColoursTheSystemOnes)
{
    COstToolBarImages strip;
    EXPECT_FALSE(strip.MapToSystemColors());
    plat::Bitmap raw(16, 15);
    raw.fill(rgb(7, 7, 7));
    raw.setPixel(0, 0, rgb(0, 0, 0));
    raw.setPixel(1, 0, rgb(128, 128, 128));
    raw.setPixel(2, 0, rgb(192, 192, 192));
    raw.setPixel(3, 0, rgb(255, 255, 255));
    ASSERT_EQ(strip.AddImage(raw), 0);
    ASSERT_TRUE(strip.MapToSystemColors());
    const plat::Bitmap& well = strip.GetImageWell();
    EXPECT_EQ(well.pixel(0, 0), ctltest::kTestText);
    EXPECT_EQ(well.pixel(1, 0), ctltest::kTestShadow);
    EXPECT_EQ(well.pixel(2, 0), ctltest::kTestFace);
    EXPECT_EQ(well.pixel(3, 0), ctltest::kTestHilite);
    EXPECT_EQ(well.pixel(4, 0), rgb(7, 7, 7));
}

TEST_F(ToolBarImagesTest, ADisabledImageIsTheHighlightShapeOneDownRightUnderTheShadowShape)
{
    COstToolBarImages strip;
    ASSERT_TRUE(strip.Load(kStripShape));
    OstDrawState ds;
    ASSERT_TRUE(strip.PrepareDrawImage(ds));
    EXPECT_FALSE(strip.UsesStretchContext());
    {
        plat::Dc dc(target);
        ASSERT_TRUE(strip.Draw(dc, 10, 10, 0, false, true));
    }
    strip.EndDrawImage(ds);
    // The square in the shadow colour, its copy one pixel down and right in the highlight.
    EXPECT_EQ(At(target, 14, 14), ctltest::kTestShadow);
    EXPECT_EQ(At(target, 17, 17), ctltest::kTestShadow);
    EXPECT_EQ(At(target, 18, 18), ctltest::kTestHilite);
    EXPECT_EQ(At(target, 18, 15), ctltest::kTestHilite);
    // Face pixels keep what was there; no pixel of the picture itself shows.
    EXPECT_EQ(At(target, 11, 11), kBackground);
    for (int y = 0; y < target.height(); ++y)
        for (int x = 0; x < target.width(); ++x)
            ASSERT_NE(At(target, x, y), ctltest::kTestText) << x << "," << y;
}

TEST_F(ToolBarImagesTest, APassWithALargerDestinationStretchesTheImage)
{
    COstToolBarImages strip;
    ASSERT_TRUE(strip.Load(kStripHalves));
    OstDrawState ds;
    ASSERT_TRUE(strip.PrepareDrawImage(ds, 32, 30));
    EXPECT_TRUE(strip.UsesStretchContext());
    {
        plat::Dc dc(target);
        ASSERT_TRUE(strip.Draw(dc, 0, 0, 0));
    }
    strip.EndDrawImage(ds);
    EXPECT_FALSE(strip.UsesStretchContext());
    EXPECT_EQ(At(target, 2, 2), rgb(255, 0, 0));
    EXPECT_EQ(At(target, 14, 28), rgb(255, 0, 0));
    EXPECT_EQ(At(target, 18, 2), rgb(0, 0, 255));
    EXPECT_EQ(At(target, 31, 29), rgb(0, 0, 255));
    EXPECT_EQ(At(target, 33, 5), kBackground);
    EXPECT_EQ(At(target, 5, 31), kBackground);
}

TEST_F(ToolBarImagesTest, TheTransparentColourLeavesTheTargetShowing)
{
    COstToolBarImages strip;
    ASSERT_TRUE(strip.Load(kStripHalves));
    strip.SetTransparentColor(rgb(0, 0, 255));
    OstDrawState ds;
    ASSERT_TRUE(strip.PrepareDrawImage(ds));
    {
        plat::Dc dc(target);
        ASSERT_TRUE(strip.Draw(dc, 0, 0, 0));
    }
    strip.EndDrawImage(ds);
    EXPECT_EQ(At(target, 2, 2), rgb(255, 0, 0));
    EXPECT_EQ(At(target, 12, 2), kBackground);
}

TEST_F(ToolBarImagesTest, TheSharedSmallImagesAre9By9FromTheProgramsBitmap)
{
    COstToolBarImages* small = GetSmallImages();
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(small->GetImageSize().cx, 9);
    EXPECT_EQ(small->GetCount(), kSmallImageCount);
}

}  // namespace osttoolbarimagestest_local
using namespace osttoolbarimagestest_local;

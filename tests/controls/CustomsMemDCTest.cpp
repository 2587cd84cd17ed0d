// The off-screen drawing surface: drawn in the target's coordinates, copied in one piece when
// it goes; a printing target is drawn into directly.
#include <gtest/gtest.h>

#include <QImage>

#include "controls/CustomsMemDC.h"
#include "platform/paint/Dc.h"

namespace {

constexpr plat::Color kRed = 0x0000FF;
constexpr plat::Color kWhite = 0xFFFFFF;

TEST(CustomsMemDC, DrawsOffScreenAndCopiesTheRectangleWhenItGoes)
{
    QImage image(60, 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    plat::Dc target(image);
    {
        CCustomsMemDC mem(target, plat::Rect{10, 10, 30, 30});
        EXPECT_TRUE(mem.IsMemDC());
        mem->fillSolidRect(plat::Rect{0, 0, 60, 60}, kRed);
        mem->setPixel(12, 13, 0x00FF00);  // the target's coordinates
        EXPECT_EQ(target.getPixel(15, 15), kWhite) << "nothing shows before the copy";
    }
    EXPECT_EQ(target.getPixel(15, 15), kRed);
    EXPECT_EQ(target.getPixel(12, 13), 0x00FF00u);
    EXPECT_EQ(target.getPixel(29, 29), kRed);
    EXPECT_EQ(target.getPixel(30, 30), kWhite) << "only the rectangle is copied";
    EXPECT_EQ(target.getPixel(5, 5), kWhite);
}

TEST(CustomsMemDC, AnEmptyRectangleMeansTheTargetsClipBox)
{
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    plat::Dc target(image);
    target.intersectClipRect(plat::Rect{5, 5, 20, 20});
    {
        CCustomsMemDC mem(target);
        EXPECT_EQ(mem.GetRect().left, 5);
        EXPECT_EQ(mem.GetRect().bottom, 20);
        mem->fillSolidRect(plat::Rect{0, 0, 40, 40}, kRed);
    }
    target.selectClipRgn(nullptr);
    EXPECT_EQ(target.getPixel(6, 6), kRed);
    EXPECT_EQ(target.getPixel(25, 25), kWhite);
}

// Each surface is the rectangle's: what draws by the clip box draws it only, and the picture put
// back is the rectangle's whatever the target held.
TEST(CustomsMemDC, EachSurfaceDrawsItsRectangleOnly)
{
    QImage image(60, 60, QImage::Format_RGB32);
    plat::Dc target(image);
    const plat::Rect rects[] = {{10, 10, 30, 30}, {0, 0, 20, 20}, {40, 45, 50, 50}, {0, 0, 25, 10}};
    plat::Color colour = 0x000010;
    for (const plat::Rect& rect : rects) {
        SCOPED_TRACE(testing::Message() << rect.left << "," << rect.top << " " << rect.width() << "x" << rect.height());
        image.fill(Qt::white);
        {
            CCustomsMemDC mem(target, rect);
            ASSERT_TRUE(mem.IsMemDC());
            plat::Rect clip;
            mem->getClipBox(clip);
            EXPECT_EQ(clip, rect);
            mem->fillSolidRect(clip, colour);
        }
        EXPECT_EQ(target.getPixel(rect.left, rect.top), colour);
        EXPECT_EQ(target.getPixel(rect.right - 1, rect.bottom - 1), colour);
        EXPECT_EQ(target.getPixel(rect.right, rect.bottom), kWhite);
        if (rect.left > 0) { EXPECT_EQ(target.getPixel(rect.left - 1, rect.top), kWhite); }
        colour += 0x101000;
    }
}

TEST(CustomsMemDC, APrintingTargetIsDrawnIntoDirectly)
{
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    plat::Dc target(image);
    target.setPrinting(true);
    CCustomsMemDC mem(target, plat::Rect{0, 0, 20, 20});
    EXPECT_FALSE(mem.IsMemDC());
    EXPECT_EQ(&mem.dc(), &target);
    mem->fillSolidRect(plat::Rect{0, 0, 10, 10}, kRed);
    EXPECT_EQ(target.getPixel(5, 5), kRed);
}

} // namespace

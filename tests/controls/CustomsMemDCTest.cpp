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

// A table repaints whole many times a second under pushes: it keeps its surface, which is taken
// again while the rectangle fits in it and made anew when it does not.
TEST(CustomsMemDC, AKeptSurfaceIsTakenAgainWhileTheRectangleFits)
{
    QImage image(60, 60, QImage::Format_RGB32);
    plat::Dc target(image);
    plat::Bitmap kept;
    const struct {
        plat::Rect rect;
        bool sameSurface;
        int width, height;  // the kept surface's after the paint
    } paints[] = {
        {{10, 10, 30, 30}, false, 20, 20},
        {{0, 0, 20, 20}, true, 20, 20},
        {{40, 45, 50, 50}, true, 20, 20},
        {{0, 0, 25, 10}, false, 25, 10},
        {{5, 5, 25, 15}, true, 25, 10},
    };
    plat::Color colour = 0x000010;
    for (const auto& p : paints) {
        SCOPED_TRACE(testing::Message() << p.rect.left << "," << p.rect.top << " " << p.rect.width() << "x"
                                        << p.rect.height());
        image.fill(Qt::white);
        const plat::Bitmap before = kept;
        {
            CCustomsMemDC mem(target, p.rect, kept);
            ASSERT_TRUE(mem.IsMemDC());
            plat::Rect clip;
            mem->getClipBox(clip);
            EXPECT_EQ(clip, p.rect) << "what draws by the clip box draws the rectangle only";
            mem->fillSolidRect(p.rect, colour);
        }
        EXPECT_EQ(kept.sameAs(before), p.sameSurface);
        EXPECT_EQ(kept.width(), p.width);
        EXPECT_EQ(kept.height(), p.height);
        // The picture is the rectangle's, whatever the surface held before.
        EXPECT_EQ(target.getPixel(p.rect.left, p.rect.top), colour);
        EXPECT_EQ(target.getPixel(p.rect.right - 1, p.rect.bottom - 1), colour);
        EXPECT_EQ(target.getPixel(p.rect.right, p.rect.bottom), kWhite);
        if (p.rect.left > 0) { EXPECT_EQ(target.getPixel(p.rect.left - 1, p.rect.top), kWhite); }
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

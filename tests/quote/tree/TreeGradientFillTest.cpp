// The tree's two-colour fills: channels from the colour's low three bytes, the scaled right edge.
#include <gtest/gtest.h>

#include "platform/paint/Dc.h"
#include "quote/tree/TreeGradientFill.h"

#include <QtGui/QImage>

namespace tree_gradient_fill_local {

QImage White(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    return img;
}

TEST(TreeGradientFill, RedToBlueRunsFromTheLeftEdgeToTheRightAndIgnoresTheTopByte)
{
    QImage img = White(120, 20);
    plat::Dc dc(img);
    const plat::Rect rc{0, 0, 100, 10};
    FillTreeGradientRect(&dc, &rc, 0xFF0000FFu, plat::rgb(0, 0, 255), false);
    const plat::Color left = dc.getPixel(0, 5);
    const plat::Color right = dc.getPixel(99, 5);
    EXPECT_EQ(left & 0xFF, 0xFFu);
    EXPECT_LT((left >> 16) & 0xFF, 8u);
    EXPECT_GT((right >> 16) & 0xFF, 0xF0u);
    EXPECT_LT(right & 0xFF, 8u);
    EXPECT_EQ(dc.getPixel(100, 5), plat::rgb(255, 255, 255));
}

TEST(TreeGradientFill, TheScaledFillEndsAtTheTruncatedProduct)
{
    QImage img = White(260, 10);
    plat::Dc dc(img);
    const plat::Rect rc{0, 0, 100, 10};
    FillTreeGradientRectScaled(&dc, &rc, plat::rgb(0, 0, 0), plat::rgb(0, 0, 0), false, 2.3);
    EXPECT_EQ(dc.getPixel(228, 5), plat::rgb(0, 0, 0));
    EXPECT_EQ(dc.getPixel(229, 5), plat::rgb(255, 255, 255));
    EXPECT_FALSE(FillTreeGradientRect(&dc, nullptr, 0, 0, false));
}

} // namespace tree_gradient_fill_local

// The print-aware drawing context: dark schemes turn light on paper, nothing changes on screen.
#include "chart/KtBaseDC.h"

#include "platform/paint/PaintConstants.h"
#include "platform/paint/StockObjects.h"

#include <QImage>
#include <gtest/gtest.h>

namespace ktbasedctest_local {

constexpr plat::Color kBlack = 0x000000;
constexpr plat::Color kWhite = 0xFFFFFF;
constexpr plat::Color kRed = plat::rgb(255, 0, 0);
constexpr plat::Color kGrey = plat::rgb(128, 128, 128);

struct Drawn {
    plat::Color fill, line, redLine, text, body;
};

// A black background, a white line, a red line, white text and a body filled with a black brush.
Drawn DrawScheme(bool printing)
{
    QImage image(60, 40, QImage::Format_RGB32);
    plat::Dc target(image);
    target.fillSolidRect(plat::Rect{0, 0, 60, 40}, kGrey);
    target.setPrinting(printing);
    {
        CKtBaseDC dc(target);
        EXPECT_EQ(dc.IsPrinting(), printing);
        dc.FillSolidRect(0, 0, 60, 10, kBlack);
        dc.SelectPen(plat::Pen(plat::PS_SOLID, 1, kWhite));
        dc->moveTo(0, 12);
        dc->lineTo(60, 12);
        dc.SelectPen(plat::Pen(plat::PS_SOLID, 1, kRed));
        dc->moveTo(0, 14);
        dc->lineTo(60, 14);
        dc.SetTextColor(kWhite);
        dc.SelectBrush(plat::Brush(kBlack));
        dc.SelectPenPlain(plat::Pen(plat::PS_NULL, 0, 0));
        dc->rectangle(plat::Rect{40, 30, 50, 40});
        Drawn d{};
        d.text = dc->textColor();
        return {target.getPixel(5, 5), target.getPixel(5, 12), target.getPixel(5, 14), d.text,
                target.getPixel(45, 35)};
    }
}

TEST(KtBaseDC, OnTheScreenEveryColourStays)
{
    const Drawn d = DrawScheme(false);
    EXPECT_EQ(d.fill, kBlack);
    EXPECT_EQ(d.line, kWhite);
    EXPECT_EQ(d.redLine, kRed);
    EXPECT_EQ(d.text, kWhite);
    EXPECT_EQ(d.body, kBlack);
}

TEST(KtBaseDC, PrintingTurnsBlackFillsWhiteAndWhiteLinesAndTextBlack)
{
    const Drawn d = DrawScheme(true);
    EXPECT_EQ(d.fill, kWhite);
    EXPECT_EQ(d.line, kBlack);
    EXPECT_EQ(d.redLine, kRed);
    EXPECT_EQ(d.text, kBlack);
    EXPECT_EQ(d.body, kWhite);
}

TEST(KtBaseDC, AWrappedContextOutlivesItsWrapperAndAnOwnOneIsMade)
{
    QImage image(10, 10, QImage::Format_RGB32);
    plat::Dc target(image);
    target.setPrinting(true);
    {
        CKtBaseDC dc(target);
        EXPECT_FALSE(dc.OwnsHandles());
        dc.FillRect(plat::Rect{0, 0, 10, 10}, plat::Brush(kBlack));
    }
    EXPECT_EQ(target.getPixel(1, 1), kWhite);
    target.fillSolidRect(plat::Rect{0, 0, 5, 5}, kRed);  // still usable
    EXPECT_EQ(target.getPixel(1, 1), kRed);
    CKtBaseDC own;
    EXPECT_TRUE(own.OwnsHandles());
    EXPECT_FALSE(own.IsPrinting());
    EXPECT_EQ(own.Reserved(5), 0);
    // Stock objects and the plain selections are never substituted, printing or not.
    CKtBaseDC printing(target);
    EXPECT_TRUE(printing.SelectStockObject(plat::WHITE_PEN));
    EXPECT_EQ(target.pen().color(), kWhite);
    printing.SelectObject(plat::Brush(kBlack));
    EXPECT_EQ(target.brush().color(), kBlack);
    EXPECT_FALSE(printing.SelectStockObject(99));
}

} // namespace ktbasedctest_local

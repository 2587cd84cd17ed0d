// Blits between memory and window surfaces: raster operations, stretching, key colours, alpha.
#include <gtest/gtest.h>

#include "PaintTestUtil.h"
#include "platform/paint/Dc.h"

using namespace plat;
using painttest::px;

namespace {

constexpr Color kWhite = 0xFFFFFF;
constexpr Color kKey = rgb(255, 0, 255);

// A memory Dc holding a 4x4 bitmap: key colour with a 2x2 red centre.
struct Sprite {
    Bitmap bmp{4, 4};
    Dc dc;
    Sprite()
    {
        bmp.fill(kKey);
        for (int y = 1; y < 3; ++y)
            for (int x = 1; x < 3; ++x)
                bmp.setPixel(x, y, rgb(255, 0, 0));
        dc.selectBitmap(bmp);
    }
};

} // namespace

TEST(DcBlit, TransparentBlitLeavesKeyPixelsUntouched)
{
    QImage img(10, 10, QImage::Format_RGB32);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            img.setPixel(x, y, qRgb(x * 20, y * 20, 7));
    const QImage before = img.copy();
    Dc dc(img);
    Sprite s;
    ASSERT_TRUE(dc.transparentBlt(3, 3, 4, 4, s.dc, 0, 0, 4, 4, kKey));
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            const bool centre = x >= 4 && x < 6 && y >= 4 && y < 6;
            if (centre)
                EXPECT_EQ(px(img, x, y), rgb(255, 0, 0)) << x << "," << y;
            else
                EXPECT_EQ(img.pixel(x, y), before.pixel(x, y)) << x << "," << y;
        }
    // Stretched twice as large, the centre covers 4x4 pixels.
    QImage big = painttest::whiteImage(10, 10);
    Dc bdc(big);
    bdc.transparentBlt(0, 0, 8, 8, s.dc, 0, 0, 4, 4, kKey);
    EXPECT_EQ(painttest::countColor(big, rgb(255, 0, 0)), 16);
    EXPECT_EQ(painttest::countColor(big, kKey), 0);
}

TEST(DcBlit, RasterOperationsOfBitBlt)
{
    struct Case {
        std::uint32_t rop;
        Color src, dst, expected;
    };
    const Case cases[] = {
        {SRCCOPY, rgb(1, 2, 3), rgb(200, 200, 200), rgb(1, 2, 3)},
        {SRCINVERT, rgb(0xF0, 0x0F, 0xFF), rgb(0xFF, 0xFF, 0x00), rgb(0x0F, 0xF0, 0xFF)},
        {SRCAND, rgb(0xF0, 0x0F, 0xFF), rgb(0x3C, 0x3C, 0x3C), rgb(0x30, 0x0C, 0x3C)},
        {SRCPAINT, rgb(0xF0, 0x00, 0x01), rgb(0x0F, 0x00, 0x02), rgb(0xFF, 0x00, 0x03)},
        {NOTSRCCOPY, rgb(0xFF, 0x00, 0x10), rgb(1, 1, 1), rgb(0x00, 0xFF, 0xEF)},
        {SRCERASE, rgb(0xFF, 0xFF, 0x00), rgb(0x0F, 0xF0, 0xFF), rgb(0xF0, 0x0F, 0x00)}, // S & ~D
    };
    for (const Case& c : cases) {
        Bitmap sb(2, 2);
        sb.fill(c.src);
        Dc src;
        src.selectBitmap(sb);
        QImage img(2, 2, QImage::Format_RGB32);
        img.fill(toPixel(c.dst));
        Dc dc(img);
        ASSERT_TRUE(dc.bitBlt(0, 0, 2, 2, src, 0, 0, c.rop));
        EXPECT_EQ(px(img, 1, 1), c.expected) << std::hex << c.rop;
    }
}

TEST(DcBlit, MemoryDcDrawsIntoItsBitmapAndBlitsBack)
{
    Bitmap bmp(20, 10);
    Dc mem;
    Bitmap stock = mem.selectBitmap(bmp);
    EXPECT_EQ(stock.width(), 1);
    mem.fillRect(Rect{0, 0, 20, 10}, Brush(rgb(0, 128, 0)));
    mem.selectPen(Pen(PS_SOLID, 1, 0));
    mem.moveTo(0, 5);
    mem.lineTo(20, 5);
    EXPECT_EQ(bmp.pixel(3, 5), 0u);
    EXPECT_EQ(bmp.pixel(3, 2), rgb(0, 128, 0));

    QImage win = painttest::whiteImage(40, 40);
    Dc dc(win);
    dc.bitBlt(10, 20, 20, 10, mem, 0, 0, SRCCOPY);
    EXPECT_EQ(painttest::inkBox(win, kWhite), (Rect{10, 20, 30, 30}));
    EXPECT_EQ(px(win, 15, 25), 0u);
    // A partial source offset.
    QImage win2 = painttest::whiteImage(40, 40);
    Dc dc2(win2);
    dc2.bitBlt(0, 0, 5, 5, mem, 0, 3, SRCCOPY);
    EXPECT_EQ(px(win2, 0, 2), 0u);
    EXPECT_EQ(px(win2, 0, 1), rgb(0, 128, 0));

    // Where the source runs off its bitmap the destination keeps its pixels.
    QImage win3 = painttest::whiteImage(40, 40);
    Dc dc3(win3);
    dc3.bitBlt(0, 0, 30, 10, mem, 0, 0, SRCCOPY);
    EXPECT_EQ(painttest::inkBox(win3, kWhite), (Rect{0, 0, 20, 10}));

    // Scrolling within one surface reads the pixels as they were before the copy.
    QImage strip(10, 1, QImage::Format_RGB32);
    for (int x = 0; x < 10; ++x)
        strip.setPixel(x, 0, qRgb(x, x, x));
    Dc sdc(strip);
    sdc.bitBlt(1, 0, 9, 1, sdc, 0, 0, SRCCOPY);
    for (int x = 1; x < 10; ++x)
        EXPECT_EQ(px(strip, x, 0), rgb(x - 1, x - 1, x - 1));
}

// A copy whose source runs off its bitmap on any side (or lies wholly off it) writes only the
// pixels that have a source, each from the right place, with a copy or another operation.
TEST(DcBlit, ACopyPartlyOffItsSourceWritesOnlyWhatLiesOnIt)
{
    Bitmap bmp(20, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x)
            bmp.setPixel(x, y, rgb(x, y, 7));
    Dc mem;
    mem.selectBitmap(bmp);
    struct Case {
        int x, y, w, h, sx, sy;
        std::uint32_t rop;
        Rect ink;  // what the blit writes on the white window
    };
    const Case cases[] = {
        {5, 5, 10, 10, -3, -2, SRCCOPY, Rect{8, 7, 15, 15}},   // off at the top left
        {0, 0, 30, 12, 0, 0, SRCCOPY, Rect{0, 0, 20, 10}},     // off at the bottom right
        {2, 2, 6, 6, -10, -10, SRCCOPY, Rect{}},               // wholly off
        {5, 5, 10, 10, -3, -2, SRCINVERT, Rect{8, 7, 15, 15}}, // another operation
    };
    for (const Case& c : cases) {
        QImage win = painttest::whiteImage(40, 40);
        Dc dc(win);
        dc.bitBlt(c.x, c.y, c.w, c.h, mem, c.sx, c.sy, c.rop);
        EXPECT_EQ(painttest::inkBox(win, kWhite), c.ink) << c.sx << "," << c.sy << " rop " << c.rop;
        if (c.ink.isEmpty())
            continue;
        const int x = c.ink.left, y = c.ink.top, sx = x - c.x + c.sx, sy = y - c.y + c.sy;
        const Color want = c.rop == SRCCOPY ? rgb(sx, sy, 7) : (rgb(sx, sy, 7) ^ kWhite);
        EXPECT_EQ(px(win, x, y), want) << c.sx << "," << c.sy;
        EXPECT_EQ(px(win, c.ink.right - 1, c.ink.bottom - 1),
                  c.rop == SRCCOPY ? rgb(sx + c.ink.width() - 1, sy + c.ink.height() - 1, 7)
                                   : (rgb(sx + c.ink.width() - 1, sy + c.ink.height() - 1, 7) ^ kWhite));
    }
}

// The copy of a memory bitmap onto a window takes whole rows: it keeps to the clip (two parts
// here) and makes the pixels opaque as the raster operation does, from a source with alpha too.
TEST(DcBlit, ACopyKeepsToTheClipAndMakesThePixelsOpaque)
{
    QImage src(8, 4, QImage::Format_ARGB32);
    src.fill(qRgba(10, 20, 30, 0));
    Dc sdc(src);
    QImage win = painttest::whiteImage(8, 4);
    Dc dc(win);
    dc.excludeClipRect(2, 0, 6, 4);
    ASSERT_TRUE(dc.bitBlt(0, 0, 8, 4, sdc, 0, 0, SRCCOPY));
    for (int x = 0; x < 8; ++x) {
        const bool clipped = x >= 2 && x < 6;
        EXPECT_EQ(px(win, x, 3), clipped ? kWhite : rgb(10, 20, 30)) << x;
        EXPECT_EQ(qAlpha(win.pixel(x, 3)), 255) << x;
    }
}

TEST(DcBlit, StretchAndAlphaBlend)
{
    Sprite s;
    QImage img = painttest::whiteImage(16, 16);
    Dc dc(img);
    dc.stretchBlt(0, 0, 16, 16, s.dc, 0, 0, 4, 4, SRCCOPY);
    EXPECT_EQ(painttest::countColor(img, rgb(255, 0, 0)), 64);
    EXPECT_EQ(px(img, 0, 0), kKey);
    // Mirrored horizontally by a negative width.
    Bitmap grad(2, 1);
    grad.setPixel(0, 0, rgb(10, 0, 0));
    grad.setPixel(1, 0, rgb(20, 0, 0));
    Dc g;
    g.selectBitmap(grad);
    QImage m(2, 1, QImage::Format_RGB32);
    Dc mdc(m);
    mdc.stretchBlt(1, 0, -2, 1, g, 0, 0, 2, 1, SRCCOPY);
    EXPECT_EQ(px(m, 0, 0), rgb(20, 0, 0));
    EXPECT_EQ(px(m, 1, 0), rgb(10, 0, 0));

    // Constant alpha of 128 over white gives half-way colours.
    Bitmap black(4, 4);
    Dc b;
    b.selectBitmap(black);
    QImage w = painttest::whiteImage(4, 4);
    Dc wdc(w);
    BlendFunction bf;
    bf.sourceConstantAlpha = 128;
    ASSERT_TRUE(wdc.alphaBlend(0, 0, 4, 4, b, 0, 0, 4, 4, bf));
    EXPECT_NEAR(redOf(px(w, 2, 2)), 127, 1);
    bf.sourceConstantAlpha = 0;
    QImage w2 = painttest::whiteImage(4, 4);
    Dc w2dc(w2);
    w2dc.alphaBlend(0, 0, 4, 4, b, 0, 0, 4, 4, bf);
    EXPECT_EQ(px(w2, 2, 2), kWhite);
}

// The shared drawing routines, rendered off screen into an image and read back by pixel.
#include "common/DrawHelpers.h"
#include "platform/paint/Dc.h"
#include "platform/paint/Font.h"
#include "platform/paint/PaintConstants.h"
#include "platform/ui/App.h"

#include <gtest/gtest.h>

#include <QImage>

#include <climits>
#include <cstdlib>
#include <memory>

namespace {

// Fonts need the application object. One is made for these tests and ended after them, so the
// tests that expect no screen still find none.
std::unique_ptr<plat::App>& OwnApp()
{
    static std::unique_ptr<plat::App> app;
    return app;
}

class DrawHelpers : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        static int argc = 1;
        static char name[] = "test_common";
        static char* argv[] = {name, nullptr};
        if (!plat::App::instance()) OwnApp() = std::make_unique<plat::App>(argc, argv);
    }
    static void TearDownTestSuite() { OwnApp().reset(); }

    static QImage Canvas(int w, int h)
    {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(0xFF000000);
        return image;
    }
    static plat::Font MakeFont(int height)
    {
        plat::LogFont lf;
        lf.height = -height;
        lf.faceName = "Arial";
        return plat::Font(lf);
    }
    // Bounding box of the pixels that are not black.
    static plat::Rect Ink(const QImage& image)
    {
        plat::Rect box{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if ((image.pixel(x, y) & 0xFFFFFF) != 0) {
                    box.left = std::min(box.left, x);
                    box.top = std::min(box.top, y);
                    box.right = std::max(box.right, x);
                    box.bottom = std::max(box.bottom, y);
                }
        return box;
    }
};

TEST_F(DrawHelpers, FillGradientSteps)
{
    QImage image = Canvas(3, 2);
    {
        plat::Dc dc(image);
        FillGradient(dc, {3, 0, 0, 2}, 0x000000, 0xFFFFFF, true);  // normalised first
    }
    for (int x = 0; x < 3; ++x)
        EXPECT_EQ(image.pixel(x, 1) & 0xFFFFFF, 0x010101u * (85u * x)) << x;

    QImage rows = Canvas(1, 4);
    {
        plat::Dc dc(rows);
        FillGradient(dc, {0, 0, 1, 4}, 0x0000FF, 0x000000, false);  // red to black
    }
    const unsigned reds[] = {255, 192, 128, 64};  // integer steps truncate toward zero
    for (int y = 0; y < 4; ++y) EXPECT_EQ(qRed(rows.pixel(0, y)), int(reds[y])) << y;
    EXPECT_STREQ(GetRowMarkChar(0), "~");
    EXPECT_STREQ(GetRowMarkChar(4), "`");
    EXPECT_STREQ(GetRowMarkChar(5), "^");
}

TEST_F(DrawHelpers, AlignedTextSplitsTheDecimals)
{
    const plat::Font small = MakeFont(10);
    const plat::Font big = MakeFont(16);
    const plat::Rect cell{0, 0, 120, 24};
    const unsigned format = plat::DT_RIGHT | plat::DT_SINGLELINE | plat::DT_VCENTER;

    QImage drawn = Canvas(120, 24);
    QImage expected = Canvas(120, 24);
    int result = 0, w1 = 0, w2 = 0;
    {
        plat::Dc dc(drawn);
        dc.selectFont(big);
        dc.setTextColor(0xFFFFFF);
        dc.setBkMode(plat::TRANSPARENT);
        result = DrawAlignedText(dc, "12.34", -1, cell, format, &small, true);
        w1 = dc.getTextExtent("12").cx;
        dc.selectFont(small);
        w2 = dc.getTextExtent("34").cx;
    }
    EXPECT_EQ(result, 120 - w1 - w2);  // ends at the right edge
    {
        plat::Dc dc(expected);
        dc.selectFont(big);
        dc.setTextColor(0xFFFFFF);
        dc.setBkMode(plat::TRANSPARENT);
        const int top = (24 - dc.getTextExtent("12.34").cy) / 2;
        dc.textOut(result, top, "12");
        dc.selectFont(small);
        dc.textOut(result + w1, top, "34");
    }
    EXPECT_TRUE(drawn == expected) << "12 then 34 in the decimal font, without the point";

    // A percentage keeps its "%" in the current font; the result is the left edge of "-1".
    QImage percent = Canvas(120, 24);
    {
        plat::Dc dc(percent);
        dc.selectFont(big);
        dc.setTextColor(0xFFFFFF);
        dc.setBkMode(plat::TRANSPARENT);
        const int left = DrawAlignedText(dc, "-1.25%", -1, cell, format, &small, true);
        const int a = dc.getTextExtent("-1").cx, c = dc.getTextExtent("%").cx;
        dc.selectFont(small);
        EXPECT_EQ(left, 120 - a - dc.getTextExtent("25").cx - c);
    }
    // Without a point the decimal font is ignored: the plain text.
    QImage plain = Canvas(120, 24), reference = Canvas(120, 24);
    {
        plat::Dc dc(plain);
        dc.selectFont(big);
        dc.setTextColor(0xFFFFFF);
        DrawAlignedText(dc, "1234", -1, cell, format, &small, false);
        plat::Dc ref(reference);
        ref.selectFont(big);
        ref.setTextColor(0xFFFFFF);
        plat::Rect box = cell;
        ref.drawText("1234", box, format);
    }
    EXPECT_TRUE(plain == reference);
}

TEST_F(DrawHelpers, FocusFrameAroundAnImageListItem)
{
    QImage image = Canvas(40, 40);
    {
        plat::Dc dc(image);
        DrawImageListItem(nullptr, dc, 0, 10, 20, plat::ILD_FOCUS, plat::Rect{});
    }
    const plat::Rect ink = Ink(image);
    EXPECT_EQ(ink.left, 9);
    EXPECT_EQ(ink.top, 20);
    EXPECT_EQ(ink.right, 20);
    EXPECT_EQ(ink.bottom, 33);
    EXPECT_NE(image.pixel(9, 20) & 0xFFFFFF, 0u);
    EXPECT_EQ(image.pixel(14, 26) & 0xFFFFFF, 0u);  // a frame, not a fill

    QImage none = Canvas(40, 40);
    {
        plat::Dc dc(none);
        DrawImageListItem(nullptr, dc, 0, 10, 20, 0, plat::Rect{});
    }
    EXPECT_EQ(Ink(none).left, INT_MAX);
}

TEST_F(DrawHelpers, GradientRectAndShapes)
{
    QImage line = Canvas(5, 3);
    {
        plat::Dc dc(line);
        DrawGradientRect(dc, {0, 1, 5, 2}, 0, float(0x000000), 0x00FF00, nullptr);
    }
    for (int x = 0; x < 5; ++x) EXPECT_EQ(line.pixel(x, 1) & 0xFFFFFF, 0x00FF00u) << x;  // start colour
    EXPECT_EQ(line.pixel(0, 0) & 0xFFFFFF, 0u);

    QImage column = Canvas(4, 1);
    {
        plat::Dc dc(column);
        // From blue (start) at the left towards black; clipped to columns 2-3, measured from 0.
        const plat::Rect clip{2, 0, 4, 1};
        DrawGradientRect(dc, {0, 0, 4, 1}, 1, 0.0f, 0xFF0000, &clip);
    }
    EXPECT_EQ(column.pixel(1, 0) & 0xFFFFFF, 0u);
    EXPECT_EQ(qBlue(column.pixel(2, 0)), 127);  // 255 - 2 x 63.75, truncated

    QImage mark = Canvas(20, 20);
    {
        plat::Dc dc(mark);
        DrawCellMark(dc, {2, 2, 18, 18}, 0xFFFFFF, 4u << 16);  // sell square: nothing
    }
    EXPECT_EQ(Ink(mark).left, INT_MAX);
    {
        plat::Dc dc(mark);
        DrawCellMark(dc, {2, 2, 18, 18}, 0xFFFFFF, 0u << 16 | 1);  // buy triangle up
    }
    const plat::Rect up = Ink(mark);
    EXPECT_EQ(up.left, 2);
    EXPECT_EQ(up.top, 2);
    EXPECT_EQ(up.right, 10);
    EXPECT_EQ(up.bottom, 10);
}

TEST_F(DrawHelpers, SignedTextColourAndWidth)
{
    QImage image = Canvas(80, 20);
    int width = 0, unsignedWidth = 0;
    {
        plat::Dc dc(image);
        dc.selectFont(MakeFont(12));
        width = DrawSignedText(dc, "+1.5", 0, 0, 0x00FFFF, false, true, false, false, 80, 20, 0, -1);
        EXPECT_EQ(width, dc.getTextExtent("1.5").cx);  // the sign is dropped
        unsignedWidth = DrawSignedText(dc, "+1.5", 40, 0, 0x00FFFF, false, false, true, false, 80, 20, 0, -1);
        EXPECT_EQ(unsignedWidth, dc.getTextExtent("+1.5").cx);
        EXPECT_EQ(DrawSignedText(dc, "", 0, 0, -1, false, true, false, false, 80, 20, 0, -1), 0);
        EXPECT_EQ(dc.textColor(), plat::Color(0));  // restored
    }
    const plat::Rect ink = Ink(image);
    EXPECT_LT(ink.right, 40);  // only the drawn text left ink
    bool yellow = false;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == 0xFFFF00) yellow = true;  // 0x00FFFF as RGB
    EXPECT_TRUE(yellow);
}

} // namespace

// An image list's one-colour shapes, and BMP headers whose colour table does not fit.
#include <gtest/gtest.h>

#include "PaintTestUtil.h"
#include "platform/paint/Dc.h"
#include "platform/paint/ImageCheck.h"
#include "platform/paint/ImageList.h"

#include <cstdint>
#include <string>
#include <vector>

namespace shape_test {

using plat::rgb;

TEST(ImageListShape, PaintsOnlyTheCoveredPixelsInTheColour)
{
    // Two 4x4 tiles; the first has a transparent (mask colour) left column.
    QImage strip(8, 4, QImage::Format_RGB32);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) strip.setPixel(x, y, x == 0 ? qRgb(255, 0, 255) : qRgb(10, 200, 30));
    plat::ImageList list;
    ASSERT_TRUE(list.createFromStrip(plat::Image(plat::Bitmap(strip)), 4, rgb(255, 0, 255)));

    QImage win(12, 8, QImage::Format_RGB32);
    win.fill(qRgb(255, 255, 255));
    plat::Dc dc(win);
    ASSERT_TRUE(list.drawShape(dc, 0, 2, 2, rgb(90, 80, 70)));
    EXPECT_EQ(painttest::px(win, 2, 3), rgb(255, 255, 255));  // transparent: left as it was
    EXPECT_EQ(painttest::px(win, 3, 3), rgb(90, 80, 70));
    EXPECT_EQ(painttest::px(win, 5, 5), rgb(90, 80, 70));
    EXPECT_EQ(painttest::inkBox(win, rgb(255, 255, 255)), (plat::Rect{3, 2, 6, 6}));
    EXPECT_EQ(painttest::countColor(win, rgb(10, 200, 30)), 0);  // the picture's own colours never show
    EXPECT_FALSE(list.drawShape(dc, 2, 0, 0, rgb(0, 0, 0)));
    EXPECT_FALSE(list.drawShape(dc, -1, 0, 0, rgb(0, 0, 0)));
}

// An 8-bit 2x1 BMP whose header counts `colours` entries (0: 256) while `held` are present.
std::vector<std::uint8_t> eightBitBmp(std::uint32_t colours, std::uint32_t held, std::uint16_t infoSize = 40)
{
    std::vector<std::uint8_t> b;
    auto put16 = [&](std::uint32_t v) {
        b.push_back(std::uint8_t(v));
        b.push_back(std::uint8_t(v >> 8));
    };
    auto put32 = [&](std::uint32_t v) {
        put16(v & 0xFFFF);
        put16(v >> 16);
    };
    const std::uint32_t offBits = 14 + infoSize + held * 4;
    b.push_back('B');
    b.push_back('M');
    put32(offBits + 4);
    put32(0);
    put32(offBits);
    put32(infoSize);
    put32(2);
    put32(1);
    put16(1);
    put16(8);
    for (int i = 0; i < 4; ++i) put32(0);  // compression, size, resolution
    put32(colours);
    put32(0);
    for (std::uint32_t i = 40; i < infoSize; ++i) b.push_back(0);
    for (std::uint32_t i = 0; i < held; ++i) put32(i);
    put32(0x00000100);
    return b;
}

TEST(BmpColourTable, MustFitBetweenTheHeadersAndThePixels)
{
    const struct {
        const char* name;
        std::uint32_t colours, held;
        std::uint16_t infoSize;
        bool ok;
    } cases[] = {
        {"counted table present", 4, 4, 40, true},
        {"implied full table present", 0, 256, 40, true},
        {"counts more than it holds", 256, 4, 40, false},
        {"implied table missing", 0, 8, 40, false},
        {"a larger header, table present", 16, 16, 108, true},
        {"a larger header, table missing", 16, 2, 108, false},
    };
    for (const auto& c : cases) {
        const auto bytes = eightBitBmp(c.colours, c.held, c.infoSize);
        std::string why;
        EXPECT_EQ(plat::checkImageData(plat::ImageFormat::Bmp, bytes.data(), bytes.size(), why), c.ok)
            << c.name << ": " << why;
        plat::Image image;
        EXPECT_EQ(image.loadFromMemory(bytes), c.ok) << c.name;
    }
}

} // namespace shape_test

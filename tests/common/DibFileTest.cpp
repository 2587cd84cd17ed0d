// Loading .bmp files into bitmaps: whole files load, anything else leaves the bitmap alone.
#include "common/DibFile.h"

#include "common/DrawHelpers.h"
#include "common/TempProgramDir.h"
#include "platform/paint/Image.h"

#include <gtest/gtest.h>

#include <vector>

namespace dib_file_test {

// A 3x2 bitmap file: red at the top left, green at the bottom right, blue elsewhere.
std::string BmpBytes()
{
    plat::Bitmap source(3, 2);
    source.fill(plat::rgb(0, 0, 255));
    source.setPixel(0, 0, plat::rgb(255, 0, 0));
    source.setPixel(2, 1, plat::rgb(0, 255, 0));
    std::vector<std::uint8_t> bytes;
    EXPECT_TRUE(plat::Image(source).saveToMemory(bytes, plat::ImageFormat::Bmp));
    return std::string(bytes.begin(), bytes.end());
}

TEST(DibFileTest, AWholeBitmapFileLoads)
{
    TempProgramDir dir;
    WriteTestFile(dir / "Setting/about.bmp", BmpBytes());
    plat::Bitmap bitmap;
    ASSERT_EQ(LoadDibFile(bitmap, dir / "Setting/about.bmp"), 1);
    EXPECT_EQ(bitmap.size(), (plat::Size{3, 2}));
    EXPECT_EQ(bitmap.pixel(0, 0), plat::rgb(255, 0, 0));
    EXPECT_EQ(bitmap.pixel(2, 1), plat::rgb(0, 255, 0));
    EXPECT_EQ(bitmap.pixel(1, 0), plat::rgb(0, 0, 255));

    plat::Bitmap forwarded;
    EXPECT_EQ(LoadBmpFile(forwarded, dir / "Setting/about.bmp", nullptr), 1);
    EXPECT_EQ(forwarded.pixel(0, 0), plat::rgb(255, 0, 0));
}

TEST(DibFileTest, MissingShortForeignOrCutFilesLeaveTheBitmap)
{
    TempProgramDir dir;
    const std::string whole = BmpBytes();
    std::vector<std::uint8_t> pngBytes;
    ASSERT_TRUE(plat::Image(plat::Bitmap(2, 2)).saveToMemory(pngBytes, plat::ImageFormat::Png));
    const std::string png(pngBytes.begin(), pngBytes.end());
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty.bmp", ""},
        {"short.bmp", whole.substr(0, 13)},
        {"header.bmp", whole.substr(0, 14)},
        {"cut.bmp", whole.substr(0, whole.size() - 4)},
        {"png.bmp", png},
    };
    for (const auto& c : cases) {
        WriteTestFile(dir / c.name, c.bytes);
        plat::Bitmap bitmap(1, 1);
        bitmap.setPixel(0, 0, plat::rgb(1, 2, 3));
        EXPECT_EQ(LoadDibFile(bitmap, dir / c.name), 0) << c.name;
        EXPECT_EQ(bitmap.size(), (plat::Size{1, 1})) << c.name;
        EXPECT_EQ(bitmap.pixel(0, 0), plat::rgb(1, 2, 3)) << c.name;
    }
    plat::Bitmap bitmap;
    EXPECT_EQ(LoadDibFile(bitmap, dir / "missing.bmp"), 0);
    EXPECT_EQ(LoadDibFile(bitmap, ""), 0);
    EXPECT_TRUE(bitmap.isNull());
}

} // namespace dib_file_test

// Gradient fills and skin bitmap placement.
#include "controls/SkinPainters.h"

#include "TitleTestSupport.h"
#include "controls/SkinBitmaps.h"
#include "platform/paint/Dc.h"

#include <QImage>
#include <gtest/gtest.h>

#include <filesystem>
#include <tuple>

#include "platform/base/Path.h"
#include "platform/paint/Image.h"

namespace skinpainters_local {

class SkinPaintersTest : public titletest::TitleTest {
protected:
    void TearDown() override
    {
        SetPaletteDisplayForTests(false);
        titletest::TitleTest::TearDown();
    }
};

} // namespace skinpainters_local
using namespace skinpainters_local;

TEST_F(SkinPaintersTest, SkinFoldersStartAtTheProgramFolder)
{
    const std::string program = plat::programDir();
    EXPECT_EQ(GetSkinFolder(1, 7), program + "Face/1/7/");
    EXPECT_EQ(GetSkinFolder(3, 0), program + "Face/3/");
}

TEST_F(SkinPaintersTest, GradientsAndTheirSolidCases)
{
    QImage image(8, 4, QImage::Format_RGB32);
    image.fill(Qt::white);
    plat::Dc dc(image);
    const plat::Rect r{0, 0, 8, 4};
    // Top to bottom from black to red: the red channel rises row by row from 0.
    FillGradientRect(dc, &r, 0x000000, 0x0000FF, false);
    EXPECT_EQ(plat::redOf(dc.getPixel(3, 0)), 0);
    for (int y = 1; y < 4; ++y) {
        EXPECT_GT(plat::redOf(dc.getPixel(3, y)), plat::redOf(dc.getPixel(3, y - 1))) << y;
        EXPECT_EQ(dc.getPixel(0, y), dc.getPixel(7, y)) << y;
    }
    // Equal colours, and any gradient on a palette display, fill solid.
    FillGradientRect(dc, &r, 0x00FF00, 0x00FF00, true);
    EXPECT_EQ(dc.getPixel(0, 0), 0x00FF00u);
    EXPECT_EQ(dc.getPixel(7, 3), 0x00FF00u);
    SetPaletteDisplayForTests(true);
    EXPECT_TRUE(IsPaletteDisplay(&dc));
    FillGradientRect(dc, &r, 0x0000FF, 0xFF0000, true);
    EXPECT_EQ(dc.getPixel(0, 0), 0x0000FFu);
    EXPECT_EQ(dc.getPixel(7, 3), 0x0000FFu);
    SetPaletteDisplayForTests(false);
    EXPECT_FALSE(IsPaletteDisplay(&dc));
    EXPECT_FALSE(IsPaletteDisplay(nullptr));
    // A null or empty rectangle draws nothing.
    const plat::Rect empty{2, 2, 2, 4};
    FillGradientRect(dc, &empty, 0xFFFFFF, 0xFFFFFF, true);
    FillGradientRect(dc, nullptr, 0xFFFFFF, 0xFFFFFF, true);
    EXPECT_EQ(dc.getPixel(2, 2), 0x0000FFu);
}

TEST_F(SkinPaintersTest, BitmapsAtTheirPlaces)
{
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    plat::Dc dc(image);
    // An empty bitmap draws nothing.
    plat::Size size{-1, -1};
    EXPECT_EQ(DrawBitmapAt(dc, 0, 0, plat::Bitmap(), &size), 0);
    EXPECT_EQ(size, (plat::Size{-1, -1}));
    EXPECT_EQ(dc.getPixel(0, 0), 0xFFFFFFu);
    EXPECT_EQ(DrawBitmapAt(dc, 2, 3, titletest::Filled(4, 5, 0x0000FF), &size), 1);
    EXPECT_EQ(size, (plat::Size{4, 5}));
    EXPECT_EQ(dc.getPixel(2, 3), 0x0000FFu);
    EXPECT_EQ(dc.getPixel(5, 7), 0x0000FFu);
    EXPECT_EQ(dc.getPixel(6, 7), 0xFFFFFFu);

    // A logo of two halves: the 0x20002 mode copies the block from the image's middle.
    plat::Bitmap logo(6, 8);
    {
        plat::Dc paint;
        paint.selectBitmap(logo);
        paint.fillSolidRect(plat::Rect{0, 0, 6, 4}, 0x00FF00);
        paint.fillSolidRect(plat::Rect{0, 4, 6, 8}, 0xFF0000);
    }
    const std::filesystem::path folder = dir / "Face" / "2" / "images";
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(plat::Image(logo).save((folder / "LeftLogo.bmp").string(), plat::ImageFormat::Bmp));
    image.fill(Qt::white);
    EXPECT_EQ(DrawSkinBitmapAt(dc, 10, 10, "LeftLogo.bmp", 2, 0x20002), 1);
    EXPECT_EQ(dc.getPixel(10, 10), 0xFF0000u);
    EXPECT_EQ(dc.getPixel(15, 13), 0xFF0000u);
    // Mode 2 with another extra: the whole image, its middle at y + extra.
    image.fill(Qt::white);
    EXPECT_EQ(DrawSkinBitmapAt(dc, 0, 20, "LeftLogo.bmp", 2, (5u << 16) | 2u), 1);
    EXPECT_EQ(dc.getPixel(0, 21), 0x00FF00u);  // top at 20 + 5 - 4
    EXPECT_EQ(dc.getPixel(0, 20), 0xFFFFFFu);
    // Modes 3 and 4 centre on x, below y + 1 and above y; a path without a skin number.
    image.fill(Qt::white);
    EXPECT_EQ(DrawSkinBitmapAt(dc, 20, 10, (folder / "LeftLogo.bmp").string(), 0, 3), 1);
    EXPECT_EQ(dc.getPixel(17, 11), 0x00FF00u);
    EXPECT_EQ(dc.getPixel(16, 11), 0xFFFFFFu);
    image.fill(Qt::white);
    EXPECT_EQ(DrawSkinBitmapAt(dc, 20, 10, "LeftLogo.bmp", 2, 4), 1);
    EXPECT_EQ(dc.getPixel(17, 2), 0x00FF00u);
    EXPECT_EQ(dc.getPixel(17, 10), 0xFFFFFFu);
    // A missing image draws nothing.
    EXPECT_EQ(DrawSkinBitmapAt(dc, 0, 0, "无.bmp", 2, 0), 0);
}

// Skin pictures are kept once read: a picture replaced on disk (a new skin) is drawn anew, one
// removed draws nothing, and measuring reads the file shown.
TEST_F(SkinPaintersTest, AKeptSkinPictureFollowsItsFile)
{
    const std::filesystem::path folder = dir / "Face" / "2" / "images";
    std::filesystem::create_directories(folder);
    const std::string file = (folder / "Kept.bmp").string();
    // Each picture written a second apart, as files replaced by hand are.
    std::int64_t stamp = 1700000000;
    const auto save = [&file, &stamp](int w, int h, plat::Color colour) {
        return plat::Image(titletest::Filled(w, h, colour)).save(file, plat::ImageFormat::Bmp) &&
               plat::setFileTime(file, ++stamp);
    };
    QImage image(20, 20, QImage::Format_RGB32);
    plat::Dc dc(image);
    for (const auto& [w, h, colour] : {std::tuple{4, 4, 0x0000FFu}, std::tuple{4, 4, 0x00FF00u}, std::tuple{6, 3, 0xFF0000u}}) {
        ASSERT_TRUE(save(w, h, colour));
        image.fill(Qt::white);
        EXPECT_TRUE(DrawSkinBitmap(dc, 1, 1, "Kept.bmp", 2, 0));
        EXPECT_EQ(dc.getPixel(1, 1), colour);
        plat::Size size;
        ASSERT_TRUE(GetSkinBitmapInfo(&size, "Kept.bmp", 2));
        EXPECT_EQ(size, (plat::Size{w, h}));
    }
    std::filesystem::remove(file);
    EXPECT_FALSE(DrawSkinBitmap(dc, 1, 1, "Kept.bmp", 2, 0));
    EXPECT_FALSE(GetSkinBitmapInfo(nullptr, "Kept.bmp", 2));
}

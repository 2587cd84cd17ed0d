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

// Within a look scope a kept file is looked at once; a file replaced meanwhile is read at the
// first look after the outermost scope, and a later scope looks again.
TEST_F(SkinPaintersTest, ASkinFileReplacedDuringALookScopeIsReadOnceTheScopeEnds)
{
    const std::filesystem::path folder = dir / "Face" / "2" / "images";
    std::filesystem::create_directories(folder);
    const std::string file = (folder / "Looked.bmp").string();
    std::int64_t stamp = 1700000000;
    const auto save = [&file, &stamp](int w) {
        return plat::Image(titletest::Filled(w, 3, 0x0000FFu)).save(file, plat::ImageFormat::Bmp) &&
               plat::setFileTime(file, ++stamp);
    };
    const auto width = [] {
        plat::Size size;
        return GetSkinBitmapInfo(&size, "Looked.bmp", 2) ? size.cx : -1;
    };
    ASSERT_TRUE(save(4));
    {
        const SkinFileLookScope outer;
        EXPECT_EQ(width(), 4);
        ASSERT_TRUE(save(5));
        EXPECT_EQ(width(), 4) << "looked at once in the scope";
        {
            const SkinFileLookScope inner;
            EXPECT_EQ(width(), 4) << "an inner scope is part of the outer one";
        }
        EXPECT_EQ(width(), 4) << "the inner scope's end is not the outer's";
    }
    EXPECT_EQ(width(), 5) << "read once the scope ended";
    ASSERT_TRUE(save(6));
    {
        const SkinFileLookScope next;
        EXPECT_EQ(width(), 6) << "a later scope looks again";
    }
}

// A stretched skin is scaled once for the size it is drawn at and copied from then on: the same
// pixels as a stretch of the file's picture at every size, mode and clip, no second read of the
// file, and a picture replaced on disk at the same size is scaled anew.
TEST_F(SkinPaintersTest, AStretchedSkinIsKeptAtItsSizeAndDrawsAsAStretch)
{
    const std::string file = (dir / "Stretched.bmp").string();
    std::int64_t stamp = 1700000000;
    const auto save = [&file, &stamp](plat::Color tint) {
        plat::Bitmap picture(5, 3);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
                picture.setPixel(x, y, plat::Color(tint ^ plat::rgb(x * 50, y * 90, (x + y) * 30)));
        return plat::Image(picture).save(file, plat::ImageFormat::Bmp) && plat::setFileTime(file, ++stamp);
    };
    const auto stretchOf = [&file](plat::Dc& dc, const plat::Rect& r) {
        plat::Bitmap picture;
        plat::Image image;
        if (!image.load(file)) return false;
        picture = image.bitmap();
        plat::Dc memory;
        memory.selectBitmap(picture);
        return dc.stretchBlt(r.left, r.top, r.width(), r.height(), memory, 0, 0, picture.width(), picture.height(),
                             plat::SRCCOPY);
    };
    struct Case {
        plat::Rect rect;
        int mode;
        bool clipped;
    };
    const Case cases[] = {{{2, 3, 37, 12}, plat::BLACKONWHITE, false}, {{2, 3, 37, 12}, plat::BLACKONWHITE, true},
                          {{0, 0, 3, 2}, plat::BLACKONWHITE, false},   {{4, 1, 44, 29}, plat::HALFTONE, false},
                          {{4, 1, 44, 29}, plat::BLACKONWHITE, false}, {{1, 1, 6, 4}, plat::HALFTONE, true}};
    for (plat::Color tint : {0x000000u, 0x00FFFFu}) {
        ASSERT_TRUE(save(tint));
        for (const Case& c : cases) {
            for (int pass = 0; pass < 2; ++pass) {
                QImage got(48, 32, QImage::Format_RGB32), want(48, 32, QImage::Format_RGB32);
                got.fill(Qt::white);
                want.fill(Qt::white);
                plat::Dc g(got), w(want);
                for (plat::Dc* dc : {&g, &w}) {
                    dc->setStretchBltMode(c.mode);
                    if (c.clipped) dc->intersectClipRect(plat::Rect{3, 2, 20, 9});
                }
                const std::size_t reads = SkinFileReadsForTests();
                EXPECT_TRUE(DrawSkinBitmap(g, c.rect.left, c.rect.top, c.rect.width(), c.rect.height(), file, -1));
                if (pass == 1) {
                    EXPECT_EQ(SkinFileReadsForTests(), reads) << "the file was read again";
                }
                ASSERT_TRUE(stretchOf(w, c.rect));
                EXPECT_TRUE(got == want) << "tint " << tint << " at " << c.rect.left << "," << c.rect.top << " "
                                         << c.rect.width() << "x" << c.rect.height() << " mode " << c.mode
                                         << (c.clipped ? " clipped" : "") << " pass " << pass;
            }
        }
    }
}

#include <gtest/gtest.h>

#include <QImage>

#include <unistd.h>

#include "chart/painter/PictureCache.h"
#include "platform/base/Path.h"
#include "platform/paint/Bitmap.h"
#include "platform/paint/Dc.h"
#include "platform/paint/Image.h"

namespace PictureCacheTest_local {

constexpr plat::Color kBack = plat::rgb(1, 2, 3);
constexpr plat::Color kRed = plat::rgb(200, 0, 0);

class PictureCacheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = "/tmp/orvex_piccache_" + std::to_string(::getpid()) + "/";
        plat::removeTree(folder);
        ASSERT_TRUE(plat::makeDirs(folder));
        PictureCache::Instance().Clear();
        target = QImage(200, 50, QImage::Format_RGB32);
        target.fill(QColor(1, 2, 3).rgb());
    }
    void TearDown() override
    {
        PictureCache::Instance().Clear();
        plat::removeTree(folder);
    }
    // A w x h picture in red with a black left column, as BMP bytes.
    static std::string PictureBytes(int w, int h)
    {
        plat::Bitmap b(w, h);
        b.fill(kRed);
        for (int y = 0; y < h; ++y)
            b.setPixel(0, y, 0);
        std::vector<std::uint8_t> out;
        EXPECT_TRUE(plat::Image(b).saveToMemory(out, plat::ImageFormat::Bmp));
        return std::string(out.begin(), out.end());
    }
    std::string Write(const std::string& name, const std::string& bytes)
    {
        const std::string path = folder + name;
        EXPECT_TRUE(plat::writeFileAtomic(path, bytes));
        return path;
    }
    static std::string Header(std::int32_t length)
    {
        std::string h(kPicturePayloadOffset, '\0');
        h.replace(0, std::string(kPictureHeaderMarker).size(), kPictureHeaderMarker);
        for (int b = 0; b < 4; ++b)
            h[kPictureLengthOffset + b] = char((std::uint32_t(length) >> (8 * b)) & 0xFF);
        return h;
    }
    plat::Color At(int x, int y) const { return plat::fromPixel(target.pixel(x, y)); }

    std::string folder;
    QImage target;
};

TEST_F(PictureCacheTest, OnePathIsDecodedOnceWithTheFirstTransparentColour)
{
    const std::string path = Write("p.bmp", PictureBytes(12, 4));
    const plat::Image* first = LoadCachedPicture(path, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(LoadCachedPicture(path, kRed), first);
    const int decodes = PictureCache::Instance().DecodeCount();
    plat::Dc dc(target);
    for (int k = 0; k < 100; ++k)
        EXPECT_EQ(DrawPictureCentered(path, dc, 100, 10, kRed, 0), 4);
    EXPECT_EQ(PictureCache::Instance().DecodeCount(), decodes);
    // The first call's key colour (black) stays: the black column shows the background.
    EXPECT_EQ(At(93, 10), kBack);
    EXPECT_EQ(At(94, 10), kRed);
    EXPECT_EQ(At(104, 13), kRed);
    EXPECT_EQ(At(105, 10), kBack);
}

TEST_F(PictureCacheTest, AlignOneDrawsFromX)
{
    const std::string path = Write("p.bmp", PictureBytes(12, 4));
    plat::Dc dc(target);
    EXPECT_EQ(DrawPictureCentered(path, dc, 100, 10, 0, 1), 4);
    EXPECT_EQ(At(100, 10), kBack);
    EXPECT_EQ(At(101, 10), kRed);
    EXPECT_EQ(DrawPicture(path, dc, 20, 30, 99, 99, 0), 4);
    EXPECT_EQ(At(21, 30), kRed);
    EXPECT_EQ(At(33, 30), kBack); // own size, not stretched
}

TEST_F(PictureCacheTest, HeaderPayloadMustLieInsideTheFile)
{
    const std::string bmp = PictureBytes(6, 3);
    const struct {
        const char* name;
        std::string bytes;
        bool loads;
    } cases[] = {
        {"plain.bmp", bmp, true},
        {"header.bmp", Header(std::int32_t(bmp.size())) + bmp, true},
        {"long.bmp", Header(std::int32_t(bmp.size() + 1)) + bmp, false},
        {"negative.bmp", Header(-5) + bmp, false},
        {"short.bmp", Header(10).substr(0, 40), false},
        {"cut.bmp", bmp.substr(0, bmp.size() / 2), false},
    };
    for (const auto& c : cases) {
        const std::string path = Write(c.name, c.bytes);
        EXPECT_EQ(LoadCachedPicture(path, kPictureNoTransparent) != nullptr, c.loads) << c.name;
        plat::Dc dc(target);
        EXPECT_EQ(DrawPicture(path, dc, 0, 0, 5, 5, 0) != 0, c.loads) << c.name;
    }
    EXPECT_EQ(LoadCachedPicture(folder + "missing.bmp", 0), nullptr);
}

TEST_F(PictureCacheTest, MarkerIsComparedUpToItsZeroByte)
{
    std::string h = Header(0);
    h[30] = 'x'; // after the zero byte: not compared
    EXPECT_TRUE(IsPictureHeader(reinterpret_cast<const std::uint8_t*>(h.data()), h.size()));
    h[3] = 'x';
    EXPECT_FALSE(IsPictureHeader(reinterpret_cast<const std::uint8_t*>(h.data()), h.size()));
    EXPECT_FALSE(IsPictureHeader(reinterpret_cast<const std::uint8_t*>(h.data()), 10));
}

TEST_F(PictureCacheTest, KeyedPictureHasTransparentKeyPixels)
{
    const std::string path = Write("k.bmp", PictureBytes(4, 4));
    const plat::Image* keyed = LoadKeyedPicture(path, 0);
    ASSERT_NE(keyed, nullptr);
    EXPECT_EQ(keyed->alphaAt(0, 0), 0);
    EXPECT_EQ(keyed->alphaAt(1, 0), 255);
    EXPECT_EQ(LoadKeyedPicture(path, kRed), keyed);
}

} // namespace PictureCacheTest_local

// Images: checked loading of every format, BMP/PNG saving, key colours, image lists and icons.
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

#include <link.h>

#include <string>

#include "PaintTestUtil.h"
#include "platform/paint/Dc.h"
#include "platform/paint/Image.h"
#include "platform/paint/ImageList.h"

using namespace plat;
using painttest::px;

namespace {

constexpr Color kWhite = 0xFFFFFF;

// A small picture with distinct corners, encoded by Qt in a format.
std::vector<std::uint8_t> encoded(const char* format, int w = 6, int h = 4)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(qRgb(0, 0, 255));
    img.setPixel(0, 0, qRgb(255, 0, 0));
    img.setPixel(w - 1, h - 1, qRgb(0, 255, 0));
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    EXPECT_TRUE(img.save(&buf, format)) << format;
    return {bytes.begin(), bytes.end()};
}

// A GIF written byte by byte (Qt has no GIF writer): 2x2 pixels, red and blue.
std::vector<std::uint8_t> tinyGif()
{
    return {'G', 'I', 'F', '8', '9', 'a', 2, 0, 2, 0, 0x80, 0, 0,
            0xFF, 0, 0, 0, 0, 0xFF, // palette: red, blue
            0x2C, 0, 0, 0, 0, 2, 0, 2, 0, 0,
            2, 3, 0x84, 0x1D, 0x05, 0, // LZW data: indices 0,1,1,0 (clear, codes, end)
            0x3B};
}

} // namespace

TEST(Image, LoadsEveryFormatFromMemory)
{
    for (const char* fmt : {"bmp", "png", "jpeg", "tiff", "ico"}) {
        const std::vector<std::uint8_t> bytes = encoded(fmt);
        Image img;
        ASSERT_TRUE(img.loadFromMemory(bytes)) << fmt << ": " << img.error();
        EXPECT_EQ(img.size(), (Size{6, 4})) << fmt;
        if (std::string(fmt) != "jpeg") { // lossless formats keep the exact corners
            EXPECT_EQ(img.pixel(0, 0), rgb(255, 0, 0)) << fmt;
            EXPECT_EQ(img.pixel(5, 3), rgb(0, 255, 0)) << fmt;
        }
    }
    Image gif;
    const auto g = tinyGif();
    ASSERT_TRUE(gif.loadFromMemory(g)) << gif.error();
    EXPECT_EQ(gif.sourceFormat(), ImageFormat::Gif);
    EXPECT_EQ(gif.size(), (Size{2, 2}));
}

TEST(Image, TruncatedOrUnknownDataIsRefusedCleanly)
{
    for (const char* fmt : {"bmp", "png", "jpeg", "tiff", "ico"}) {
        const std::vector<std::uint8_t> full = encoded(fmt, 40, 30);
        for (std::size_t cut : {std::size_t(1), std::size_t(10), full.size() / 2, full.size() - 3}) {
            std::vector<std::uint8_t> part(full.begin(), full.begin() + std::ptrdiff_t(full.size() - cut));
            Image img;
            EXPECT_FALSE(img.loadFromMemory(part)) << fmt << " cut " << cut;
            EXPECT_FALSE(img.error().empty()) << fmt;
            EXPECT_TRUE(img.isNull());
        }
    }
    auto gif = tinyGif();
    gif.resize(gif.size() - 5);
    Image g;
    EXPECT_FALSE(g.loadFromMemory(gif));

    // A BMP header that claims more rows than the file holds.
    std::vector<std::uint8_t> bmp = encoded("bmp", 8, 8);
    bmp[22] = 200; // height 200
    Image b;
    EXPECT_FALSE(b.loadFromMemory(bmp));
    EXPECT_NE(b.error().find("truncated"), std::string::npos) << b.error();

    // A failed load keeps the image loaded before.
    Image keep;
    ASSERT_TRUE(keep.loadFromMemory(encoded("png")));
    const std::vector<std::uint8_t> junk = {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'};
    EXPECT_FALSE(keep.loadFromMemory(junk));
    EXPECT_EQ(keep.size(), (Size{6, 4}));
    EXPECT_FALSE(keep.loadFromMemory(nullptr, 0));
    EXPECT_FALSE(keep.load("/nonexistent/file.bmp"));
}

TEST(Image, SaveAndLoadRoundTripBmpAndPng)
{
    QImage src(9, 7, QImage::Format_ARGB32);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 9; ++x)
            src.setPixel(x, y, qRgba(x * 25, y * 30, 99, 255));
    src.setPixel(4, 3, qRgba(0, 0, 0, 0));
    Image img{Bitmap(src)};
    const QString dir = painttest::tempDir();
    for (const char* name : {"/round.png", "/round.bmp"}) {
        const std::string path = (dir + name).toStdString();
        ASSERT_TRUE(img.save(path)) << img.error();
        Image back;
        ASSERT_TRUE(back.load(path)) << back.error();
        EXPECT_EQ(back.size(), img.size());
        EXPECT_EQ(back.pixel(8, 6), rgb(200, 180, 99)) << name;
        EXPECT_EQ(back.pixel(1, 2), img.pixel(1, 2)) << name;
        if (std::string(name) == "/round.png") {
            EXPECT_EQ(back.alphaAt(4, 3), 0); // PNG keeps transparency
        }
    }
    EXPECT_FALSE(img.save((dir + "/x.jpg").toStdString())); // only BMP and PNG are written
    EXPECT_FALSE(img.save("/nonexistent-dir/x.png"));
    EXPECT_FALSE(Image().save((dir + "/empty.png").toStdString()));
}

// A .bmp the terminal writes reads as Qt's own writer would have made it, byte for byte: odd
// widths pad each row, a picture without a resolution takes 72 dpi.
TEST(Image, BmpBytesAreThoseOfQtsWriter)
{
    const struct {
        int w, h;
        int dotsPerMeter;  // 0: as made
    } cases[] = {{1, 1, 0}, {2, 3, 0}, {3, 2, 0}, {5, 1, 0}, {4, 4, 0}, {7, 5, 3780}, {6, 2, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        QImage src(c.w, c.h, QImage::Format_ARGB32);
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x)
                src.setPixel(x, y, qRgba(x * 37, y * 51, (x + y) * 13, x == y ? 0 : 255));
        if (c.dotsPerMeter > 0) {
            src.setDotsPerMeterX(c.dotsPerMeter);
            src.setDotsPerMeterY(c.dotsPerMeter + 1);
        } else if (c.dotsPerMeter < 0) {
            src.setDotsPerMeterX(0);
            src.setDotsPerMeterY(0);
        }
        const Image img{Bitmap(src)};
        QByteArray expected;
        QBuffer buf(&expected);
        buf.open(QIODevice::WriteOnly);
        ASSERT_TRUE(img.bitmap().image()->convertToFormat(QImage::Format_RGB32).save(&buf, "BMP"));
        std::vector<std::uint8_t> bytes;
        ASSERT_TRUE(img.saveToMemory(bytes, ImageFormat::Bmp));
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), expected.toStdString());
    }
}

// Writing a .bmp loads none of Qt's image plugins: its writer loads them all on its first use to
// ask each whether it writes the format, milliseconds of a first start that draws its pictures.
TEST(Image, SavingABmpLoadsNoImagePlugin)
{
    const auto pluginsLoaded = [] {
        int found = 0;
        dl_iterate_phdr(
            [](dl_phdr_info* info, size_t, void* data) {
                if (info->dlpi_name && std::string(info->dlpi_name).find("/imageformats/") != std::string::npos)
                    ++*static_cast<int*>(data);
                return 0;
            },
            &found);
        return found;
    };
    if (pluginsLoaded() != 0) GTEST_SKIP() << "an earlier test of this run loaded the image plugins";
    QImage src(8, 8, QImage::Format_RGB32);
    src.fill(qRgb(10, 20, 30));
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(Image{Bitmap(src)}.saveToMemory(bytes, ImageFormat::Bmp));
    EXPECT_EQ(pluginsLoaded(), 0);
}

TEST(Image, KeyColourBecomesTransparentWhenDrawn)
{
    QImage src(4, 4, QImage::Format_RGB32);
    src.fill(qRgb(255, 0, 255));
    src.setPixel(1, 1, qRgb(10, 20, 30));
    Image img{Bitmap(src)};
    img.setKeyColor(rgb(255, 0, 255));
    EXPECT_EQ(img.alphaAt(0, 0), 0);
    EXPECT_EQ(img.alphaAt(1, 1), 255);
    QImage win = painttest::whiteImage(10, 10);
    Dc dc(win);
    img.draw(dc, 3, 3);
    EXPECT_EQ(painttest::inkBox(win, kWhite), (Rect{4, 4, 5, 5}));
    EXPECT_EQ(px(win, 4, 4), rgb(10, 20, 30));
}

TEST(Image, SamePixelsComparesSizeColourAndAlpha)
{
    QImage src(3, 2, QImage::Format_RGB32);
    src.fill(qRgb(255, 0, 255));
    const Image a{Bitmap(src)};
    Image b = a.copy({0, 0, 3, 2});
    EXPECT_TRUE(a.samePixels(b));
    EXPECT_TRUE(Image().samePixels(Image()));
    EXPECT_FALSE(a.samePixels(a.copy({0, 0, 2, 2})));  // size
    b.setKeyColor(rgb(255, 0, 255));
    EXPECT_FALSE(a.samePixels(b));  // alpha only
    src.setPixel(2, 1, qRgb(255, 0, 254));
    EXPECT_FALSE(a.samePixels(Image{Bitmap(src)}));  // one colour
}

TEST(ImageList, DrawsTheRightTileNormalDisabledAndSelected)
{
    // A strip of three 4x4 tiles: red, green, blue, each with a magenta mask corner.
    QImage strip(12, 4, QImage::Format_RGB32);
    const QRgb colours[3] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)};
    for (int i = 0; i < 3; ++i)
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                strip.setPixel(i * 4 + x, y, (x == 0 && y == 0) ? qRgb(255, 0, 255) : colours[i]);
    ImageList list;
    ASSERT_TRUE(list.createFromStrip(Image(Bitmap(strip)), 4, rgb(255, 0, 255)));
    EXPECT_EQ(list.count(), 3);
    EXPECT_EQ(list.imageSize(), (Size{4, 4}));

    QImage win = painttest::whiteImage(20, 20);
    Dc dc(win);
    ASSERT_TRUE(list.draw(dc, 1, 5, 5, ILD_NORMAL));
    EXPECT_EQ(px(win, 7, 7), rgb(0, 255, 0));
    EXPECT_EQ(px(win, 5, 5), kWhite); // the mask corner stays clear
    EXPECT_EQ(painttest::inkBox(win, kWhite), (Rect{5, 5, 9, 9}));
    EXPECT_FALSE(list.draw(dc, 3, 0, 0, ILD_NORMAL));
    EXPECT_FALSE(list.draw(dc, -1, 0, 0, ILD_NORMAL));

    // Disabled is grey; selected is blended toward the highlight colour.
    QImage g = painttest::whiteImage(8, 8);
    Dc gdc(g);
    list.draw(gdc, 2, 0, 0, ILD_DISABLED);
    const Color grey = px(g, 2, 2);
    EXPECT_EQ(redOf(grey), greenOf(grey));
    EXPECT_EQ(greenOf(grey), blueOf(grey));
    QImage s = painttest::whiteImage(8, 8);
    Dc sdc(s);
    list.draw(sdc, 0, 0, 0, ILD_SELECTED);
    const Color sel = px(s, 2, 2);
    EXPECT_NE(sel, rgb(255, 0, 0));
    EXPECT_NE(sel, kWhite);

    // Adding a picture appends its tiles; remove(-1) empties the list.
    EXPECT_EQ(list.add(Image(Bitmap(strip)), rgb(255, 0, 255)), 3);
    EXPECT_EQ(list.count(), 6);
    EXPECT_TRUE(list.remove(0));
    EXPECT_EQ(list.count(), 5);
    EXPECT_TRUE(list.remove(-1));
    EXPECT_EQ(list.count(), 0);
}

TEST(Icon, LoadsTheClosestSizeAndDrawsWithTransparency)
{
    // An ICO holding a 16 and a 32 pixel image, with a transparent corner.
    QImage small(16, 16, QImage::Format_ARGB32), big(32, 32, QImage::Format_ARGB32);
    small.fill(qRgba(255, 0, 0, 255));
    big.fill(qRgba(0, 0, 255, 255));
    big.setPixel(0, 0, qRgba(0, 0, 0, 0));
    // Write two single-image icons and join their directories.
    auto ico = [](const QImage& im) {
        QByteArray b;
        QBuffer buf(&b);
        buf.open(QIODevice::WriteOnly);
        im.save(&buf, "ico");
        return b;
    };
    const QByteArray a = ico(small), b = ico(big);
    const QByteArray dataA = a.mid(22), dataB = b.mid(22);
    QByteArray joined;
    joined.append(a.left(4));
    joined.append(char(2)).append(char(0));
    QByteArray e1 = a.mid(6, 16), e2 = b.mid(6, 16);
    auto setOffset = [](QByteArray& e, quint32 off) {
        for (int i = 0; i < 4; ++i)
            e[12 + i] = char((off >> (8 * i)) & 0xFF);
    };
    setOffset(e1, 6 + 32);
    setOffset(e2, quint32(6 + 32 + dataA.size()));
    joined.append(e1).append(e2).append(dataA).append(dataB);
    const auto* p = reinterpret_cast<const std::uint8_t*>(joined.constData());

    Icon i16, i32, largest;
    ASSERT_TRUE(i16.loadFromMemory(p, std::size_t(joined.size()), 16)) << i16.error();
    ASSERT_TRUE(i32.loadFromMemory(p, std::size_t(joined.size()), 30)) << i32.error();
    ASSERT_TRUE(largest.loadFromMemory(p, std::size_t(joined.size())));
    EXPECT_EQ(i16.size(), (Size{16, 16}));
    EXPECT_EQ(i32.size(), (Size{32, 32}));
    EXPECT_EQ(largest.size(), (Size{32, 32}));

    QImage win = painttest::whiteImage(40, 40);
    Dc dc(win);
    i32.draw(dc, 4, 4);
    EXPECT_EQ(px(win, 4, 4), kWhite);
    EXPECT_EQ(px(win, 10, 10), rgb(0, 0, 255));
    Icon bad;
    EXPECT_FALSE(bad.loadFromMemory(p, std::size_t(joined.size()) - 10));
}

namespace {

// A GIF of 1 × 1 frames, one per (palette index, delay in hundredths of a second).
std::vector<std::uint8_t> animatedGif(const std::vector<std::pair<int, int>>& frames)
{
    std::vector<std::uint8_t> g = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0,
                                   0, 0, 0, 0xFF, 0xFF, 0xFF}; // black and white
    for (auto [index, delay] : frames) {
        const std::uint8_t gce[] = {0x21, 0xF9, 4, 0, std::uint8_t(delay), std::uint8_t(delay >> 8), 0, 0};
        g.insert(g.end(), std::begin(gce), std::end(gce));
        const std::uint8_t desc[] = {0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0};
        g.insert(g.end(), std::begin(desc), std::end(desc));
        // Code size 2: clear, the pixel's index, end.
        const std::uint8_t lzw[] = {2, 2, std::uint8_t(index ? 0x4C : 0x44), 0x01, 0};
        g.insert(g.end(), std::begin(lzw), std::end(lzw));
    }
    g.push_back(0x3B);
    return g;
}

} // namespace

TEST(ImageFrames, ReadsEachFrameWithItsDelay)
{
    ImageFrames frames;
    const auto gif = animatedGif({{0, 10}, {1, 20}, {0, 0}, {1, 1}, {0, 30}});
    ASSERT_TRUE(frames.loadFromMemory(gif.data(), gif.size())) << frames.error();
    ASSERT_EQ(frames.count(), 5);
    EXPECT_EQ(frames.frame(0).pixel(0, 0) & 0xFFFFFF, 0x000000u);
    EXPECT_EQ(frames.frame(1).pixel(0, 0) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(frames.delayMs(0), 100);
    EXPECT_EQ(frames.delayMs(1), 200);
    EXPECT_EQ(frames.delayMs(2), ImageFrames::kDefaultDelayMs); // no delay named
    EXPECT_GE(frames.delayMs(3), ImageFrames::kMinDelayMs); // a 10 ms frame never flashes by
    EXPECT_EQ(frames.delayMs(4), 300);
    EXPECT_TRUE(frames.frame(5).isNull());
    EXPECT_EQ(frames.delayMs(-1), 0);

    // A still image is one frame; a cut file is refused and the frames loaded stay.
    const auto png = encoded("PNG");
    ImageFrames still;
    ASSERT_TRUE(still.loadFromMemory(png.data(), png.size()));
    EXPECT_EQ(still.count(), 1);
    EXPECT_EQ(still.frame(0).width(), 6);
    EXPECT_FALSE(frames.loadFromMemory(gif.data(), 8));
    EXPECT_FALSE(frames.error().empty());
    EXPECT_EQ(frames.count(), 5);
}

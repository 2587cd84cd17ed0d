#include "platform/base/BinaryRecord.h"

#include "platform/base/Text.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(RecordReader, LittleEndianNumbers)
{
    const std::uint8_t data[] = {
        0x7F,                                           // u8
        0x34, 0x12,                                     // u16
        0x78, 0x56, 0x34, 0x12,                         // u32
        0xEF, 0xCD, 0xAB, 0x89, 0x67, 0x45, 0x23, 0x01, // u64
        0xFE, 0xFF,                                     // i16 -2
        0x00, 0x00, 0xC0, 0x3F,                         // f32 1.5
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04, 0xC0, // f64 -2.5
        0x80,                                           // i8 -128
    };
    plat::RecordReader r(data, sizeof data);
    std::uint8_t a = 0;
    std::uint16_t b = 0;
    std::uint32_t c = 0;
    std::uint64_t d = 0;
    std::int16_t e = 0;
    float f = 0;
    double g = 0;
    std::int8_t h = 0;
    EXPECT_TRUE(r.u8(a) && r.u16(b) && r.u32(c) && r.u64(d) && r.i16(e) && r.f32(f) && r.f64(g) && r.i8(h));
    EXPECT_EQ(a, 0x7F);
    EXPECT_EQ(b, 0x1234);
    EXPECT_EQ(c, 0x12345678u);
    EXPECT_EQ(d, 0x0123456789ABCDEFull);
    EXPECT_EQ(e, -2);
    EXPECT_EQ(f, 1.5f);
    EXPECT_EQ(g, -2.5);
    EXPECT_EQ(h, -128);
    EXPECT_TRUE(r.ok());
    EXPECT_TRUE(r.atEnd());
}

TEST(RecordReader, RefusesReadsPastTheEnd)
{
    // Every width, on every buffer length up to its own size.
    for (std::size_t size = 0; size <= 8; ++size) {
        std::vector<std::uint8_t> buf(size, 0xAA);
        plat::RecordReader r2(buf), r4(buf), r8(buf);
        std::uint16_t v2 = 7;
        std::uint32_t v4 = 7;
        std::uint64_t v8 = 7;
        EXPECT_EQ(r2.u16(v2), size >= 2) << size;
        EXPECT_EQ(r4.u32(v4), size >= 4) << size;
        EXPECT_EQ(r8.u64(v8), size >= 8) << size;
        if (size < 8) {
            EXPECT_EQ(v8, 7u) << "output changed by a failed read";
            EXPECT_EQ(r8.pos(), 0u);
            EXPECT_FALSE(r8.ok());
        }
    }

    const std::uint8_t data[] = {1, 2, 3, 4, 5};
    plat::RecordReader r(data, sizeof data);
    std::uint32_t v = 0;
    std::uint16_t w = 9;
    std::uint8_t b = 0;
    ASSERT_TRUE(r.u32(v));
    EXPECT_FALSE(r.u16(w)); // one byte past the end
    EXPECT_EQ(w, 9);
    EXPECT_EQ(r.pos(), 4u);
    EXPECT_FALSE(r.ok());
    EXPECT_FALSE(r.u8(b)); // the failure is sticky, even for a read that would fit
    EXPECT_EQ(b, 0);
    r.clearError();
    EXPECT_TRUE(r.u8(b));
    EXPECT_EQ(b, 5);
}

TEST(RecordReader, SkipSeekBytesAndViews)
{
    const std::uint8_t data[] = {1, 2, 3, 4, 5, 6};
    plat::RecordReader r(data, sizeof data);
    std::span<const std::uint8_t> v;
    EXPECT_TRUE(r.view(v, 2));
    EXPECT_EQ(v.size(), 2u);
    EXPECT_EQ(v[1], 2);
    std::uint8_t out[3] = {};
    EXPECT_TRUE(r.bytes(out, 3));
    EXPECT_EQ(out[2], 5);
    EXPECT_FALSE(r.skip(2));
    EXPECT_EQ(r.pos(), 5u);

    plat::RecordReader s(data, sizeof data);
    EXPECT_TRUE(s.seek(6));
    EXPECT_TRUE(s.atEnd());
    EXPECT_TRUE(s.skip(0));
    EXPECT_FALSE(s.seek(7));
    EXPECT_FALSE(s.ok());

    // A length that would wrap the position around is refused, not taken.
    plat::RecordReader w(data, sizeof data);
    w.skip(1);
    EXPECT_FALSE(w.skip(SIZE_MAX));
    std::vector<std::uint8_t> vec;
    w.clearError();
    EXPECT_FALSE(w.bytes(vec, SIZE_MAX - 1));
    EXPECT_EQ(w.pos(), 1u);
}

TEST(GbkField, ReadStopsAtNulOrFieldEnd)
{
    std::string field = plat::toGbk("上证") + std::string("\0junk", 5);
    field.resize(16, 'x');
    std::string rec = field + "\x2A";
    plat::RecordReader r(rec);
    std::string text;
    std::uint8_t after = 0;
    ASSERT_TRUE(r.gbkText(text, 16));
    EXPECT_EQ(text, "上证");
    ASSERT_TRUE(r.u8(after));
    EXPECT_EQ(after, 0x2A);

    std::string full = plat::toGbk("上证指数"); // 8 bytes, no NUL
    EXPECT_EQ(plat::readGbkField(full.data(), 8), "上证指数");
    EXPECT_EQ(plat::readGbkField(full.data(), 4), "上证");

    plat::RecordReader shortRec(full);
    EXPECT_FALSE(shortRec.gbkText(text, 9));
    EXPECT_EQ(text, "上证");
}

TEST(RecordWriter, NumbersAndFieldsRoundTrip)
{
    plat::RecordWriter w;
    w.u8(0x7F);
    w.u16(0x1234);
    w.u32(0x12345678);
    w.i64(-3);
    w.f32(1.5f);
    w.f64(-2.5);
    w.gbkText("深发展Ａ", 10);
    w.u32(0);
    EXPECT_EQ(w.size(), 1u + 2 + 4 + 8 + 4 + 8 + 10 + 4);
    EXPECT_TRUE(w.patchU32(w.size() - 4, 0xDEADBEEF));
    EXPECT_FALSE(w.patchU32(w.size() - 3, 1));

    const auto& d = w.data();
    EXPECT_EQ(d[1], 0x34);
    EXPECT_EQ(d[2], 0x12);
    EXPECT_EQ(d[7], 0xFD); // -3, low byte first
    EXPECT_EQ(d[14], 0xFF);

    plat::RecordReader r(std::span<const std::uint8_t>(d.data(), d.size()));
    std::uint8_t a;
    std::uint16_t b;
    std::uint32_t c, last;
    std::int64_t e;
    float f;
    double g;
    std::string text;
    ASSERT_TRUE(r.u8(a) && r.u16(b) && r.u32(c) && r.i64(e) && r.f32(f) && r.f64(g) && r.gbkText(text, 10) && r.u32(last));
    EXPECT_EQ(e, -3);
    EXPECT_EQ(g, -2.5);
    EXPECT_EQ(text, "深发展Ａ");
    EXPECT_EQ(last, 0xDEADBEEFu);
    EXPECT_TRUE(r.atEnd());
}

TEST(GbkField, WriteCutsAtCharacterBoundaryAndPads)
{
    struct Case {
        std::string utf8;
        std::size_t n;
        std::uint8_t pad;
        std::string bytes;
    } cases[] = {
        {"上证指数", 5, 0, plat::toGbk("上证") + std::string(1, '\0')},
        {"上证指数", 8, 0, plat::toGbk("上证指数")},
        {"上证指数", 7, ' ', plat::toGbk("上证指") + " "},
        {"a上", 2, 0, std::string("a\0", 2)},
        {"600000", 8, ' ', "600000  "},
        {"", 3, 0, std::string(3, '\0')},
        {"上", 1, 0, std::string(1, '\0')},
    };
    for (const auto& c : cases) {
        plat::RecordWriter w;
        w.gbkText(c.utf8, c.n, c.pad);
        EXPECT_EQ(std::string(w.data().begin(), w.data().end()), c.bytes) << c.utf8 << " " << c.n;

        std::vector<char> field(c.n + 1, '#');
        plat::writeGbkField(field.data(), c.n, c.utf8, c.pad);
        EXPECT_EQ(std::string(field.data(), c.n), c.bytes);
        EXPECT_EQ(field[c.n], '#') << "wrote past the field";
    }
}

} // namespace

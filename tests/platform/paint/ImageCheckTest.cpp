// TIFF header checks: every field type read at its own size, unknown types refused, counts
// bounded by the bytes present.
#include <gtest/gtest.h>

#include "platform/paint/ImageCheck.h"

#include <cstdint>
#include <string>
#include <vector>

using namespace plat;

namespace {

constexpr std::uint16_t kStripOffsets = 273;
constexpr std::uint16_t kStripByteCounts = 279;
constexpr std::uint16_t kImageWidth = 256;

struct TiffField {
    std::uint16_t tag, type;
    std::uint32_t count;
    std::vector<std::uint8_t> values; // inline when 4 bytes or fewer, else placed after the directory
};

void put16(std::vector<std::uint8_t>& b, std::uint32_t v)
{
    b.push_back(std::uint8_t(v));
    b.push_back(std::uint8_t(v >> 8));
}

void put32(std::vector<std::uint8_t>& b, std::uint32_t v)
{
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

// A little-endian TIFF: header, one directory, then the out-of-line values in field order and
// `tail` bytes of pixel data. With valuesLast the out-of-line values come after the pixel data,
// so they end the buffer exactly.
std::vector<std::uint8_t> tiff(const std::vector<TiffField>& fields, std::size_t tail, bool valuesLast = false)
{
    std::vector<std::uint8_t> b = {'I', 'I', 42, 0};
    put32(b, 8);
    put16(b, std::uint32_t(fields.size()));
    std::uint32_t outside = std::uint32_t(8 + 2 + 12 * fields.size() + 4);
    if (valuesLast)
        outside += std::uint32_t(tail);
    std::vector<std::uint8_t> extra;
    for (const TiffField& f : fields) {
        put16(b, f.tag);
        put16(b, f.type);
        put32(b, f.count);
        if (f.values.size() <= 4) {
            std::vector<std::uint8_t> v = f.values;
            v.resize(4, 0);
            b.insert(b.end(), v.begin(), v.end());
        } else {
            put32(b, outside + std::uint32_t(extra.size()));
            extra.insert(extra.end(), f.values.begin(), f.values.end());
        }
    }
    put32(b, 0);
    const std::vector<std::uint8_t> pixels(tail, 0x5A);
    if (valuesLast) {
        b.insert(b.end(), pixels.begin(), pixels.end());
        b.insert(b.end(), extra.begin(), extra.end());
    } else {
        b.insert(b.end(), extra.begin(), extra.end());
        b.insert(b.end(), pixels.begin(), pixels.end());
    }
    return b;
}

bool check(const std::vector<std::uint8_t>& b, std::string& why)
{
    EXPECT_EQ(sniffImageFormat(b.data(), b.size()), ImageFormat::Tiff);
    return checkImageData(ImageFormat::Tiff, b.data(), b.size(), why);
}

} // namespace

TEST(ImageCheckTiff, ByteStripFieldsAreReadOneByteEach)
{
    // Four strips of 3 bytes at offsets 0, 3, 6, 9 of the file, both lists inline as BYTE.
    const auto b = tiff({{kImageWidth, 3, 1, {4, 0}},
                         {kStripOffsets, 1, 4, {0, 3, 6, 9}},
                         {kStripByteCounts, 1, 4, {3, 3, 3, 3}}},
                        0);
    std::string why;
    EXPECT_TRUE(check(b, why)) << why;
}

TEST(ImageCheckTiff, HundredByteValuesEndingTheFileAreReadInside)
{
    // 100 BYTE offsets and counts placed at the very end of the data: reading them as 4-byte
    // values would run past the buffer.
    std::vector<std::uint8_t> offsets(100), counts(100, 1);
    for (int i = 0; i < 100; ++i)
        offsets[std::size_t(i)] = std::uint8_t(i);
    const auto b = tiff({{kStripOffsets, 1, 100, offsets}, {kStripByteCounts, 1, 100, counts}}, 50, true);
    std::string why;
    EXPECT_TRUE(check(b, why)) << why;

    // The same with one count reaching past the end is refused.
    counts[99] = 255;
    const auto cut = tiff({{kStripOffsets, 1, 100, offsets}, {kStripByteCounts, 1, 100, counts}}, 50, true);
    EXPECT_FALSE(check(cut, why));
    EXPECT_NE(why.find("truncated"), std::string::npos) << why;
}

TEST(ImageCheckTiff, UnknownOrUnsuitableTypesAreRefused)
{
    struct Case {
        const char* name;
        std::vector<TiffField> fields;
        const char* reason;
    } cases[] = {
        // Type 0 with a huge count: no size to bound it by.
        {"type 0 strips", {{kStripOffsets, 0, 0xFFFFFFFFu, {}}, {kStripByteCounts, 0, 0xFFFFFFFFu, {}}},
         "not recognised"},
        {"type 99 elsewhere", {{kImageWidth, 99, 1, {}}, {kStripOffsets, 4, 1, {0}}, {kStripByteCounts, 4, 1, {8}}},
         "not recognised"},
        // A rational is no offset.
        {"rational strips", {{kStripOffsets, 5, 1, std::vector<std::uint8_t>(8, 0)},
                             {kStripByteCounts, 5, 1, std::vector<std::uint8_t>(8, 0)}},
         "not supported"},
        // A count whose values would need more bytes than the file has.
        {"count past the end", {{kStripOffsets, 4, 0x40000000u, {0, 0, 0, 0, 0, 0, 0, 0}},
                                {kStripByteCounts, 4, 0x40000000u, {0, 0, 0, 0, 0, 0, 0, 0}}},
         "out of range"},
    };
    for (const Case& c : cases) {
        const auto b = tiff(c.fields, 16);
        std::string why;
        EXPECT_FALSE(check(b, why)) << c.name;
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.name << ": " << why;
    }
}

TEST(ImageCheckTiff, ShortAndLongStripFieldsStillCheckTheData)
{
    // SHORT offsets with LONG counts: the strip must lie inside the file.
    auto b = tiff({{kStripOffsets, 3, 2, {0, 0, 4, 0}}, {kStripByteCounts, 4, 2, {4, 0, 0, 0, 4, 0, 0, 0}}}, 0);
    std::string why;
    EXPECT_TRUE(check(b, why)) << why;
    b = tiff({{kStripOffsets, 3, 1, {0xF0, 0}}, {kStripByteCounts, 4, 1, {0x20, 0, 0, 0}}}, 0);
    EXPECT_FALSE(check(b, why));
    EXPECT_NE(why.find("truncated"), std::string::npos) << why;
}

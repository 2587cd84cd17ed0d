#include "platform/system/Zlib.h"

#include <chrono>
#include <string>

#include <gtest/gtest.h>

using namespace plat;

namespace {

std::vector<std::uint8_t> bytesOf(const std::string& s)
{
    return {s.begin(), s.end()};
}

std::vector<std::uint8_t> sampleData()
{
    std::string s;
    for (int i = 0; i < 2000; ++i)
        s += "600000 浦发银行 " + std::to_string(i * 37 % 1000) + "\n";
    return bytesOf(s);
}

}  // namespace

TEST(Zlib, RoundTripAtEveryLevel)
{
    const auto data = sampleData();
    for (int level : {-1, 0, 1, 9}) {
        auto packed = zlibCompress(data, level);
        ASSERT_TRUE(packed) << level;
        if (level != 0) {
            EXPECT_LT(packed->size(), data.size() / 4) << level;
        }
        auto back = zlibUncompress(*packed, data.size());
        ASSERT_TRUE(back) << level;
        EXPECT_EQ(*back, data);
        auto capped = zlibUncompressCapped(*packed, data.size());
        ASSERT_TRUE(capped);
        EXPECT_EQ(*capped, data);
    }
    auto empty = zlibCompress({});
    ASSERT_TRUE(empty);
    auto back = zlibUncompress(*empty, 0);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->empty());
}

TEST(Zlib, SizeChecks)
{
    const auto data = sampleData();
    const auto packed = *zlibCompress(data);
    // The known size must be exact: one byte more or less is a damaged header or stream.
    EXPECT_FALSE(zlibUncompress(packed, data.size() - 1));
    EXPECT_FALSE(zlibUncompress(packed, data.size() + 1));
    EXPECT_FALSE(zlibUncompress(packed, 0));
    // The cap refuses more output, not a shorter one.
    EXPECT_FALSE(zlibUncompressCapped(packed, data.size() - 1));
    EXPECT_TRUE(zlibUncompressCapped(packed, data.size() + 1000));
}

TEST(Zlib, CorruptInputFailsWithoutCrashing)
{
    const auto data = sampleData();
    const auto packed = *zlibCompress(data);

    std::vector<std::vector<std::uint8_t>> bad;
    bad.push_back({});
    bad.push_back(bytesOf("not compressed at all"));
    bad.emplace_back(packed.begin(), packed.begin() + 2);
    bad.emplace_back(packed.begin(), packed.begin() + packed.size() / 2);
    bad.emplace_back(packed.begin(), packed.end() - 1);  // the checksum cut short
    for (size_t pos : {size_t(0), size_t(1), size_t(10), packed.size() / 2, packed.size() - 2}) {
        auto flipped = packed;
        flipped[pos] ^= 0x55;
        bad.push_back(flipped);
    }
    for (size_t i = 0; i < bad.size(); ++i) {
        EXPECT_FALSE(zlibUncompress(bad[i], data.size())) << i;
        EXPECT_FALSE(zlibUncompressCapped(bad[i], data.size() * 2)) << i;
    }
}

TEST(Zlib, BombIsStoppedAtTheCap)
{
    // 16 MB of zeros packs into a few KB; the cap stops it early.
    const std::vector<std::uint8_t> zeros(16 * 1024 * 1024, 0);
    const auto packed = *zlibCompress(zeros, 9);
    ASSERT_LT(packed.size(), 64u * 1024);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(zlibUncompressCapped(packed, 1024 * 1024));
    EXPECT_FALSE(zlibUncompress(packed, 1024 * 1024));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

TEST(Zlib, Crc32WithSeedZero)
{
    // The check value of CRC-32 (IEEE) for "123456789".
    const std::string text = "123456789";
    EXPECT_EQ(crc32(text.data(), text.size()), 0xCBF43926u);
    EXPECT_EQ(crc32(std::span<const std::uint8_t>()), 0u);
    // Continuing from a seed equals one pass over the whole.
    const std::uint32_t first = crc32(text.data(), 4);
    EXPECT_EQ(crc32(text.data() + 4, 5, first), 0xCBF43926u);
    // One changed byte changes the checksum.
    std::vector<std::uint8_t> zeros(970, 0);
    const std::uint32_t before = crc32(zeros);
    zeros[500] = 1;
    EXPECT_NE(crc32(zeros), before);
}

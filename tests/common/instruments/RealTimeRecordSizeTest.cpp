#include "common/instruments/RealTimeRecordSize.h"

#include <gtest/gtest.h>

#include "common/instruments/CodeInfo.h"

namespace {

struct SizeCase {
    uint16_t market;
    int size;
};

} // namespace

TEST(RealTimeRecordSizeTest, SizeByCategory)
{
    const SizeCase cases[] = {
        {0x1100, 80},  {0x110E, 80},  {0x1101, 112}, {0x1200, 80},  {0x1000, 112},
        {0x2100, 108}, {0x4100, 96},  {0x5300, 96},  {0x8100, 56},  {0x3000, 0},
        {0x0000, 0},   {0xF000, 0},
    };
    for (const SizeCase& c : cases) {
        const CodeInfo code(c.market, "600000");
        EXPECT_EQ(RealTimeRecordSize(&code), c.size) << std::hex << c.market;
    }
    EXPECT_EQ(RealTimeRecordSize(nullptr), 0);
}

TEST(RealTimeRecordSizeTest, ExtraOnlyOnAKnownSize)
{
    const CodeInfo stock(0x1101, "600000");
    const CodeInfo unknown(0x3000, "600000");
    EXPECT_EQ(RealTimeRecordSize(&stock, 8), 120);
    EXPECT_EQ(RealTimeRecordSize(&unknown, 8), 0);
}

TEST(RealTimeRecordSizeTest, NextRecordStepsOverPrefixAndRecord)
{
    uint8_t buffer[400] = {};
    const CodeInfo stock(0x1101, "600000");
    const CodeInfo forex(0x8100, "USDJPY");
    int size = -1;
    int total = 10;
    const uint8_t* next = NextRealTimeRecord(buffer, &stock, &size, &total);
    EXPECT_EQ(next, buffer + 144);
    EXPECT_EQ(size, 144);
    EXPECT_EQ(total, 154);
    next = NextRealTimeRecord(next, &forex, &size, &total);
    EXPECT_EQ(next, buffer + 144 + 88);
    EXPECT_EQ(total, 154 + 88);
    // A given size wins; a zero size stays in place.
    EXPECT_EQ(NextRealTimeRecord(buffer, &stock, &size, &total, 20), buffer + 20);
    const CodeInfo unknown(0x3000, "000001");
    EXPECT_EQ(NextRealTimeRecord(buffer, &unknown, &size, &total), buffer);
    EXPECT_EQ(size, 0);
    EXPECT_EQ(total, 154 + 88 + 20);
}

TEST(RealTimeRecordHeaderSizeTest, TheHeadIsThirtyTwoBytes) { EXPECT_EQ(RealTimeRecordHeaderSize(), 32); }

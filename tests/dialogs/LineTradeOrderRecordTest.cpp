// The stored line-trading order: its size, the segment's place and byte order in the record,
// and the alert list the alert lines look up.
#include "common/LineOrder.h"

#include <gtest/gtest.h>

#include <vector>


namespace linetradeorderrecordtest_local {

TEST(LineOrderRecord, TheSegmentLiesLittleEndianAtItsOffset)
{
    static_assert(LineOrder::kSize == 17516);
    LineOrder order;
    const std::int32_t pixels[4] = {-2, 0x01020304, 300, 400};
    const double points[4] = {20240105.0, 12.5, 20240110.0, -1.0};
    order.SetSegment(pixels, points);
    const std::uint8_t* p = order.bytes.data() + 16944;
    EXPECT_EQ(std::vector<std::uint8_t>(p, p + 8), (std::vector<std::uint8_t>{0xFE, 0xFF, 0xFF, 0xFF, 4, 3, 2, 1}));
    // 12.5 is 0x4029000000000000.
    EXPECT_EQ(std::vector<std::uint8_t>(p + 24, p + 32), (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 0, 0x29, 0x40}));
    EXPECT_EQ(order.bytes[16943], 0);
    EXPECT_EQ(order.bytes[16992], 0);

    std::int32_t readPixels[4] = {};
    double readPoints[4] = {};
    order.GetSegment(readPixels, readPoints);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(readPixels[i], pixels[i]) << i;
        EXPECT_EQ(readPoints[i], points[i]) << i;
    }
}

TEST(LineOrderRecord, OnlyAWholeRecordIsTaken)
{
    LineOrder order;
    order.bytes[0] = 9;
    const struct {
        std::size_t size;
        bool taken;
    } cases[] = {{0, false}, {17515, false}, {17516, true}, {17517, false}};
    for (const auto& c : cases) {
        const std::vector<std::uint8_t> data(c.size, 7);
        EXPECT_EQ(order.Assign(data), c.taken) << c.size;
        EXPECT_EQ(order.bytes[0], c.taken ? 7 : 9) << c.size;
        order.bytes[0] = 9;
    }
}

} // namespace linetradeorderrecordtest_local

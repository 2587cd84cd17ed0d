// The server screening request the frame's stock pool and the screening dialog both send.
#include "host/StockPoolRequest.h"

#include "platform/base/Text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

TEST(StockPoolRequestTest, SixtyFourBytesWithCommandLengthAndName)
{
    const std::vector<std::uint8_t> p = BuildStockPoolRequest(9);
    ASSERT_EQ(p.size(), 64u);
    EXPECT_EQ(p[0] | (p[1] << 8), 0x0408);
    EXPECT_EQ(p[2] | (p[3] << 8), 9);
    EXPECT_EQ(p[4] | (p[5] << 8) | (p[6] << 16) | (p[7] << 24), 27190);
    EXPECT_EQ(p[16] | (p[17] << 8), 64);
    EXPECT_EQ(plat::fromGbk(std::string(reinterpret_cast<const char*>(p.data() + 24))), "系统股票池");
}

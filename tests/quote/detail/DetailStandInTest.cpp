#include "tests/quote/GridTableTestSupport.h"
#include "tests/quote/detail/DetailTestSupport.h"

#include "quote/detail/GridTechDetail.h"
#include "quote/detail/GridTrendDetail.h"
#include "tools/quoteserver/DetailAnswers.h"
#include "tools/quoteserver/IntradayAnswers.h"
#include "tools/quoteserver/TickAnswers.h"

using namespace detailtest;

namespace {

constexpr std::uint32_t kSeed = 7;

// A request of the market and code the stand-in seeds, in the shape the tables send.
std::vector<std::uint8_t> Request(std::uint16_t type, std::uint16_t market, const std::string& code,
                                  std::size_t size = 28)
{
    std::vector<std::uint8_t> b(size, 0);
    pkt::Put<std::uint16_t>(b.data(), 0, type);
    pkt::Put<std::uint32_t>(b.data(), 4, 77);
    CodeInfo(market, code).toBytes(b.data() + 8);
    pkt::Put<std::uint16_t>(b.data(), 16, 1);
    CodeInfo(market, code).toBytes(b.data() + 20);
    return b;
}

TEST(DetailStandIn, TicksBarsAndIndexMinutesOfTheSeededDay)
{
    const std::uint16_t share = quoteserver::IntradayMarketOf("600000", kSeed);
    ASSERT_NE(share, 0);
    const auto ticks = quoteserver::DetailAnswer(Request(0x0601, share, "600000"), kSeed);
    ASSERT_GE(ticks.size(), 20u + 24u);
    const std::int32_t count = pkt::I32(ticks.data(), 16);
    ASSERT_EQ(ticks.size(), 20u + 24u * std::size_t(count));
    EXPECT_EQ(pkt::Get<std::uint32_t>(ticks.data(), 4), 77u);
    for (std::int32_t i = 1; i < count; ++i)
        EXPECT_GE(pkt::Get<std::uint32_t>(ticks.data(), 20 + 24 * i + 8),
                  pkt::Get<std::uint32_t>(ticks.data(), 20 + 24 * (i - 1) + 8));
    // One builder of the day's trades: the detail answer is the tick list's, also when the market
    // clock ends the day early (the trades before its minute, four a minute).
    EXPECT_EQ(ticks, quoteserver::DayTradesAnswer(Request(0x0601, share, "600000"), kSeed));
    const auto early = quoteserver::DetailAnswer(Request(0x0601, share, "600000"), kSeed, 9);
    EXPECT_EQ(early, quoteserver::DayTradesAnswer(Request(0x0601, share, "600000"), kSeed, 9));
    EXPECT_EQ(pkt::I32(early.data(), 16), 9 * 4);

    auto bars = Request(0x0402, share, "600000", 44);
    pkt::Put<std::uint16_t>(bars.data(), 16, 3);
    pkt::Put<std::int32_t>(bars.data(), 24, 0);
    pkt::Put<std::uint16_t>(bars.data(), 28, 30);
    const auto first = quoteserver::DetailAnswer(bars, kSeed);
    ASSERT_EQ(pkt::I32(first.data(), 16), 30);
    ASSERT_EQ(first.size(), 20u + 32u * 30u);
    EXPECT_LT(pkt::Get<std::uint32_t>(first.data(), 20), pkt::Get<std::uint32_t>(first.data(), 20 + 32 * 29));
    pkt::Put<std::int32_t>(bars.data(), 24, 30);
    const auto older = quoteserver::DetailAnswer(bars, kSeed);
    ASSERT_EQ(pkt::I32(older.data(), 16), 30);
    EXPECT_LT(pkt::Get<std::uint32_t>(older.data(), 20 + 32 * 29), pkt::Get<std::uint32_t>(first.data(), 20));

    const std::uint16_t index = quoteserver::IntradayMarketOf("000001", kSeed);
    ASSERT_NE(index, 0);
    const auto minutes = quoteserver::DetailAnswer(Request(0x0605, index, "000001"), kSeed);
    const int n = pkt::I16(minutes.data(), 16);
    ASSERT_GT(n, 0);
    EXPECT_EQ(minutes.size(), 20u + 16u * std::size_t(n));
    EXPECT_EQ(pkt::I16(minutes.data(), 20 + 12) + pkt::I16(minutes.data(), 20 + 14), 1000);
    EXPECT_TRUE(quoteserver::DetailAnswer(Request(0x0601, share, "ZZZZZZ"), kSeed).empty());
    EXPECT_TRUE(quoteserver::DetailAnswer(Request(0x0301, share, "600000"), kSeed).empty());
}

} // namespace

// The formula library's real-time record of an instrument (its DYNAINFO values) is read from the
// quote the store keeps for it.
#include "frame/requests/FormulaRequests.h"

#include "common/instruments/BourseRegistry.h"
#include "common/instruments/CodeInfo.h"
#include "common/instruments/RealTimeRecord.h"
#include "common/instruments/StockLookup.h"
#include "data/store/DataManagerBase.h"
#include "data/store/StoreSources.h"
#include "formula/data/CompileDataRequests.h"
#include "tests/common/instruments/InstrumentTestSupport.h"
#include "tests/data/store/DiskChannelFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace stocksummarytest_local {

class StockSummaryTest : public storetest::DiskChannelTest {
protected:
    void TearDown() override
    {
        ClearAllBourses();
        DiskChannelTest::TearDown();
    }
};

void Put32(std::vector<std::uint8_t>& b, std::size_t at, std::int32_t v) { std::memcpy(b.data() + at, &v, 4); }

} // namespace stocksummarytest_local
using namespace stocksummarytest_local;

TEST_F(StockSummaryTest, TheStoredQuoteGivesTheRealTimeRecord)
{
    instrtest::WireType type{"A股", 0x1101, 2, 0};
    ASSERT_NE(instrtest::Load(instrtest::WireMarket("测试", 0x1100, 20240315, 0, {type},
                                                   {{"", 0x1101, "600000", 1000, 0}, {"", 0x1101, "600001", 1000, 0}})),
              nullptr);
    ASSERT_TRUE(PrepareTrendFile(FindBourse(0x1100), false));
    FormulaRequestServices services;
    const CodeInfo code(0x1101, "600000");
    const CodeInfo quiet(0x1101, "600001");
    const CodeInfo unknown(0x1101, "699999");
    // Nothing stored yet, or no such instrument: no record.
    EXPECT_EQ(services.GetStockFinanceSummary(&code), nullptr);
    EXPECT_EQ(services.GetStockFinanceSummary(&unknown), nullptr);
    EXPECT_EQ(services.GetStockFinanceSummary(nullptr), nullptr);

    std::vector<std::uint8_t> body(kStockRecordBytes, 0);
    Put32(body, kBodyOpen, 1010);
    Put32(body, kBodyHigh, 1050);
    Put32(body, kBodyLow, 990);
    Put32(body, kBodyLast, 1020);
    Put32(body, kBodyTotalVolume, 5000);
    const float amount = 12345.5f;
    std::memcpy(body.data() + kBodyOpenInterest, &amount, 4);
    for (int k = 0; k < kStockLevels; ++k) {
        Put32(body, StockBidPriceAt(k), 1019 - k);
        Put32(body, StockBidVolumeAt(k), 100 + k);
        Put32(body, StockAskPriceAt(k), 1021 + k);
        Put32(body, StockAskVolumeAt(k), 200 + k);
    }
    const std::int16_t lot = 100;
    std::memcpy(body.data() + kStockLotAt, &lot, 2);
    std::vector<std::uint8_t> other(kOtherDataSize, 0);
    Put32(other, 4, 7);     // current volume
    Put32(other, 8, 3000);  // outer
    Put32(other, 12, 2000); // inner
    ASSERT_TRUE(WriteStockRecordPart(code, body.data(), kOtherDataSize, int(body.size())));
    ASSERT_TRUE(WriteStockRecordPart(code, other.data(), 0, kOtherDataSize));

    const auto* q = static_cast<const formula::RealTimeQuote*>(services.GetStockFinanceSummary(&code));
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(CodeInfo::fromBytes(q->code), code);
    EXPECT_EQ(q->previousClose, 1000);
    EXPECT_EQ(q->open, 1010);
    EXPECT_EQ(q->high, 1050);
    EXPECT_EQ(q->low, 990);
    EXPECT_EQ(q->latest, 1020);
    EXPECT_EQ(q->totalVolume, 5000u);
    EXPECT_FLOAT_EQ(q->amount, amount);
    EXPECT_EQ(q->currentVolume, 7u);
    EXPECT_EQ(q->outerVolume, 3000u);
    EXPECT_EQ(q->innerVolume, 2000u);
    EXPECT_EQ(q->bidPrice[0], 1019);
    EXPECT_EQ(q->bidVolume[4], 104u);
    EXPECT_EQ(q->askPrice[4], 1025);
    EXPECT_EQ(q->askVolume[0], 200u);
    EXPECT_EQ(q->handSize, 100);
    // Another instrument of the same market without a quote still has none.
    EXPECT_EQ(services.GetStockFinanceSummary(&quiet), nullptr);
}

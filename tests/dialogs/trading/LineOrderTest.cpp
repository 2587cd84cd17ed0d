// The order files of draw-line trading: what a store and a removal write, which records stay
// valid, and what a damaged file or a refused code leaves.
#include "common/LineOrder.h"

#include "platform/base/Time.h"
#include "tests/dialogs/trading/TradingTestSupport.h"

#include <gtest/gtest.h>

namespace lineordertest_local {

class LineOrderFiles : public tradingtest::TradingDirTest {
protected:
    static LineOrder Order(const std::string& code, std::int32_t serial)
    {
        StockUserInfo stock;
        stock.key = CodeInfo(0x1101, code);
        LineOrder order;
        order.SetStock(stock);
        order.Core().SetSerial(serial);
        order.SetPlaced(1);
        return order;
    }
    std::filesystem::path File(const std::string& code) const { return dir / "DrawLineExchange" / (code + ".exchange"); }
};

TEST_F(LineOrderFiles, StoredOrdersAreRemovedOneByOneAndTheLastTakesTheFile)
{
    ASSERT_TRUE(StoreLineOrder(Order("600000", 1)));
    ASSERT_TRUE(StoreLineOrder(Order("600000", 2)));
    EXPECT_EQ(tradingtest::ReadBytes(File("600000")).size(), 2u * LineOrder::kSize);
    ASSERT_TRUE(StoreLineOrder(Order("600000", 2)));
    EXPECT_EQ(tradingtest::ReadBytes(File("600000")).size(), 2u * LineOrder::kSize) << "the same order once";
    ASSERT_TRUE(RemoveStoredLineOrder("600000", 1));
    std::vector<LineOrder> left;
    ASSERT_TRUE(ReadLineOrderFile(File("600000").string(), &left));
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].Core().GetSerial(), 2);
    ASSERT_TRUE(RemoveStoredLineOrder("600000", 2));
    EXPECT_FALSE(std::filesystem::exists(File("600000")));
}

TEST_F(LineOrderFiles, InvalidRecordsAreDroppedWhenTheFileIsRewritten)
{
    const plat::test::TestClockScope clock;  // the date stands still for the code and the test
    const std::int64_t now = plat::nowUtc();
    LineOrder unplaced = Order("600000", 5);
    unplaced.SetPlaced(0);
    LineOrder yesterday = Order("600000", 6);
    yesterday.SetTime(now - 86400);
    LineOrder today = Order("600000", 7);
    today.SetTime(now);
    EXPECT_FALSE(unplaced.IsValid(now));
    EXPECT_FALSE(yesterday.IsValid(now));
    EXPECT_TRUE(today.IsValid(now));
    std::string bytes;
    for (const LineOrder* r : {&unplaced, &yesterday, &today})
        bytes.append(reinterpret_cast<const char*>(r->bytes.data()), LineOrder::kSize);
    tradingtest::WriteBytes(File("600000"), bytes);
    ASSERT_TRUE(StoreLineOrder(Order("600000", 8)));
    std::vector<LineOrder> kept;
    ASSERT_TRUE(ReadLineOrderFile(File("600000").string(), &kept));
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].Core().GetSerial(), 7);
    EXPECT_EQ(kept[1].Core().GetSerial(), 8);
}

TEST_F(LineOrderFiles, ADamagedFileStaysByteForByteAndARefusedCodeWritesNothing)
{
    std::string damaged(LineOrder::kSize + 1, '\x01');
    tradingtest::WriteBytes(File("600000"), damaged);
    EXPECT_FALSE(StoreLineOrder(Order("600000", 1)));
    EXPECT_FALSE(RemoveStoredLineOrder("600000", 1));
    EXPECT_EQ(tradingtest::ReadBytes(File("600000")), damaged);
    EXPECT_FALSE(StoreLineOrder(Order("../x", 1)));
    EXPECT_EQ(LineOrderFilePath("../x"), "");
    EXPECT_FALSE(std::filesystem::exists(dir / "x.exchange"));
    EXPECT_FALSE(RemoveStoredLineOrder("600036", 1)) << "no file";
}

TEST_F(LineOrderFiles, TheCoreFieldsLieAtTheirOffsets)
{
    LineOrder order;
    LineOrderCore core = order.Core();
    core.SetKind(202);
    core.SetSerial(0x01020304);
    core.SetFlags(0x80);
    core.SetSlotLots(true, 5);
    core.SetSlotFlags(false, OrderSlot::kOpenEntry);
    core.SetTradeKey("1101.600000");
    core.SetAccount("  acct  ");
    order.SetPrice(10.25f);
    const auto& b = order.bytes;
    EXPECT_EQ(b[56], 202);
    EXPECT_EQ(b[60], 4);
    EXPECT_EQ(b[63], 1);
    EXPECT_EQ(b[56 + 141], 0x80);
    EXPECT_EQ(b[56 + 3644 + 136], 5);
    EXPECT_EQ(b[56 + 629 + 2], 0x41);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[56 + 353])), "1101.600000");
    EXPECT_EQ(core.GetAccount(), "acct");
    EXPECT_FLOAT_EQ(order.GetPrice(), 10.25f);
    EXPECT_EQ(b[52 + 3], 0x41) << "10.25f is 0x41240000";
}

} // namespace lineordertest_local

// The decimals a price shows and the unit a stored price divides by, market by market: the
// type entry gives both, the silver contracts and the forex pairs keep their own decimals.
#include <gtest/gtest.h>

#include "tests/common/instruments/InstrumentTestSupport.h"
#include "common/instruments/MarketTypes.h"
#include "common/instruments/StockManager.h"

#include <memory>

namespace {

using instrtest::WireMarket;
using instrtest::WireStock;
using instrtest::WireType;

WireType Type(const char* name, std::uint16_t market, std::int16_t unit, std::int16_t decimals)
{
    WireType t{name, market, 1, 0};
    t.unit = unit;
    t.decimals = decimals;
    return t;
}

// A table with one instrument of each type, the types in order.
CKtBourseInfo* Table(const char* name, std::uint16_t market, std::vector<WireType> types)
{
    std::vector<WireStock> stocks;
    for (std::size_t i = 0; i < types.size(); ++i) {
        types[i].first = std::int16_t(i);
        stocks.push_back({"品种", types[i].market, "T" + std::to_string(i), 0, 0});
    }
    return instrtest::Load(WireMarket(name, market, 20051215, 1, types, stocks));
}

class PriceFacts : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The unit field counts decimal digits up to 10; above it is the divisor itself.
        ASSERT_NE(Table("上海", 0x1100,
            {Type("指数", 0x1100, 3, 2), Type("A股", 0x1101, 3, 2), Type("B股", 0x1102, 3, 3),
             Type("基金", 0x1103, 3, 3), Type("债券", 0x1104, 1000, 3), Type("无单位", 0x1105, 0, -1),
             Type("负单位", 0x1106, -1, 2), Type("十一", 0x1107, 11, 1)}), nullptr);
        ASSERT_NE(Table("香港", 0x2000, {Type("指数", 0x2000, 2, 2), Type("主板", 0x2001, 3, 3)}), nullptr);
        ASSERT_NE(Table("上期", 0x4180, {Type("全部", 0x4180, 1, 1), Type("白银", 0x4181, 0, 0)}), nullptr);
        ASSERT_NE(Table("外汇", 0x8100, {Type("基本", 0x8100, 4, 5)}), nullptr);
    }
    instrtest::Sandbox box;
};

TEST_F(PriceFacts, DecimalsByMarketAndCode)
{
    const struct {
        std::uint16_t market;
        const char* code;
        int decimals;
    } cases[] = {
        // index, shares, fund, bond: the type's decimals
        {0x1100, "1A0001", 2}, {0x1101, "600000", 2}, {0x1102, "900901", 3},
        {0x1103, "500001", 3}, {0x1104, "010107", 3},
        // a type without decimals, a market without a table: two
        {0x1105, "600000", 2}, {0x3100, "1", 2},
        // a type index beyond the table's types reads entry 0
        {0x1109, "600000", 2},
        // Hong Kong
        {0x2000, "HSI", 2}, {0x2001, "00001", 3},
        // silver has none wherever it is listed; a longer AG code is no silver contract
        {0x1101, "AG15", 0}, {0x1101, "AG1", 0}, {0x1101, "AG150", 2}, {0x1101, "AGT+D1", 0},
        {0x1101, "AGT+D", 0}, {0x4180, "AGT+", 1}, {0x8100, "XAGUSD", 0}, {0x4181, "AG1", 0},
        // futures
        {0x4180, "CU0", 1}, {0x4181, "AG0", 0},
        // forex by pair, never the type's
        {0x8100, "EURUSD", 4}, {0x8100, "USD", 4}, {0x8100, "USD   ", 4}, {0x8100, "USDJPY", 3},
        {0x8100, "ETHUSD", 2}, {0x8100, "BTCUSD", 2}, {0x8100, "BCHUSD", 2}, {0x8100, "GBPJPY", 4},
        // a pair's code outside the forex markets: the type's
        {0x1101, "USDJPY", 2}, {0x2001, "ETHUSD", 3},
    };
    for (const auto& c : cases) {
        const CodeInfo code(c.market, c.code);
        EXPECT_EQ(GetPriceDecimals(&code), c.decimals) << std::hex << c.market << " " << c.code;
    }
    EXPECT_EQ(GetPriceDecimals(nullptr), 2);
}

TEST_F(PriceFacts, UnitsByMarket)
{
    const struct {
        int market;
        int unit;
    } cases[] = {
        {0x1100, 1000}, {0x1101, 1000}, {0x1103, 1000},  // index, shares, fund: 3 digits
        {0x1104, 1000},                                  // bond: the divisor itself
        {0x1105, 1},    {0x1106, 1},                     // no unit, a negative one
        {0x1107, 11},                                    // the first value that is a divisor
        {0x2001, 1000}, {0x2000, 100},                   // Hong Kong
        {0x4180, 10},   {0x4181, 1},                     // futures
        {0x8100, 10000},                                 // forex
        {0x3100, 1},                                     // no table
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetPriceUnitOfMarket(c.market), c.unit) << std::hex << c.market;
        const CodeInfo code(std::uint16_t(c.market), "600000");
        EXPECT_EQ(GetPriceUnit(&code), c.unit) << std::hex << c.market;
    }
    EXPECT_EQ(GetPriceUnit(nullptr), 1);
}

TEST_F(PriceFacts, AlarmDecimalsCountTheUnitsDigitsWhileAStockManagerExists)
{
    const struct {
        int market;
        int decimals;
    } cases[] = {
        {0x1101, 3}, {0x2000, 2}, {0x4180, 1}, {0x8100, 4},  // digits of the unit
        {0x1107, 1},                                         // a divisor of 11 counts as ten
        {0x1105, 0}, {0x3100, 0},                            // no unit, no table: a unit of 1
    };
    ASSERT_FALSE(CStockManager::AnyExists());
    for (const auto& c : cases) EXPECT_EQ(GetMarketPriceDecimals(c.market), 3) << "no manager " << std::hex << c.market;
    auto first = std::make_unique<CStockManager>();
    auto second = std::make_unique<CStockManager>();
    first.reset();  // one of two gone: the other still counts
    for (const auto& c : cases) {
        EXPECT_EQ(GetMarketPriceDecimals(c.market), c.decimals) << std::hex << c.market;
        int unit = 1;
        for (int i = 0; i < c.decimals; ++i) unit *= 10;
        EXPECT_EQ(GetMarketPriceUnit(c.market), unit) << std::hex << c.market;
    }
    second.reset();
    EXPECT_EQ(GetMarketPriceDecimals(0x2000), 3);
    EXPECT_EQ(GetMarketPriceUnit(0x2000), 1000);
}

} // namespace

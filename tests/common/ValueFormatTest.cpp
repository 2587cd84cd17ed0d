// The number texts every table and chart prints: signs, divisors, decimals, units, placeholders.
#include "common/ValueFormat.h"

#include <gtest/gtest.h>

namespace {

const std::string kNone = " \xEF\xBC\x8D";  // " －"

struct LongCase {
    int32_t value, reference, divisor;
    int16_t decimals;
    uint16_t flags;
    std::string expected;
};

TEST(ValueFormat, LongValueTable)
{
    const LongCase cases[] = {
        {123456, 100000, 1000, 2, 0, "+123.46"},
        {98, 100, 1, 0, 2, " 98"},
        {0, 0, 1, 2, 0x20, " 0.00%"},
        {0, 0, 1, 2, 0x10, " 0.00"},
        {0, 0, 1, 2, 8 | 0x20, " "},       // blank wins over the zero texts
        {0, 0, 1, 2, 0, kNone},
        {0, 0, 1, 2, 4, kNone},            // nothing appended to a zero
        {123456789, 0, 1, 0, 0, "+1.23亿"},
        {123456, 0, 1, 0, 0, "+12.35万"},
        {99999, 0, 1, 0, 0, "+99999"},
        {100000, 0, 1, 0, 0, "+10.00万"},
        {15, 15, 10, 0, 0, " 2"},          // rounded by the formatter
        {5, 0, 10, 0, 4, kNone + "%"},
        {5, 0, 10, 0, 8 | 4, " %"},
        {7, 0, 1, -4, 0, "+0007"},
        {-5, 0, 1, 0, 0, "-5"},
        {-5, -3, 1, 0, 0, "--5"},          // negative reference: the value keeps its minus
        {-5, 0, 1, 0, 2, " -5"},
        {-123456, 0, 1, 0, 0, "-12.35万"},
        {-200000, -300000, 1, 0, 0, "+-200000"},  // negative values never get a unit
        {120, 100, 1, 0, 1, " 120"},
        {2000, 1000, 0, 0, 0, "+2000"},    // divisor 0 is 1
        {2000, 1000, -1, 2, 0, kNone},     // negative divisor
        {250, 0, 100, 2, 4, "+2.50%"},
    };
    for (const LongCase& c : cases) {
        std::string out = "junk";
        FormatLongValue(c.value, c.reference, c.divisor, c.decimals, out, c.flags);
        EXPECT_EQ(out, c.expected) << c.value << " ref " << c.reference << " div " << c.divisor
                                   << " dec " << c.decimals << " flags " << c.flags;
        std::string viaInt;
        FormatIntValue(c.value, c.reference, c.divisor, c.decimals, viaInt, c.flags);
        EXPECT_EQ(viaInt, out);
    }
}

struct DoubleCase {
    double value;
    int32_t reference, divisor;
    int16_t decimals;
    uint16_t flags;
    std::string expected;
};

TEST(ValueFormat, DoubleValueTable)
{
    const DoubleCase cases[] = {
        {-2.5, 0, 1, 2, 0, "-2.50"},
        {3.0, 3, 1, 2, 0, " 3.00"},
        {15.0, 15, 10, 0, 0, " 1"},        // truncated, unlike the integer routine
        {12.0, 0, -5, 2, 0, kNone},
        {0.0, 0, -5, 2, 8, " "},
        {0.0, 5, 1, 2, 4, kNone},          // no "%" after a zero value
        {0.4, 0, 1, 0, 4, "+0%"},          // truncated, but q is not 0
        {0.4, 0, 10, 0, 8, "+0"},
        {123456789.0, 0, 1, 0, 0, "+1.23亿"},
        {-123456.0, 0, 1, 0, 0, "-12.35万"},   // magnitude with its sign character
        {99999.9, 0, 1, 0, 0, "+99999"},
        {250000.0, 0, 10, 0, 0, "+25000"}, // a divisor other than 1 never gives a unit
        {7.9, 0, 1, -3, 0, "+007"},
        {1.005, 1, 1, 1, 1, " 1.0"},
        {-1.0, 5, 1, 2, 2, " 1.00"},
        {1.234, 0, 1, 3, 4, "+1.234%"},
    };
    for (const DoubleCase& c : cases) {
        std::string out;
        FormatDoubleValue(c.value, c.reference, c.divisor, c.decimals, out, c.flags);
        EXPECT_EQ(out, c.expected) << c.value << " ref " << c.reference << " div " << c.divisor
                                   << " dec " << c.decimals << " flags " << c.flags;
        std::string viaValue;
        FormatValue(c.value, c.reference, c.divisor, c.decimals, viaValue, c.flags);
        EXPECT_EQ(viaValue, out);
    }
    std::string big;
    FormatUnsignedValue(4000000000u, 0, 1, 0, big, 0);
    EXPECT_EQ(big, "+40.00亿");
}

TEST(ValueFormat, PercentChangeAsCallersBuildIt)
{
    // (price - reference) * 100 against 0, divided by the reference.
    std::string out;
    FormatLongValue((10500 - 10000) * 100, 0, 10000, 2, out, 4);
    EXPECT_EQ(out, "+5.00%");
    FormatLongValue((9500 - 10000) * 100, 0, 10000, 2, out, 4);
    EXPECT_EQ(out, "-5.00%");
}

TEST(ValueFormat, ExchangeNamesOfTypeWords)
{
    const std::pair<uint16_t, std::string> cases[] = {
        {0x4101, "大连商品交易所"}, {0x4201, "上海期货交易所"}, {0x4301, "郑州商品交易所"},
        {0x4501, "中国金融交易所"}, {0x4401, ""},           {0x8101, "外汇直盘"},
        {0x8201, "外汇交叉盘"},     {0x5101, "全球指数"},   {0x5221, "全球指数"},
        {0x5211, "伦敦金属交易所"}, {0x5D81, "香港HKEx市场"}, {0x5DE1, "东京商品交易所"},
        {0x5E21, "新加坡交易所"},   {0x5611, "建设银行"},   {0x5621, "工商银行"},
        {0x5801, "纽约期货交易所"}, {0x5301, "芝加哥商品期货交易所"}, {0x5311, ""},
        {0x5401, "纽约商业交易所"}, {0x5501, "纽约商品交易所"}, {0x5701, "伦敦洲际交易所"},
        {0x5C01, "国际黄金"},       {0x5901, "上海黄金交易所"}, {0x5A01, "天津贵金属交易所"},
        {0x5B01, "广东省贵金属交易所"}, {0x1101, ""},       {0x2101, ""},
    };
    for (const auto& [word, name] : cases)
        EXPECT_EQ(ExchangeNameOfWord(word), name) << std::hex << word;
}

TEST(ValueFormat, RangeNamesNameTheShareMarketsToo)
{
    const std::pair<uint16_t, std::string> cases[] = {
        {0x1101, "上海证券交易所"}, {0x1201, "深圳证券交易所"}, {0x1301, ""},
        {0x2101, "香港联合交易所"}, {0x2301, "香港联合交易所"}, {0x4201, "上海期货交易所"},
        {0x5401, "纽约商业交易所"}, {0x4401, ""},
    };
    for (const auto& [word, name] : cases)
        EXPECT_EQ(RangeNameOfWord(word), name) << std::hex << word;
}

TEST(ValueFormat, CategoryAndWeekdayNames)
{
    std::string out = "x";
    GetMarketCategoryName(out, nullptr);
    EXPECT_EQ(out, "");
    const std::pair<uint16_t, std::string> synthetic[] = {
        {0x1140, "所有指数"}, {0x1141, "所有A股"}, {0x1142, "所有B股"}, {0x1143, "所有债券"},
        {0x1144, "所有基金"}, {0x114A, "所有权证"}, {0x1145, ""},
    };
    for (const auto& [word, name] : synthetic) {
        GetMarketCategoryName(out, &word);
        EXPECT_EQ(out, name) << std::hex << word;
    }
    const char* const days[] = {"", "周日", "周一", "周二", "周三", "周四", "周五", "周六", ""};
    for (int d = 0; d <= 8; ++d) {
        GetWeekdayName(out, d);
        EXPECT_EQ(out, days[d]) << d;
    }
}

} // namespace

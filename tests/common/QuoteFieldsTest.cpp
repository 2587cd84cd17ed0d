// Date numbers, quote field values and masks, and the login answer's tail blocks.
#include "common/DateNumbers.h"
#include "common/QuoteFields.h"
#include "common/instruments/StockUserInfo.h"
#include "platform/base/Time.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

TEST(DateNumbers, ChecksAndTexts)
{
    const plat::test::TestClockScope clock;  // the date stands still for the code and the test
    EXPECT_FALSE(IsValidDateNumber(20050229));
    EXPECT_TRUE(IsValidDateNumber(20040229));
    EXPECT_FALSE(IsValidDateNumber(20390101));
    EXPECT_FALSE(IsValidDateNumber(19700601));
    EXPECT_FALSE(IsValidDateNumber(20041301));
    EXPECT_FALSE(IsValidDateNumber(20040431));
    const int tomorrow = plat::addDays(TimeToDateNumber(plat::nowUtc()), 1);
    EXPECT_FALSE(IsValidDateNumber(tomorrow));
    EXPECT_TRUE(IsValidDateNumber(TimeToDateNumber(plat::nowUtc())));

    EXPECT_FALSE(IsLeapYear(1900));
    EXPECT_TRUE(IsLeapYear(2000));
    EXPECT_TRUE(IsLeapYear(20040101));
    EXPECT_EQ(DaysInMonth(2004, 1), 29);
    EXPECT_EQ(DaysInMonth(2005, 1), 28);
    EXPECT_EQ(DaysInMonth(2005, 10), 30);
    EXPECT_EQ(DaysInMonth(2005, 11), 31);
    EXPECT_EQ(DaysInMonth(2005, 12), 30);
    EXPECT_TRUE(IsYearInTimeRange(2038));
    EXPECT_FALSE(IsYearInTimeRange(1970));

    EXPECT_EQ(TimeToDateNumber(DateNumberToTime(20051215)), 20051215);
    EXPECT_EQ(DateNumberToTime(20050229), 0);

    EXPECT_EQ(FormatChineseDateTime(19710101, 93000), "09:30:00");
    EXPECT_EQ(FormatChineseDateTime(20051215, -1), "2005年12月15日");
    EXPECT_EQ(FormatChineseDateTime(20051215, 150005), "2005年12月15日15:00:05");
}

void put(std::vector<uint8_t>& q, size_t at, uint32_t v) { std::memcpy(q.data() + at, &v, 4); }

TEST(QuoteFields, ValuesFromTheQuoteRecord)
{
    StockUserInfo s;
    s.key = CodeInfo(0x1101, "600000");
    s.preClose = 10000;
    s.volumeBase = 0;
    std::vector<uint8_t> q(112, 0);
    const uint8_t other[kOtherDataSize] = {};
    put(q, 0, 10100);   // open
    put(q, 4, 10500);   // high
    put(q, 8, 9800);    // low
    put(q, 12, 10200);  // last
    put(q, 16, 5000);   // total volume
    const float amount = 123450000.0f;
    uint32_t bits;
    std::memcpy(&bits, &amount, 4);
    put(q, 20, bits);
    for (int k = 0; k < 5; ++k) {
        put(q, 28 + 8 * k, 100);
        put(q, 68 + 8 * k, 100);
    }
    put(q, 104, 100);  // hand

    struct Case { int id; double value; } cases[] = {
        {10048, 10.1}, {10049, 10.2}, {10050, 0.2}, {10053, 10.5}, {10054, 9.8},
        {10057, 2.0}, {10059, 10.0}, {10060, 0}, {10067, 12345.0}, {10070, 0.07},
        {10071, 0}, {10072, 0}, {10123, 0}, {10999, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(GetQuoteFieldValue(q.data(), q.size(), other, &s, 1000, c.id), c.value, 1e-9) << c.id;
    EXPECT_NEAR(GetQuoteFieldValue(q.data(), q.size(), other, &s, 1000, 10069), 123450000.0 / 5000, 1e-6);
    EXPECT_EQ(GetQuoteFieldValue(q.data(), q.size(), other, &s, 0, 10048), 0);
    EXPECT_EQ(GetQuoteFieldValue(nullptr, 0, other, &s, 1000, 10048), 0);
    EXPECT_EQ(GetQuoteFieldValue(q.data(), q.size(), other, nullptr, 1000, 10048), 0);
    // A record shorter than the word asked for reads it as 0.
    EXPECT_EQ(GetQuoteFieldValue(q.data(), 12, other, &s, 1000, 10049), 0);

    put(q, 28, 400);  // bids 800, asks 500
    EXPECT_NEAR(GetQuoteFieldValue(q.data(), q.size(), other, &s, 1000, 10071), 23.07, 1e-9);

    // The range of words far apart does not wrap.
    put(q, 4, 2000000000);
    put(q, 8, uint32_t(-2000000000));
    EXPECT_NEAR(GetQuoteFieldValue(q.data(), q.size(), other, &s, 1000, 10070), 400000.0, 1e-9);

    s.preClose = 0;
    EXPECT_EQ(GetQuoteFieldValue(q.data(), q.size(), other, &s, 1000, 10057), 0);
}

TEST(QuoteFields, Masks)
{
    uint32_t a = 7, b = 7;
    const int none[] = {10999, 0};
    EXPECT_FALSE(GetQuoteFieldMasks(none, a, b));
    EXPECT_EQ(a, 0u);
    const int ids[] = {10048, 10052, 10065, 10072, 0, 10053};
    EXPECT_TRUE(GetQuoteFieldMasks(ids, a, b));
    EXPECT_EQ(a, 0x1u | 0x4000000u | 0x6AAAA80u);
    EXPECT_EQ(b, 0xAu);
    EXPECT_TRUE(IsSameMarketCategory(0x1101, 0x1201));
    EXPECT_FALSE(IsSameMarketCategory(0x1101, 0x2101));
}

TEST(QuoteFields, LoginAnswerExtras)
{
    std::vector<uint8_t> answer(24 + 4 + 30, 0);
    const uint16_t flags = 0x800;
    std::memcpy(answer.data() + 10, &flags, 2);
    const int32_t offset = 4;
    std::memcpy(answer.data() + 20, &offset, 4);
    for (int i = 0; i < 30; ++i) answer[28 + i] = uint8_t(i + 1);
    uint8_t a[kLoginExtraA], b[kLoginExtraB], c[kLoginExtraC];
    EXPECT_EQ(ReadLoginAnswerExtras(answer.data(), answer.size(), 25 + 4 + 30, a, b, c), 0x800);
    EXPECT_EQ(b[0], 1);
    EXPECT_EQ(b[23], 24);
    EXPECT_EQ(a[0], 0);
    int32_t word;
    std::memcpy(&word, c + 4, 4);
    EXPECT_EQ(word, -1);
    // The event claims more than arrived: nothing is read past the answer.
    std::memset(b, 0, sizeof b);
    EXPECT_EQ(ReadLoginAnswerExtras(answer.data(), 40, 25 + 4 + 30, a, b, c), 0x800);
    EXPECT_EQ(b[0], 0);
}

} // namespace

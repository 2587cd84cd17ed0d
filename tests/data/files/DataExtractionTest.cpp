#include "data/files/DataExtraction.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/SessionState.h"

namespace {

StockDay dayBar(uint32_t date, int32_t price, uint32_t volume = 100, int32_t amount = 1000)
{
    StockDay b;
    b.date = date;
    b.open = price;
    b.high = price + 5;
    b.low = price - 5;
    b.close = price + 1;
    b.volume = volume;
    b.amount = amount;
    b.further = static_cast<int32_t>(date % 100);
    return b;
}

BarPeriod period(int16_t multiple, uint16_t kind = kBarKindDay)
{
    BarPeriod p;
    p.multiple = multiple;
    p.kind = kind;
    p.code = CodeInfo(0x7701, "000001");  // a market without a table or type entry
    return p;
}

// Minute stamp of 15 March 2024 at hh:mm.
uint32_t minuteStamp(int hh, int mm)
{
    return static_cast<uint32_t>((2024 - 1990) * 100000000u + 315u * 10000u + hh * 100u + mm);
}

} // namespace

TEST(DataExtraction, WeeksEndOnTheirFridays)
{
    // Monday 4 March 2024 to Friday 15 March 2024, weekdays only.
    std::vector<StockDay> bars;
    for (uint32_t d : {20240304u, 20240305u, 20240306u, 20240307u, 20240308u, 20240311u, 20240312u, 20240313u,
                       20240314u, 20240315u})
        bars.push_back(dayBar(d, static_cast<int32_t>(d % 100) * 10));
    bars[2].flags = kBarExRightsMark | kBarExRightsMarkSet;  // the Wednesday of the first week
    CDataExtraction x;
    const BarPeriod week = period(7);
    const auto* out = x.Extract(bars.data(), static_cast<int>(bars.size()), &week, 0, 0, false);
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(out->size(), 2u);
    EXPECT_EQ((*out)[0].date, 20240308u);
    EXPECT_EQ((*out)[1].date, 20240315u);
    EXPECT_EQ((*out)[0].open, 40);   // Monday's open
    EXPECT_EQ((*out)[1].open, 110);
    EXPECT_EQ((*out)[0].close, 81);  // Friday's close
    EXPECT_EQ((*out)[0].high, 85);
    EXPECT_EQ((*out)[0].low, 35);
    EXPECT_EQ((*out)[0].amount, 5000);
    EXPECT_EQ((*out)[0].volume, 500u);
    EXPECT_EQ((*out)[0].flags, kBarExRightsMark | kBarExRightsMarkSet);
    EXPECT_EQ((*out)[1].flags, 0);
    EXPECT_EQ((*out)[0].further, 8);
}

TEST(DataExtraction, MonthsAreBoundByTheirDaysAndTheirYear)
{
    std::vector<StockDay> february;
    for (uint32_t d = 1; d <= 29; ++d)
        february.push_back(dayBar(20240200u + d, 100));
    CDataExtraction x;
    const BarPeriod month = period(30);
    const auto* out = x.Extract(february.data(), 29, &month, 1, 0, false);
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(out->size(), 1u);
    EXPECT_EQ((*out)[0].date, 20240229u);

    // January of two years in a row: two months.
    std::vector<StockDay> januaries = {dayBar(20230130, 1), dayBar(20230131, 2), dayBar(20240102, 3)};
    out = x.Extract(januaries.data(), 3, &month, 1, 0, false);
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(out->size(), 2u);
    EXPECT_EQ((*out)[0].date, 20230131u);
    EXPECT_EQ((*out)[1].date, 20240102u);
}

TEST(DataExtraction, SumsSaturateInsteadOfWrapping)
{
    std::vector<StockDay> bars;
    for (uint32_t d = 1; d <= 20; ++d)
        bars.push_back(dayBar(20240100u + d, 100, 3000000000u, 2000000000));
    CDataExtraction x;
    const BarPeriod month = period(30);
    const auto* out = x.Extract(bars.data(), 20, &month, 0, 0, false);
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(out->size(), 1u);
    EXPECT_EQ((*out)[0].volume, UINT32_MAX);
    EXPECT_EQ((*out)[0].amount, INT32_MAX);
}

TEST(DataExtraction, FiveMinuteGroupsOfOneMinuteBars)
{
    std::vector<StockDay> bars;
    for (int m = 30; m <= 41; ++m)
        bars.push_back(dayBar(minuteStamp(9, m), m));
    CDataExtraction x;
    const BarPeriod five = period(5, kBarKindMinute);
    const auto* out = x.Extract(bars.data(), static_cast<int>(bars.size()), &five, 2, 0, false);
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(out->size(), 4u);  // 09:30; 09:31-35; 09:36-40; 09:41
    EXPECT_EQ((*out)[0].date, minuteStamp(9, 30));
    EXPECT_EQ((*out)[0].volume, 100u);
    EXPECT_EQ((*out)[1].date, minuteStamp(9, 35));
    EXPECT_EQ((*out)[1].open, 31);
    EXPECT_EQ((*out)[1].volume, 500u);
    EXPECT_EQ((*out)[2].date, minuteStamp(9, 40));
    EXPECT_EQ((*out)[3].date, minuteStamp(9, 41));

    // Five-minute bars in threes make 15 minutes: index 5 ends the first group at 15.
    std::vector<StockDay> fives;
    for (int m : {35, 40, 45, 50, 55})
        fives.push_back(dayBar(minuteStamp(9, m), m));
    const BarPeriod fifteen = period(3, kBarKindFiveMinutes);
    out = x.Extract(fives.data(), 5, &fifteen, 0, 0, false);
    ASSERT_NE(out, nullptr);
    ASSERT_EQ(out->size(), 2u);
    EXPECT_EQ((*out)[0].date, minuteStamp(9, 45));
    EXPECT_EQ((*out)[1].date, minuteStamp(9, 55));
}

TEST(DataExtraction, NoConversionCases)
{
    std::vector<StockDay> bars = {dayBar(minuteStamp(9, 30), 1), dayBar(minuteStamp(9, 31), 2)};
    CDataExtraction x;
    const BarPeriod one = period(1, kBarKindMinute);
    EXPECT_EQ(x.Extract(bars.data(), 2, &one, 0, 0, false), nullptr);
    const auto* copied = x.Extract(bars.data(), 2, &one, 0, 0, true);
    ASSERT_NE(copied, nullptr);
    ASSERT_EQ(copied->size(), 2u);
    EXPECT_EQ((*copied)[1].date, bars[1].date);

    const BarPeriod never = period(5, kBarKindNeverConverted);
    EXPECT_EQ(x.Extract(bars.data(), 2, &never, 0, 0, true), nullptr);
    EXPECT_EQ(x.Extract(bars.data(), 2, &never, 0, 0, false), nullptr);
    const BarPeriod five = period(5, kBarKindMinute);
    EXPECT_EQ(x.Extract(bars.data(), 2, &five, 3, 0, false), nullptr);
    EXPECT_EQ(x.Extract(nullptr, 2, &five, 0, 0, false), nullptr);
    EXPECT_EQ(x.Extract(bars.data(), 2, nullptr, 0, 0, false), nullptr);

    // The server answers every period itself: nothing is converted here.
    SetServerOptionWord(kServerAnswersAllPeriods);
    EXPECT_EQ(x.Extract(bars.data(), 2, &five, 0, 0, false), nullptr);
    SetServerOptionWord(0);
    ASSERT_NE(x.Extract(bars.data(), 2, &five, 0, 0, false), nullptr);
}

TEST(DataExtraction, MultiDayGroupsAndBuffersHeldApart)
{
    std::vector<StockDay> bars;
    for (uint32_t d = 1; d <= 7; ++d)
        bars.push_back(dayBar(20240300u + d, static_cast<int32_t>(d)));
    CDataExtraction x;
    const BarPeriod three = period(3);
    const auto* a = x.Extract(bars.data(), 7, &three, 0, 0, false);
    const BarPeriod seven = period(7);
    const auto* b = x.Extract(bars.data(), 7, &seven, 1, 0, false);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(a->size(), 3u);  // 1-3, 4-6, 7
    EXPECT_EQ((*a)[2].date, 20240307u);
    EXPECT_EQ((*a)[2].volume, 100u);
    // 1 March 2024 is a Friday: that week ends on Sunday the 3rd.
    ASSERT_EQ(b->size(), 2u);
    EXPECT_EQ((*b)[0].date, 20240303u);
    EXPECT_EQ((*b)[1].date, 20240307u);
}

#include "data/store/DiskIndicateData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "data/store/SecondBarAlign.h"
#include "common/DateHelpers.h"
#include "data/StoreTestSupport.h"
#include "common/instruments/MarketTypes.h"
#include "common/instruments/MarketWord.h"
#include "data/store/IndicatorPeriods.h"
#include "common/instruments/RealTimeRecord.h"

using storetest::MakeTable;
using storetest::StoreSandbox;

namespace {

IndicatorDescriptor descriptor(uint16_t type, int32_t count, CodeInfo code = CodeInfo(0x1101, "600000"))
{
    IndicatorDescriptor d;
    d.type = type;
    d.count = count;
    d.code = code;
    return d;
}

template <typename T>
void put(std::vector<uint8_t>& b, std::size_t at, T v)
{
    std::memcpy(b.data() + at, &v, sizeof v);
}

struct QuoteBytes {
    std::vector<uint8_t> record = std::vector<uint8_t>(kQuoteRecordSize, 0);
    std::vector<uint8_t> head = std::vector<uint8_t>(kQuoteHeadSize, 0);
};

QuoteBytes quote(int32_t price, uint32_t volume, float amount, uint16_t minuteIndex, uint16_t seconds = 0,
                 int32_t high = 0, int32_t low = 0)
{
    QuoteBytes q;
    put<int32_t>(q.record, 0, price);
    put<int32_t>(q.record, 4, high ? high : price);
    put<int32_t>(q.record, 8, low ? low : price);
    put<int32_t>(q.record, 12, price);
    put<uint32_t>(q.record, 16, volume);
    put<float>(q.record, 20, amount);
    put<int32_t>(q.record, kStockQuoteHandOffset, 100);
    put<int32_t>(q.record, 108, 3);
    put<uint16_t>(q.head, 0, minuteIndex);
    put<uint16_t>(q.head, 2, seconds);
    return q;
}

int64_t todayAt(int hh, int mm, int ss)
{
    const int32_t d = GetDateYYYYMMDD();
    return MarketTimeFromParts(d / 10000, d / 100 % 100, d % 100, hh, mm, ss);
}

void feed(IndicatorCodeEntry* entry, const QuoteBytes& q)
{
    UpdateAllSeries(entry, q.record, q.head);
}

// A Shanghai table trading today and one registered series of one bar.
class LiveSeries : public ::testing::Test {
protected:
    void start(uint16_t type, int32_t count, uint32_t barDate)
    {
        ASSERT_NE(MakeTable(0x1100, {"600000"}, GetDateYYYYMMDD()), nullptr);
        d = descriptor(type, count, code);
        std::vector<StockDay> bars(1);
        bars[0].date = barDate;
        bars[0].open = bars[0].high = bars[0].low = bars[0].close = 1000;
        ASSERT_EQ(RegisterSeries(&data, &code, d, bars), 1);
        entry = FindCodeEntry(&data, &code, false);
        s = FindSeries(&data, &d);
        ASSERT_NE(s, nullptr);
    }

    StoreSandbox box;
    CDiskIndicateData data;
    const CodeInfo code{0x1101, "600000"};
    IndicatorDescriptor d;
    IndicatorCodeEntry* entry = nullptr;
    IndicatorSeries* s = nullptr;
};

} // namespace

TEST(IndicatorPeriods, KeysAndPeriodTypes)
{
    struct Case {
        uint16_t type;
        int32_t count;
        const char* key;
        int periodType;
        int mode;
    } cases[] = {
        {0x0030, 3, "30,3", 3, -1},  {0x0030, 6, "30,6", 4, -1},  {0x0030, 12, "30,12", 5, -1},
        {0x0030, 1, "30,1", 2, -1},  {0x0010, 1, "10,1", 6, -1},  {0x0010, 7, "10,7", 7, -1},
        {0x0010, 30, "10,30", 8, -1}, {0x0010, 90, "10,90", 9, 0}, {0x00C0, 1, "c0,1", 1, -1},
        {0x00C0, 0, "c0,0", 1, -1},  {0x00C0, 3, "c0,3", 9, 1},   {0x00E0, 30, "e0,30", 9, 2},
        {0x0402, 1, "", -1, -1},
    };
    for (const Case& c : cases) {
        const IndicatorDescriptor d = descriptor(c.type, c.count);
        int mode = 99;
        EXPECT_EQ(IndicatorKeyText(d), c.key) << c.type << "," << c.count;
        EXPECT_EQ(PeriodTypeOfRequest(d, &mode), c.periodType) << c.type << "," << c.count;
        EXPECT_EQ(mode, c.mode) << c.type << "," << c.count;
    }
    uint8_t image[IndicatorDescriptor::kImageSize];
    descriptor(0x0030, 3).write(image);
    IndicatorDescriptor back;
    back.read(image);
    EXPECT_EQ(back.type, 0x0030);
    EXPECT_EQ(back.count, 3);
    EXPECT_EQ(back.code, CodeInfo(0x1101, "600000"));
}

TEST(IndicatorPeriods, SuffixTexts)
{
    EXPECT_EQ(PeriodSuffixText(6, 0x0030), ",M30");
    EXPECT_EQ(PeriodSuffixText(24, 0x0030), ",M120");
    EXPECT_EQ(PeriodSuffixText(7, 0x0030), ",M7");
    EXPECT_EQ(PeriodSuffixText(90, 0x0010), ",D90");
    EXPECT_EQ(PeriodSuffixText(5, 0x00E0), ",S5");
    EXPECT_EQ(PeriodSuffixText(3, 0x00C0), ",M3");
    EXPECT_EQ(PeriodSuffixText(3, -1), ",MM");
    EXPECT_EQ(PeriodSuffixText(3, 0x0402), "");
}

TEST(IndicatorPeriods, Stamps)
{
    EXPECT_EQ(MinuteStampOfTime(MarketTimeFromParts(2005, 3, 15, 9, 30, 0)), 1503150930u);
    EXPECT_EQ(MinuteStampOfTime(MarketTimeFromParts(1995, 3, 15, 9, 30, 0)), 503150930u);
    EXPECT_EQ(MinuteStampOfTime(MarketTimeFromParts(2024, 3, 15, 9, 30, 0)), 3403150930u);
    EXPECT_EQ(SecondStampOfTime(MarketTimeFromParts(2024, 3, 15, 9, 31, 0)), 315093100u);
    EXPECT_EQ(DayStampOfTime(MarketTimeFromParts(2024, 3, 15, 23, 59, 0)), 20240315u);
    const int64_t t = MarketTimeFromParts(2024, 3, 15, 9, 30, 5);
    EXPECT_EQ(BarDateOfTime(t, 6, -1), 20240315u);
    EXPECT_EQ(BarDateOfTime(t, 9, 0), 20240315u);
    EXPECT_EQ(BarDateOfTime(t, 9, 1), 3403150930u);
    EXPECT_EQ(BarDateOfTime(t, 9, 2), 315093005u);
    EXPECT_EQ(BarDateOfTime(t, 2, -1), 3403150930u);
}

TEST(IndicatorPeriods, MinuteIndexesWalkTheSegments)
{
    MarketTypeEntry type;
    for (auto& p : type.periods)
        p[0] = p[1] = -1;
    type.periods[0][0] = 570;
    type.periods[0][1] = 690;
    type.periods[1][0] = 780;
    type.periods[1][1] = 900;
    EXPECT_EQ(MinuteOfDayOfIndex(20240315, 0, &type), 570);
    EXPECT_EQ(MinuteOfDayOfIndex(20240315, 120, &type), 690);
    EXPECT_EQ(MinuteOfDayOfIndex(20240315, 121, &type), 781);
    EXPECT_EQ(MinuteOfDayOfIndex(20240315, 400, &type), 900);
    EXPECT_EQ(BarStampOfIndex(20240315, 5, &type, 0), 3403150935u);
    // A night session that crosses midnight: the stamp moves to the next day.
    MarketTypeEntry night = type;
    night.periods[0][0] = 1260;
    night.periods[0][1] = 1380;
    night.periods[1][0] = 0;
    night.periods[1][1] = 150;
    night.periods[2][0] = 540;
    night.periods[2][1] = 690;
    EXPECT_EQ(BarStampOfIndex(20240315, 60, &night, 0), 3403152200u);
    EXPECT_EQ(BarStampOfIndex(20240315, 200, &night, 0), 3403160120u);
    EXPECT_EQ(BarStampOfIndex(20240315, 320, &night, 0), 3403160950u);
    EXPECT_EQ(BarStampOfIndex(20240315, 5, &type, MarketTimeFromParts(2024, 3, 18, 10, 0, 0)), 3403180935u);
}

TEST(SecondBarAlign, BarEndsInsideTheTradingPeriod)
{
    MarketTypeEntry type;
    for (auto& p : type.periods)
        p[0] = p[1] = -1;
    type.periods[0][0] = 570;
    type.periods[0][1] = 690;
    int64_t elapsed = 0, start = 0, end = 0;
    const int64_t t = MarketTimeFromParts(2024, 3, 15, 9, 30, 45);
    ASSERT_TRUE(AlignSecondBar(&type, 30, &elapsed, &start, t, &end));
    EXPECT_EQ(elapsed, 45);
    EXPECT_EQ(start, MarketTimeFromParts(2024, 3, 15, 9, 30, 0));
    EXPECT_EQ(end, MarketTimeFromParts(2024, 3, 15, 9, 31, 0));
    // Never past the close.
    ASSERT_TRUE(AlignSecondBar(&type, 600, nullptr, nullptr, MarketTimeFromParts(2024, 3, 15, 11, 25, 0), &end));
    EXPECT_EQ(end, MarketTimeFromParts(2024, 3, 15, 11, 30, 0));
    EXPECT_FALSE(AlignSecondBar(&type, 30, nullptr, nullptr, MarketTimeFromParts(2024, 3, 15, 12, 0, 0), &end));
    EXPECT_FALSE(AlignSecondBar(nullptr, 30, nullptr, nullptr, t, &end));
}

TEST(DiskIndicateData, KindsEntriesAndRegistration)
{
    StoreSandbox box;
    EXPECT_NE(GetDiskIndicateData(1), GetDiskIndicateData(2));
    EXPECT_EQ(GetDiskIndicateData(0), GetDiskIndicateData(7));
    EXPECT_EQ(GetDiskIndicateData(1), GetDiskIndicateData(1));

    CDiskIndicateData data;
    EXPECT_EQ(FindCodeEntry(&data, nullptr, true), nullptr);
    const CodeInfo june(0x4201, "CU1206"), juneNext(0x4201, "CU1306");
    IndicatorCodeEntry* a = FindCodeEntry(&data, &june, true);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(FindCodeEntry(&data, &juneNext, false), a);  // contracts of one month share it

    const IndicatorDescriptor d = descriptor(0x0030, 3, june);
    std::vector<StockDay> bars(2);
    bars[0].date = 1;
    bars[1].date = 2;
    EXPECT_EQ(RegisterSeries(&data, &june, d, bars), 1);
    std::vector<StockDay> three(3);
    EXPECT_EQ(RegisterSeries(&data, &june, d, three), 0);
    IndicatorSeries* s = FindSeries(&data, &d);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->bars.size(), 3u);
    EXPECT_EQ(RegisterSeries(&data, &june, d, {}), 0);
    EXPECT_TRUE(s->bars.empty());
    const IndicatorDescriptor none = descriptor(0x0402, 3, june);
    EXPECT_EQ(RegisterSeries(&data, &june, none, bars), -1);
    EXPECT_EQ(FindSeries(&data, &none), nullptr);
}

TEST_F(LiveSeries, FirstQuoteSetsTheBaseMinuteBarsFollowTheirEnds)
{
    start(0x0030, 1, MinuteStampOfTime(todayAt(9, 35, 0)));

    feed(entry, quote(1010, 10000, 1.0e6f, 6));
    EXPECT_EQ(s->bars.size(), 1u);  // only the base
    EXPECT_EQ(s->bars[0].close, 1000);
    EXPECT_EQ(s->lastVolume, 10000u);

    const QuoteBytes sample = quote(1020, 10500, 1.1e6f, 7);
    const int hand = GetHandUnitOfQuote(&code, sample.record.data(), sample.record.size());
    feed(entry, sample);                         // 09:37: a new bar ending 09:40
    ASSERT_EQ(s->bars.size(), 2u);
    EXPECT_EQ(s->bars[1].date, MinuteStampOfTime(todayAt(9, 40, 0)));
    EXPECT_EQ(s->bars[1].open, 1020);
    EXPECT_EQ(s->bars[1].volume, 500u / static_cast<uint32_t>(hand));
    EXPECT_EQ(s->bars[1].further, 30);
    feed(entry, quote(1030, 11000, 1.2e6f, 8));  // 09:38 and 09:39 stay in it
    feed(entry, quote(1005, 11500, 1.3e6f, 9));
    ASSERT_EQ(s->bars.size(), 2u);
    EXPECT_EQ(s->bars[1].date, MinuteStampOfTime(todayAt(9, 40, 0)));
    EXPECT_EQ(s->bars[1].high, 1030);
    EXPECT_EQ(s->bars[1].low, 1005);
    EXPECT_EQ(s->bars[1].close, 1005);
    EXPECT_EQ(s->bars[1].volume, 1500u / static_cast<uint32_t>(hand));
    feed(entry, quote(1040, 12000, 1.4e6f, 11));  // 09:41: the next bar
    ASSERT_EQ(s->bars.size(), 3u);
    EXPECT_EQ(s->bars[2].date, MinuteStampOfTime(todayAt(9, 45, 0)));

    // Quotes without a price or volume change nothing.
    feed(entry, quote(0, 13000, 1.5e6f, 12));
    EXPECT_EQ(s->lastVolume, 12000u);
}

TEST_F(LiveSeries, SecondBarsStartWhenTheirEndMoves)
{
    start(0x00E0, 30, SecondStampOfTime(todayAt(9, 30, 10)));

    feed(entry, quote(1000, 100, 1000.0f, 0, 15));  // the base
    feed(entry, quote(1001, 200, 2000.0f, 0, 20));  // 09:30:20: the bar ending 09:30:30
    ASSERT_EQ(s->bars.size(), 1u);
    EXPECT_EQ(s->bars[0].close, 1001);
    EXPECT_EQ(s->bars[0].date, SecondStampOfTime(todayAt(9, 30, 10)));
    feed(entry, quote(1002, 300, 3000.0f, 0, 45));  // 09:30:45: the bar ending 09:31:00
    ASSERT_EQ(s->bars.size(), 2u);
    EXPECT_EQ(s->bars[1].date, SecondStampOfTime(todayAt(9, 31, 0)));
    EXPECT_EQ(s->bars[1].open, 1002);
    EXPECT_EQ(s->barTime, todayAt(9, 30, 45));
}

TEST_F(LiveSeries, DayBarsTakeTheRecordAndOnlyDueSeriesAreUpdated)
{
    start(0x0010, 1, static_cast<uint32_t>(GetDateYYYYMMDD()));
    feed(entry, quote(1000, 10000, 5.0e6f, 10));
    const QuoteBytes q = quote(1010, 20000, 6.0e6f, 11, 0, 1050, 990);
    const int hand = GetHandUnitOfQuote(&code, q.record.data(), q.record.size());
    feed(entry, q);
    ASSERT_EQ(s->bars.size(), 1u);
    EXPECT_EQ(s->bars[0].high, 1050);
    EXPECT_EQ(s->bars[0].low, 990);
    EXPECT_EQ(s->bars[0].close, 1010);
    EXPECT_EQ(s->bars[0].volume, 20000u / static_cast<uint32_t>(hand));

    // A series whose bar lies after the quote's time waits.
    s->barTime = todayAt(15, 0, 0);
    QuoteBytes early = quote(1020, 30000, 7.0e6f, 12);
    put<int32_t>(early.head, 20, static_cast<int32_t>(todayAt(10, 0, 0)));
    UpdateSeriesUpTo(entry, early.record, early.head);
    EXPECT_EQ(s->bars[0].close, 1010);
    EXPECT_EQ(std::memcmp(entry->record.data(), early.record.data(), kQuoteRecordSize), 0);
    UpdateAllSeries(entry, early.record, early.head);
    EXPECT_EQ(s->bars[0].close, 1020);
}

// Bar dates of the K-line page: packing by period, trading minutes, the next bar's time and the
// dates beyond the last bar.
#include "chart/KLineDates.h"

#include <gtest/gtest.h>

#include "common/DateHelpers.h"
#include "tests/chart/PainterTestSupport.h"

namespace KLineDatesTest_local {

BarPeriodContext Period(int code, int market = 0) { return BarPeriodContext{code, 0, 0, market}; }

TEST(KLineDates, BarDatesPackByPeriodAndMultiPeriodType)
{
    const std::int64_t t = MarketTimeFromParts(2015, 3, 2, 9, 35, 7);
    const struct {
        int period, type;
        std::uint32_t packed;
    } cases[] = {
        {1, 0, 2503020935u}, {5, 0, 2503020935u}, {10, 0, 2503020935u}, {12, 0, 2503020935u},
        {6, 0, 20150302u},   {13, 0, 20150302u},  {6, 1, 2503020935u},  {9, 2, 302093507u},
        {15, 0, 0u},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PackBarDate(t, c.period, c.type), c.packed) << c.period << "/" << c.type;
    EXPECT_EQ(PackMinuteDateParts(0, 3, 2, 9, 35), 0u);
    EXPECT_EQ(PackMinuteDateParts(1999, 12, 31, 23, 59), 912312359u);
    EXPECT_EQ(PackSecondDate(0), 0u);
}

TEST(KLineDates, MinuteDatesGiveTheirDayAndTheLaterDayFollowsThePeriod)
{
    EXPECT_EQ(MinuteDateToDayDate(2503020935u), 20150302);
    EXPECT_EQ(MinuteDateToDayDate(503020935u), 19950302) << "the 1990s stay in the 1990s";
    EXPECT_EQ(LaterDayDate(20150301, 0, 1, 0, 2015), 20150301);
    EXPECT_EQ(LaterDayDate(20150301, 20150305, 6, 0, 2015), 20150305);
    EXPECT_EQ(LaterDayDate(20150310, 20150305, 9, 0, 2015), 20150310);
    EXPECT_EQ(LaterDayDate(20150301, 2503020935u, 1, 0, 2015), 20150302);
    EXPECT_EQ(LaterDayDate(20150301, 2503020935u, 9, 1, 2015), 20150302);
    EXPECT_EQ(LaterDayDate(20150301, 302093507u, 9, 2, 2015), 20150302) << "seconds dates take the current year";
}

TEST(KLineDates, ClockMinutesCountThroughTheSegments)
{
    const std::int16_t segments[11][2] = {{570, 690}, {780, 899}, {-1, -1}};
    EXPECT_EQ(ClockToTradingMinute(570, segments, 11), 0);
    EXPECT_EQ(ClockToTradingMinute(575, segments, 11), 5);
    EXPECT_EQ(ClockToTradingMinute(690, segments, 11), 120);
    EXPECT_EQ(ClockToTradingMinute(780, segments, 11), 120);
    EXPECT_EQ(ClockToTradingMinute(900, segments, 11), 240) << "a close ending in 9 counts one more";
    EXPECT_EQ(ClockToTradingMinute(700, segments, 11), -1) << "the lunch break";
    EXPECT_EQ(ClockToTradingMinute(901, segments, 11), -1);
    EXPECT_EQ(ClockToTradingMinute(600, nullptr, 0), -1);
}

TEST(KLineDates, CalendarHelpers)
{
    EXPECT_EQ(DayOfWeek(2015, 6, 12), 4) << "Friday, counted from Monday";
    EXPECT_EQ(DayOfWeek(2015, 6, 14), 6);
    BarCalendar june{2015, 6, 0, 30};
    AddCalendarDays(june, 1);
    EXPECT_EQ(june.month, 7);
    EXPECT_EQ(june.day, 1);
    BarCalendar friday{2015, 6, 0, 12};
    AddCalendarDays(friday, 1);
    EXPECT_EQ(friday.day, 15) << "Saturday moves on to Monday";
    BarCalendar december{2015, 12, 0, 31};
    AddCalendarDays(december, 1);
    EXPECT_EQ(december.year, 2016);
    EXPECT_EQ(december.month, 1);
    EXPECT_EQ(december.day, 1);
    BarCalendar months{2015, 11, 0, 1};
    AddCalendarMonths(months, 14);
    EXPECT_EQ(months.year, 2017);
    EXPECT_EQ(months.month, 1);
}

TEST(KLineDates, TheNextBarTimeFollowsTheSessionTable)
{
    const struct {
        int code;
        int day, hhmm;
        int nextDay, nextHhmm;
    } cases[] = {
        {1, 20150610, 959, 20150610, 960},  {1, 20150610, 960, 20150610, 1001}, {1, 20150610, 1129, 20150610, 1300},
        {1, 20150612, 1459, 20150615, 931}, {2, 20150610, 1125, 20150610, 1300}, {2, 20150610, 1500, 20150611, 935},
        {5, 20150610, 1300, 20150610, 1360},
    };
    for (const auto& c : cases) {
        BarCalendar rec{std::int16_t(c.day / 10000), std::int16_t(c.day / 100 % 100), 0, std::int16_t(c.day % 100),
                        std::int16_t(c.hhmm / 100), std::int16_t(c.hhmm % 100)};
        NextMinuteBarTime(rec, c.code);
        EXPECT_EQ(rec.year * 10000 + rec.month * 100 + rec.day, c.nextDay) << c.code << " " << c.hhmm;
        EXPECT_EQ(rec.hour * 100 + rec.minute, c.nextHhmm) << c.code << " " << c.hhmm;
    }
    EXPECT_EQ(NextBarDate(20150612, 6), 20150615u);
    EXPECT_EQ(NextBarDate(20150612, 7), 20150619u);
    // A week on from a weekend date is the Monday after it, as the day step does.
    EXPECT_EQ(NextBarDate(20150613, 7), 20150622u) << "Saturday";
    EXPECT_EQ(NextBarDate(20150614, 7), 20150622u) << "Sunday";
    EXPECT_EQ(NextBarDate(20150615, 7), 20150622u) << "Monday";
    EXPECT_EQ(NextBarDate(20150115, 8), 20150215u);
    EXPECT_EQ(NextBarDate(20150131, 8), 20150228u) << "no 31 February: the month's last day";
    EXPECT_EQ(NextBarDate(2506121459u, 1), 2506150931u);
    EXPECT_EQ(NextBarDate(20150612, 13), 0u);
}

TEST(KLineDates, DatesBeyondTheLastBarFollowThePeriodsCalendar)
{
    const struct {
        int period;
        std::uint32_t last;
        int n;
        std::uint32_t date;
    } cases[] = {
        {6, 20150612, 1, 20150615},  {6, 20150610, 3, 20150615},  {7, 20150612, 1, 20150619},
        {7, 20150610, 2, 20150626},  {8, 20150131, 1, 20150228},  {8, 20150131, 12, 20160131},
        {8, 20151130, 2, 20160131},  {14, 20141231, 2, 20161231}, {13, 20150630, 1, 20150930},
        {13, 20151231, 1, 20160331}, {9, 20150612, 1, 20150615},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ExtrapolateBarDate(c.last, c.n, Period(c.period)), c.date) << c.period << " " << c.last;
        // Counting back from the extrapolated date gives n again.
        int count = 0;
        EXPECT_EQ(CountBarPeriodsAfter(c.last, c.date, &count, Period(c.period)), 1);
        EXPECT_EQ(count, c.n) << c.period << " " << c.last;
    }
    int count = 0;
    CountBarPeriodsAfter(20150612, 20150615, &count, Period(6));
    EXPECT_EQ(count, 1) << "Friday to Monday is one trading day";
}

TEST(KLineDates, MinuteBarsBeyondTheLastFollowTheTradingSessions)
{
    paintertest::MarketScope market;
    ASSERT_TRUE(market.loaded());
    const int m = paintertest::kTestMarket;
    // One-minute bars: the close of a Monday moves on to Tuesday's first minute.
    EXPECT_EQ(ExtrapolateBarDate(2503021500u, 1, Period(1, m)), 2503030931u);
    EXPECT_EQ(ExtrapolateBarDate(2503020931u, 2, Period(1, m)), 2503020933u);
    // Five-minute bars step over the lunch break, and a Friday's close goes to Monday.
    EXPECT_EQ(ExtrapolateBarDate(2503021130u, 1, Period(2, m)), 2503021305u);
    EXPECT_EQ(ExtrapolateBarDate(2506121500u, 1, Period(2, m)), 2506150935u);
    EXPECT_EQ(ExtrapolateBarDate(2503021500u, 1, Period(2, 0x7777)), 0u) << "no market entry";

    // Counting is anchored at the close of the exchange's trading date (Thursday 2005-12-15).
    const struct {
        std::uint32_t last, date;
        int count;
    } counts[] = {
        {1512151000u, 1512151030u, 30},   // the same day
        {1512151000u, 1512151500u, 210},  // to the close
        {1512151000u, 1512160931u, 211},  // into the next day
        {1512151000u, 1512190931u, 451},  // over Friday's whole day and the weekend
    };
    for (const auto& c : counts) {
        int count = 0;
        EXPECT_EQ(CountBarPeriodsAfter(c.last, c.date, &count, Period(1, m)), 1);
        EXPECT_EQ(count, c.count) << c.date;
    }
}

} // namespace KLineDatesTest_local

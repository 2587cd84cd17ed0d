// Minute indexes of the trading day, night sessions and the market's own time zone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "tests/common/instruments/InstrumentTestSupport.h"
#include "common/DateHelpers.h"
#include "common/instruments/MarketTypes.h"
#include "common/instruments/TradingMinutes.h"

namespace {

using instrtest::WireMarket;
using instrtest::WireType;

// Runs the test body with the machine's zone far from the market's.
class ZoneGuard {
public:
    explicit ZoneGuard(const char* zone)
    {
        const char* old = std::getenv("TZ");
        m_had = old != nullptr;
        if (old)
            m_old = old;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~ZoneGuard()
    {
        if (m_had)
            ::setenv("TZ", m_old.c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

private:
    bool m_had = false;
    std::string m_old;
};

std::string hhmm(int64_t t)
{
    const MarketDateTime p = MarketTimeToParts(t);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d %02d:%02d", p.year, p.month, p.day, p.hour, p.minute);
    return buf;
}

class TradingMinutes : public ::testing::Test {
protected:
    void load(uint16_t cls, int date, std::vector<std::pair<int16_t, int16_t>> periods, int16_t minutes)
    {
        WireType t{"类型", cls, 1, 0};
        t.periods = std::move(periods);
        t.minutes = minutes;
        ASSERT_NE(instrtest::Load(WireMarket("市场", cls, date, 0, {t}, {{"甲", cls, "A00001", 1, 0}})), nullptr);
    }
    std::string at(int market, int index, bool snap = false)
    {
        int64_t t = 0;
        if (!GetTimeOfMinuteIndex(&t, market, index, snap))
            return "none";
        return hhmm(t);
    }
    ZoneGuard zone{"America/Los_Angeles"};
    instrtest::Sandbox box;
};

TEST_F(TradingMinutes, DayPeriodsIndexToClockTime)
{
    load(0x1100, 20051215, {{570, 690}, {780, 900}}, 240);
    struct Case {
        int index;
        bool snap;
        const char* expected;
    } cases[] = {
        {0, false, "20051215 09:30"},   {1, false, "20051215 09:31"},
        {120, false, "20051215 11:30"}, {121, false, "20051215 13:01"},
        {240, false, "20051215 15:00"}, {235, false, "20051215 14:55"},
        {235, true, "20051215 15:00"},  {230, true, "20051215 14:50"},
        {241, false, "none"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(at(0x1100, c.index, c.snap), c.expected) << c.index << " " << c.snap;
    EXPECT_EQ(GetMarketTypeMinutes(0x1100), 241);
    EXPECT_EQ(at(0x3100, 0), "none");

    // The same instant whatever the machine's zone: 09:30 in UTC+8 is 01:30 UTC.
    int64_t t = 0;
    ASSERT_EQ(GetTimeOfMinuteIndex(&t, 0x1100, 0, false), 1);
    EXPECT_EQ(t, 1134610200);

    int count = 0;
    const int16_t (*periods)[2] = GetTypePeriods(0x1101, &count);
    ASSERT_NE(periods, nullptr);
    EXPECT_EQ(count, 11);
    EXPECT_EQ(periods[1][0], 780);
    EXPECT_EQ(periods[2][0], -1);
    EXPECT_EQ(GetTypePeriods(0x3100, &count), nullptr);
}

TEST_F(TradingMinutes, ClockTimeToIndex)
{
    load(0x1100, 20051215, {{570, 690}, {780, 900}}, 240);
    struct Case {
        int hhmm;
        int index;
    } cases[] = {
        {930, 0}, {1130, 120}, {1300, 120}, {1301, 121}, {1500, 240},
        {1200, 0}, {800, 0}, {1501, 0}, {2459 + 930, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MinuteIndexOfTime(0x1100, c.hhmm), c.index) << c.hhmm;
    EXPECT_EQ(MinuteIndexOfTime(0x3100, 930), 0);
}

TEST_F(TradingMinutes, OffsetFromTheOpen)
{
    load(0x1100, 20051215, {{570, 690}, {780, 900}}, 240);
    EXPECT_EQ(OffsetToMarketMinute(0x1100, 0, nullptr), 570);
    EXPECT_EQ(OffsetToMarketMinute(0x1100, 120, nullptr), 690);
    EXPECT_EQ(OffsetToMarketMinute(0x1100, 125, nullptr), 785);
    EXPECT_EQ(OffsetToMarketMinute(0x1100, 400, nullptr), 900);
    EXPECT_EQ(OffsetToMarketMinute(0x3100, 10, nullptr), 0);

    load(0x4100, 20051215, {{1260, 1440}, {0, 150}, {540, 615}}, 405);
    int nextDay = 0;
    EXPECT_EQ(OffsetToMarketMinute(0x4100, 200, &nextDay), 20);
    EXPECT_EQ(nextDay, 1);
}

TEST_F(TradingMinutes, NightSessionStoredSplitAtMidnight)
{
    // 2005-12-15 is a Thursday.
    load(0x4100, 20051215, {{1260, 1440}, {0, 150}, {540, 615}, {630, 690}, {810, 900}}, 585);
    EXPECT_EQ(at(0x4100, 0), "20051215 21:00");
    EXPECT_EQ(at(0x4100, 180), "20051216 00:00");   // 1440 becomes 0, before the open: next day
    EXPECT_EQ(at(0x4100, 200), "20051216 00:20");
    EXPECT_EQ(at(0x4100, 330), "20051216 02:30");
    EXPECT_EQ(at(0x4100, 331), "20051216 09:01");
}

TEST_F(TradingMinutes, SinglePairAcrossMidnightWrapsTheHourOnly)
{
    load(0x4100, 20051215, {{1260, 150}}, 330);
    EXPECT_EQ(at(0x4100, 200), "20051215 00:20");
}

TEST_F(TradingMinutes, FridayRulesOfTheNightGroups)
{
    // 2005-12-16 is a Friday.
    const std::vector<std::pair<int16_t, int16_t>> periods{{1260, 1440}, {0, 150}, {540, 900}};
    struct Case {
        uint16_t cls;
        int index;
        const char* expected;
    } cases[] = {
        // Group A (0x5900): after the night's end and before its open, three days on.
        {0x5900, 400, "20051219 10:10"},
        // Group A, within the after-midnight period: one day on.
        {0x5900, 200, "20051217 00:20"},
        // Group B (0x4180): between the second open and the night's open, three days on.
        {0x4180, 200, "20051219 00:20"},
        {0x4180, 0, "20051216 21:00"},
        // Any other market on a Friday: before the first open, one day on.
        {0x4200, 200, "20051217 00:20"},
        {0x4200, 400, "20051217 10:10"},
    };
    for (const Case& c : cases) {
        ClearAllBourses();
        load(c.cls, 20051216, periods, 540);
        EXPECT_EQ(at(c.cls, c.index), c.expected) << std::hex << c.cls << std::dec << " " << c.index;
    }
}

TEST_F(TradingMinutes, NightGroupMembership)
{
    for (int w : {0x5900, 0x590F, 0x5380, 0x4281, 0x428C, 0x5DE3, 0x5DA0, 0x5E10, 0x5E2F})
        EXPECT_TRUE(IsNightMarketA(w)) << std::hex << w;
    for (int w : {0x5381, 0x4284, 0x4180, 0x5D90})
        EXPECT_FALSE(IsNightMarketA(w)) << std::hex << w;
    for (int w : {0x4180, 0x438F, 0x4284, 0x4286, 0x4289, 0x428A, 0x5D90, 0x5DD0, 0x5D8A})
        EXPECT_TRUE(IsNightMarketB(w)) << std::hex << w;
    for (int w : {0x4281, 0x4100, 0x5900})
        EXPECT_FALSE(IsNightMarketB(w)) << std::hex << w;
}

TEST_F(TradingMinutes, MakeTradingTimeClampsItsParts)
{
    const int year = MarketTimeToParts(MarketTimeNow()).year;
    struct Case {
        int y, mo, d, h, mi;
        int ey, emo, ed, eh, emi;
    } cases[] = {
        {2005, 3, 15, 9, 30, 2005, 3, 15, 9, 30},
        {2005, 13, 0, 25, 61, 2005, 1, 1, 1, 1},
        {2005, 3, 15, -1, -5, 2005, 3, 15, 0, 0},
        {1969, 3, 15, 9, 30, year, 3, 15, 9, 30},
        {2039, 3, 15, 24, 60, year, 3, 15, 1, 0},   // minute 60 is kept and carries
    };
    for (const Case& c : cases) {
        const MarketDateTime p = MarketTimeToParts(MakeTradingTime(c.y, c.mo, c.d, c.h, c.mi, 0, -1));
        EXPECT_EQ(p.year, c.ey) << c.y;
        EXPECT_EQ(p.month, c.emo) << c.mo;
        EXPECT_EQ(p.day, c.ed) << c.d;
        EXPECT_EQ(p.hour, c.eh) << c.h;
        EXPECT_EQ(p.minute, c.emi) << c.mi;
    }
}

} // namespace

namespace {

TEST(TradingOffsetToDate, CountsTheOffsetThroughTheDaysSegments)
{
    const int16_t segments[11][2] = {{570, 690}, {780, 900}, {0, 0}, {-1, -1}};
    const struct {
        int offset;
        uint32_t date;
    } cases[] = {
        {0, 2503020930u}, {5, 2503020935u}, {120, 2503021130u}, {125, 2503021305u}, {240, 2503021500u},
        {500, 2503021500u},  // past the segments: the last close
    };
    for (const auto& c : cases)
        EXPECT_EQ(TradingOffsetToDate(20150302, c.offset, segments, 11), c.date) << c.offset;
    // A night segment past midnight wraps to the next clock minutes.
    const int16_t night[11][2] = {{1260, 150}, {-1, -1}};
    EXPECT_EQ(TradingMinuteToClock(200, night, 11), 20);
    EXPECT_EQ(TradingOffsetToDate(20150302, 0, nullptr, 0), 0u);
}

} // namespace

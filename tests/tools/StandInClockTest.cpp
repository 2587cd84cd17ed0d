// The stand-ins' clock: a --now moment is read exactly or refused, and the days the stand-ins seed
// come from it, not from the machine's clock.
#include "tools/common/StandInClock.h"
#include "tools/quoteserver/IntradayAnswers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <vector>

namespace {

TEST(StandInClock, AMomentIsReadInUtcOrRefused)
{
    const struct {
        const char* text;
        bool ok;
        std::time_t seconds;
    } cases[] = {
        {"2026-12-31 16:30:00", true, 1798734600}, {"2026-12-31 16:30", true, 1798734600},
        {"2028-02-29 02:00:00", true, 1835402400}, {"2026-12-31 16:30:00x", false, 0},
        {"2026-13-01 00:00", false, 0},            {"2026-12-31 24:00", false, 0},
        {"2026-12-31", false, 0},                  {"", false, 0},
    };
    for (const auto& c : cases) {
        std::time_t got = 0;
        EXPECT_EQ(standin::ParseMoment(c.text, got), c.ok) << c.text;
        if (c.ok) { EXPECT_EQ(got, c.seconds) << c.text; }
    }
}

TEST(StandInClock, TheSeededDaysFollowTheMomentSet)
{
    // 16:30 UTC on 12-31 is 00:30 on 1 January in market time, a Friday and a holiday: the
    // history's dates are the trading days before it, the newest the last one.
    ASSERT_TRUE(standin::SetClock("2026-12-31 16:30:00"));
    EXPECT_LE(standin::Now() - 1798734600, 60);
    EXPECT_EQ(standin::MarketDate(), 20270101);
    EXPECT_EQ(quoteserver::SeededHistoryDates(3), (std::vector<std::int32_t>{20261231, 20261230, 20261229}));
    // A malformed moment leaves the clock as it was.
    EXPECT_FALSE(standin::SetClock("tomorrow"));
    EXPECT_EQ(standin::MarketDate(), 20270101);
    ASSERT_TRUE(standin::SetClock("2027-01-02 03:00:00"));
    EXPECT_EQ(standin::MarketDate(), 20270102);
    EXPECT_EQ(quoteserver::SeededHistoryDates(2), (std::vector<std::int32_t>{20261231, 20261230}));
    standin::Clock() = {};  // the machine's clock again for the tests after this one
}

// The market's trading date and whether its session is over, at the moments the roads run at:
// a weekday's morning and evening, a weekend, New Year's Day and the first trading day after it.
TEST(StandInClock, TheTradingDateIsTheLastTradingDay)
{
    const struct {
        const char* moment;  // UTC; the market is 8 hours ahead
        std::int32_t trading;
        bool over;
        std::int32_t before;  // the trading day before the trading date
    } cases[] = {
        {"2026-12-29 02:00:00", 20261229, false, 20261228},  // Tuesday 10:00
        {"2026-12-29 06:59:00", 20261229, false, 20261228},  // 14:59
        {"2026-12-29 07:00:00", 20261229, true, 20261228},   // 15:00, the close
        {"2026-12-28 16:30:00", 20261229, false, 20261228},  // Tuesday 00:30, before the open
        {"2026-12-31 16:30:00", 20261231, true, 20261230},   // New Year's Day 00:30
        {"2027-01-02 03:00:00", 20261231, true, 20261230},   // Saturday
        {"2027-01-03 23:00:00", 20270104, false, 20261231},  // Monday 07:00
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(standin::SetClock(c.moment));
        EXPECT_EQ(quoteserver::TradingDate(), c.trading) << c.moment;
        EXPECT_EQ(quoteserver::TradingDayOver(), c.over) << c.moment;
        EXPECT_EQ(quoteserver::SeededHistoryDates(2), (std::vector<std::int32_t>{c.trading, c.before})) << c.moment;
    }
    standin::Clock() = {};
    for (const std::int32_t date : {20270101, 20280101, 20270102, 20270103})
        EXPECT_FALSE(quoteserver::IsTradingDate(date)) << date;
    for (const std::int32_t date : {20261225, 20261231, 20270104, 20280229})
        EXPECT_TRUE(quoteserver::IsTradingDate(date)) << date;
}

} // namespace

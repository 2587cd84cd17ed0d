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
    // 16:30 UTC on 12-31 is 00:30 on 1 January in market time, a Friday; the history's next dates
    // are the weekdays before it.
    ASSERT_TRUE(standin::SetClock("2026-12-31 16:30:00"));
    EXPECT_LE(standin::Now() - 1798734600, 60);
    EXPECT_EQ(standin::MarketDate(), 20270101);
    EXPECT_EQ(quoteserver::SeededHistoryDates(3), (std::vector<std::int32_t>{20270101, 20261231, 20261230}));
    // A malformed moment leaves the clock as it was.
    EXPECT_FALSE(standin::SetClock("tomorrow"));
    EXPECT_EQ(standin::MarketDate(), 20270101);
    ASSERT_TRUE(standin::SetClock("2027-01-02 03:00:00"));
    EXPECT_EQ(standin::MarketDate(), 20270102);
    EXPECT_EQ(quoteserver::SeededHistoryDates(2), (std::vector<std::int32_t>{20270102, 20270101}));
    standin::Clock() = {};  // the machine's clock again for the tests after this one
}

} // namespace

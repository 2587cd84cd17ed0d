#include "platform/base/Time.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>
#include <thread>

namespace {

// Runs the test body with the machine zone set to New York, restoring it afterwards.
class NewYorkZone : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const char* tz = std::getenv("TZ")) {
            hadTz_ = true;
            oldTz_ = tz;
        }
        ::setenv("TZ", "America/New_York", 1);
        ::tzset();
    }
    void TearDown() override
    {
        if (hadTz_)
            ::setenv("TZ", oldTz_.c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

private:
    bool hadTz_ = false;
    std::string oldTz_;
};

TEST_F(NewYorkZone, MarketTimeIgnoresMachineZone)
{
    const std::int64_t t = 1700000000; // 2023-11-14 22:13:20 UTC
    ASSERT_EQ(plat::machineUtcOffsetMinutes(t), -300) << "TZ was not applied";

    plat::DateTime m = plat::marketTime(t);
    EXPECT_EQ(plat::packDate(m), 20231115);
    EXPECT_EQ(plat::packTime(m), 61320);
    EXPECT_EQ(m.dayOfWeek, 3); // Wednesday
    EXPECT_EQ(m.dayOfYear, 318);

    // The same instant seen in New York, through the explicit zone.
    plat::DateTime ny = plat::localTime(t, -300);
    EXPECT_EQ(plat::packDate(ny), 20231114);
    EXPECT_EQ(plat::packTime(ny), 171320);

    EXPECT_EQ(plat::marketMakeTime(plat::fromPacked(20050315, 93000)), 1110850200);
    EXPECT_EQ(plat::marketMakeTime(plat::fromPacked(20050315)), 1110816000);
}

TEST(Time, BrokenDownRoundTripsInManyZones)
{
    for (int offset : {480, 0, -300, 345, -720, 840}) {
        for (std::int64_t t = -400000000; t < 4200000000; t += 7777777) {
            plat::DateTime dt = plat::localTime(t, offset);
            ASSERT_EQ(plat::makeTime(dt, offset), t) << offset;
            ASSERT_TRUE(plat::isValidDate(dt.year, dt.month, dt.day));
            ASSERT_TRUE(plat::isValidTime(dt.hour, dt.minute, dt.second));
            ASSERT_EQ(dt.dayOfWeek, plat::dayOfWeek(dt.year, dt.month, dt.day));
        }
    }
    plat::DateTime before = plat::localTime(-1, 0);
    EXPECT_EQ(plat::packDate(before), 19691231);
    EXPECT_EQ(plat::packTime(before), 235959);
    EXPECT_EQ(before.dayOfWeek, 3);
}

TEST(Time, OutOfRangeFieldsCarryOver)
{
    auto norm = [](plat::DateTime dt) {
        plat::DateTime r = plat::marketTime(plat::marketMakeTime(dt));
        return std::to_string(plat::packDate(r)) + " " + std::to_string(plat::packTime(r));
    };
    EXPECT_EQ(norm({2005, 13, 1, 0, 0, 0}), "20060101 0");
    EXPECT_EQ(norm({2005, 3, 0, 0, 0, 0}), "20050228 0");
    EXPECT_EQ(norm({2024, 2, 30, 0, 0, 0}), "20240301 0");
    EXPECT_EQ(norm({2005, 1, 1, 0, 60, 0}), "20050101 10000");
    EXPECT_EQ(norm({2005, 0, 1, 0, 0, 0}), "20041201 0");
}

TEST(Time, CalendarAndPackedDates)
{
    struct Case {
        int date;
        int weekday;
    } cases[] = {
        {19700101, 4}, {20000101, 6}, {20050314, 1}, {20240229, 4}, {21000301, 1}, {20051332, -1},
        {20230229, -1}, {0, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(plat::dayOfWeekPacked(c.date), c.weekday) << c.date;

    int y, m, d, h, mi, s;
    EXPECT_TRUE(plat::unpackDate(20240229, y, m, d));
    EXPECT_EQ(y * 10000 + m * 100 + d, 20240229);
    EXPECT_FALSE(plat::unpackDate(20051332, y, m, d));
    EXPECT_FALSE(plat::unpackDate(19000229, y, m, d)); // 1900 was no leap year
    EXPECT_TRUE(plat::unpackTime(93000, h, mi, s));
    EXPECT_EQ(h, 9);
    EXPECT_EQ(mi, 30);
    EXPECT_FALSE(plat::unpackTime(246000, h, mi, s));
    EXPECT_FALSE(plat::unpackTime(96000, h, mi, s));
    EXPECT_EQ(plat::packDate(2005, 3, 15), 20050315);
    EXPECT_EQ(plat::packTime(9, 30, 5), 93005);

    EXPECT_EQ(plat::addDays(20240228, 2), 20240301);
    EXPECT_EQ(plat::addDays(20050301, -1), 20050228);
    EXPECT_EQ(plat::addDays(20051231, 1), 20060101);
    EXPECT_EQ(plat::daysInMonth(2024, 2), 29);
    EXPECT_EQ(plat::daysInMonth(2100, 2), 28);
    EXPECT_EQ(plat::daysInMonth(2024, 13), 0);
    EXPECT_EQ(plat::daysFromCivil(1970, 1, 1), 0);
    plat::civilFromDays(-1, y, m, d);
    EXPECT_EQ(y * 10000 + m * 100 + d, 19691231);
}

TEST(Time, AYearlessStampTakesTheYearNearestTheDate)
{
    struct Case {
        std::int32_t stamp;
        int date;
        std::int64_t expected;
    } cases[] = {
        {1010930, 20261231, 202701010930},  // 01-01 seen on 12-31: next year's
        {12311500, 20270101, 202612311500}, // 12-31 seen on 01-01: last year's
        {12312359, 20261231, 202612312359}, // the same day
        {6150930, 20260615, 202606150930},
        {7011000, 20260101, 202607011000},  // half a year on: still this year
        {2291200, 20280301, 202802291200},  // a leap day near a leap year
        {2291200, 20280101, 202802291200},
        {2291200, 20270301, 202702291200},  // near a year without it: as 03-01, this year
        {2291200, 20270101, 202702291200},
        {3010930, 20280229, 202803010930},
        {13010930, 20260615, 0},            // no month 13
        {15000, 20260615, 0},               // month 0
        {1320930, 20260615, 0},             // no 01-32
        {1000930, 20260615, 0},             // day 0
        {2300930, 20280615, 0},             // no year has 02-30
        {4310930, 20260615, 0},
        {-1010930, 20260615, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(plat::yearlessStampNear(c.stamp, c.date), c.expected) << c.stamp << " near " << c.date;
    // Stamps with their years order as times do, across the year end as well.
    EXPECT_LT(plat::yearlessStampNear(12311500, 20270101), plat::yearStamp(2027, 1, 1, 9, 30));
    EXPECT_EQ(plat::yearStamp(2026, 12, 31, 23, 59), 202612312359);
}

TEST(Time, TickCountIsMonotonicMilliseconds)
{
    std::uint64_t a = plat::tickCount();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    std::uint64_t b = plat::tickCount();
    EXPECT_GE(b - a, 29u);
    EXPECT_LT(b - a, 5000u);
    EXPECT_LT(plat::tickCount32() - static_cast<std::uint32_t>(b), 5000u); // same clock, cut to 32 bits
    std::int64_t now = plat::nowUtc();
    EXPECT_GT(now, 1700000000);
}

TEST(TestClock, TicksAndWallTimeMoveOnlyWithTheClock)
{
    const std::int64_t machineWall = plat::nowUtc();
    {
        plat::test::TestClockScope clock;
        EXPECT_TRUE(plat::test::testClockOn());
        EXPECT_EQ(plat::tickCount(), 0u);
        // The wall time starts at the machine's and stands still until the clock moves.
        const std::int64_t start = plat::nowUtc();
        EXPECT_GE(start, machineWall);
        EXPECT_LT(start - machineWall, 60);
        EXPECT_EQ(plat::test::advanceTestClock(3000), 0);
        EXPECT_EQ(plat::tickCount(), 3000u);
        EXPECT_EQ(plat::tickCount32(), 3000u);
        EXPECT_EQ(plat::nowUtc(), start + 3);
        // A set wall time keeps the ticks, and whole seconds go by as the milliseconds add up.
        plat::test::setTestWallClock(1717466400);
        EXPECT_EQ(plat::nowUtc(), 1717466400);
        plat::test::advanceTestClock(999);
        EXPECT_EQ(plat::nowUtc(), 1717466400);
        plat::test::advanceTestClock(1);
        EXPECT_EQ(plat::nowUtc(), 1717466401);
        EXPECT_EQ(plat::test::testClockMs(), 4000u);
        // Worker threads read the same clock.
        std::uint64_t seen = 0;
        std::thread([&] { seen = plat::tickCount(); }).join();
        EXPECT_EQ(seen, 4000u);
    }
    // Off again: the machine's clocks, which a move no longer touches.
    EXPECT_FALSE(plat::test::testClockOn());
    EXPECT_EQ(plat::test::advanceTestClock(5000), 0);
    EXPECT_GE(plat::nowUtc(), machineWall);
    const auto machineTicks = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    EXPECT_GE(plat::tickCount(), std::uint64_t(machineTicks.count()));
}

} // namespace

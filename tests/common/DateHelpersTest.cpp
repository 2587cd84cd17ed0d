// Packed dates and times in market time, periods, price steps and trade natures.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <unistd.h>

#include "tests/common/TestAppServices.h"
#include "common/DateHelpers.h"
#include "common/settings/IniFile.h"
#include "common/SessionState.h"
#include "platform/base/Path.h"
#include "platform/base/Time.h"

namespace {

// The machine's zone is set far from the market's for every case here.
class DateHelpers : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* old = std::getenv("TZ");
        m_had = old != nullptr;
        if (old)
            m_old = old;
        ::setenv("TZ", "America/New_York", 1);
        ::tzset();
    }
    void TearDown() override
    {
        if (m_had)
            ::setenv("TZ", m_old.c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
        SetServerOptionWord(0);
    }
    static std::string parts(int64_t t)
    {
        const MarketDateTime p = MarketTimeToParts(t);
        char buf[32];
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", p.year, p.month, p.day,
                      p.hour, p.minute, p.second);
        return buf;
    }
    bool m_had = false;
    std::string m_old;
};

TEST_F(DateHelpers, PackedDateToTime)
{
    struct Case {
        uint32_t packed;
        const char* expected;
    } cases[] = {
        {20050315, "2005-03-15 00:00:00"},
        {1503150930, "2005-03-15 09:30:00"},
        {20400315, "2037-01-01 03:15:00"},
        {20051332, "2005-01-01 00:00:00"},   // month and day corrected to 1
        {1503152400, "2005-03-16 00:00:00"}, // hour 24 is kept and carries
        {1503152561, "2005-03-15 00:00:00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parts(PackedDateToTime(c.packed)), c.expected) << c.packed;
    EXPECT_EQ(PackedDateToTime(0), 0);
    // Market midnight of 15 March 2005 is 16:00 UTC the day before, whatever the zone.
    EXPECT_EQ(PackedDateToTime(20050315), 1110816000);
}

TEST_F(DateHelpers, MinuteStampPartsAboveThirtyOneBits)
{
    const uint32_t stamp = 3612150931u; // 2026-12-15 09:31, beyond a signed 32-bit word
    EXPECT_EQ(MinuteStampYear(stamp), 2026);
    EXPECT_EQ(MinuteStampMonthDay(stamp), 1215);
    EXPECT_EQ(MinuteStampHourMinute(stamp), 931);
    EXPECT_EQ(parts(PackedDateToTime(stamp)), "2026-12-15 09:31:00");
    EXPECT_EQ(parts(PackedToTimeT(stamp)), "2026-12-15 09:31:00");
}

TEST_F(DateHelpers, PackedToTimeT)
{
    EXPECT_EQ(PackedToTimeT(20050315), 1110816000);
    EXPECT_EQ(parts(PackedToTimeT(1503150930)), "2005-03-15 09:30:00");
    EXPECT_EQ(PackedToTimeT(20051332), -1);
    EXPECT_EQ(PackedToTimeT(1503152400), -1);   // hour 24
    EXPECT_EQ(PackedToTimeT(1503150960), -1);   // minute 60
    const int year = MarketTimeToParts(MarketTimeNow()).year;
    const MarketDateTime p = MarketTimeToParts(PackedToTimeT(3150930));   // MMDDHHMM
    EXPECT_EQ(p.year, year);
    EXPECT_EQ(p.month, 3);
    EXPECT_EQ(p.day, 15);
    EXPECT_EQ(p.hour, 9);
    EXPECT_EQ(p.minute, 30);

    const int64_t before = MarketTimeNow();
    const int64_t now = PackedToTimeTOrNow(20051332);
    EXPECT_GE(now, before);
    EXPECT_LE(now, MarketTimeNow());
    EXPECT_EQ(PackedToTimeTOrNow(20050315), 1110816000);
}

TEST_F(DateHelpers, CurrentDateAndTimeAreMarketTime)
{
    // The program's clock set to each moment: the market's day is UTC+8's, whatever the
    // machine's zone.
    struct Case {
        int utcDate, utcTime;
        int date, time;
    } cases[] = {
        {20270101, 155959, 20270101, 235959},  // the market's last second of a day
        {20270101, 160000, 20270102, 0},       // its next day begins at 16:00 UTC
        {20261231, 163000, 20270101, 3000},    // and its new year
        {20240228, 170000, 20240229, 10000},   // a leap day
        {20270104, 13000, 20270104, 93000},    // the morning's open
    };
    for (const Case& c : cases) {
        const std::int64_t utc = plat::makeTime(plat::fromPacked(c.utcDate, c.utcTime), 0);
        const plat::test::TestClockScope clock(utc);
        EXPECT_EQ(MarketTimeNow(), utc) << c.utcDate << " " << c.utcTime;
        EXPECT_EQ(GetDateYYYYMMDD(), c.date) << c.utcDate << " " << c.utcTime;
        EXPECT_EQ(GetTimeHHMMSS(), c.time) << c.utcDate << " " << c.utcTime;
        EXPECT_EQ(MarketTimeToParts(utc).hour, c.time / 10000) << c.utcDate << " " << c.utcTime;
    }
}

TEST_F(DateHelpers, PreviousWeekday)
{
    struct Case {
        int date;
        int expected;
    } cases[] = {
        {20051219, 20051216},   // Monday -> Friday
        {20051218, 20051216},   // Sunday -> Friday
        {20051217, 20051216},   // Saturday -> Friday
        {20051214, 20051213},   // Wednesday -> Tuesday
        {20050301, 20050228},
        {20060102, 20051230},
        {20051301, -1},
        {20051200, -1},
        {18991231, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PreviousWeekday(c.date), c.expected) << c.date;
}

TEST_F(DateHelpers, PeriodInfo)
{
    struct Case {
        int type;
        int16_t multiple;
        uint16_t kind;
        const char* name;
    } cases[] = {
        {1, 1, 0x00C0, "1分"},   {2, 1, 0x0030, "5分"},    {3, 3, 0x0030, "15分"},
        {4, 6, 0x0030, "30分"},  {5, 12, 0x0030, "60分"},  {6, 1, 0x0010, "日线"},
        {7, 7, 0x0010, "周线"},  {8, 30, 0x0010, "月线"},  {10, 36, 0x0030, "180分"},
        {11, 120, 0x00C0, "120分"}, {12, 240, 0x00C0, "240分"}, {13, 90, 0x0010, "季线"},
        {14, 360, 0x0010, "年线"},
    };
    for (const Case& c : cases) {
        int16_t multiple = 0;
        uint16_t kind = 0;
        std::string name;
        ASSERT_TRUE(GetPeriodInfo(c.type, &multiple, &kind, &name)) << c.type;
        EXPECT_EQ(multiple, c.multiple) << c.type;
        EXPECT_EQ(kind, c.kind) << c.type;
        EXPECT_EQ(name, c.name) << c.type;
    }
    int16_t multiple = -7;
    uint16_t kind = 0xABCD;
    std::string name = "unchanged";
    EXPECT_TRUE(GetPeriodInfo(9, &multiple, &kind, &name));
    EXPECT_EQ(multiple, -7);
    EXPECT_EQ(kind, 0xABCD);
    EXPECT_EQ(name, "unchanged");
    EXPECT_FALSE(GetPeriodInfo(15, &multiple, &kind, nullptr));
    EXPECT_FALSE(GetPeriodInfo(0, nullptr, nullptr, nullptr));
    EXPECT_TRUE(GetPeriodInfo(6, nullptr, nullptr, nullptr));

    EXPECT_TRUE(IsIntradayPeriod(0, 0));
    EXPECT_TRUE(IsIntradayPeriod(5, 0));
    EXPECT_FALSE(IsIntradayPeriod(6, 0));
    EXPECT_FALSE(IsIntradayPeriod(11, 0));
    EXPECT_TRUE(IsIntradayPeriod(9, 1));
    EXPECT_TRUE(IsIntradayPeriod(9, 2));
    EXPECT_FALSE(IsIntradayPeriod(9, 0));
    EXPECT_EQ(GetDefaultPeriodKind(nullptr), 48);
}

TEST_F(DateHelpers, MultiPeriodFromTheApplicationProfile)
{
    int16_t count = 0;
    uint16_t kind = 0;
    std::string text;
    int mode = -1;
    // Without an application object the defaults hold.
    EXPECT_EQ(GetMultiPeriodInfo(9, &count, &kind, &text, &mode), 0);
    EXPECT_EQ(count, 10);
    EXPECT_EQ(kind, 0x0010);
    EXPECT_EQ(text, "10日");
    EXPECT_EQ(mode, 0);
    count = 0;
    EXPECT_EQ(GetMultiPeriodInfo(6, &count, &kind, &text, nullptr), 0);
    EXPECT_EQ(count, 1);

    static std::atomic<int> n{0};
    const std::string dir = (std::filesystem::temp_directory_path() /
                             ("orvex-dates-" + std::to_string(::getpid()) + "-" + std::to_string(n++))).string() + "/";
    std::filesystem::create_directories(dir + "Setting");
    plat::setProgramDirForTests(dir);
    {
        commontest::TestAppServices app;
        const std::string profile = app.GetProfileFile();
        struct Case {
            int mode;
            const char* key;
            int value;
            uint16_t kind;
            const char* text;
        } cases[] = {
            {2, "多秒钟", 15, 0x00E0, "15秒"},
            {1, "多分钟", 7, 0x00C0, "7分"},
            {0, "多日线天数", 20, 0x0010, "20日"},
        };
        for (const Case& c : cases) {
            IniWriteInt("多日线天数", "多周期类型", c.mode, profile);
            IniWriteInt("多日线天数", c.key, c.value, profile);
            EXPECT_EQ(GetMultiPeriodInfo(9, &count, &kind, &text, &mode), 0);
            EXPECT_EQ(count, c.value);
            EXPECT_EQ(kind, c.kind);
            EXPECT_EQ(text, c.text);
            EXPECT_EQ(mode, c.mode);
        }
    }
    plat::setProgramDirForTests("");
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

TEST_F(DateHelpers, StoredPeriodsFollowTheServerOption)
{
    SetServerOptionWord(0);
    EXPECT_FALSE(IsStoredPeriod(0x0010, 1));
    SetServerOptionWord(0x2000);
    struct Case {
        int kind;
        int multiple;
        bool stored;
    } cases[] = {
        {0x0010, 0, true},  {0x0010, 1, true},  {0x0010, 7, true},   {0x0010, 30, true},
        {0x0010, 90, true}, {0x0010, 360, true}, {0x0010, 2, false},
        {0x0030, 0, true},  {0x0030, 3, true},  {0x0030, 6, true},   {0x0030, 12, true},
        {0x0030, 36, false},
        {0x00C0, 1, true},  {0x00C0, 120, false}, {0x00C0, 240, false},
        {0x00E0, 1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsStoredPeriod(c.kind, c.multiple), c.stored) << std::hex << c.kind << " " << std::dec << c.multiple;
}

TEST_F(DateHelpers, PriceTicks)
{
    struct Case {
        float price;
        int market;
        float tick;
    } cases[] = {
        {0.25f, 0x1101, 0.001f}, {0.26f, 0x1101, 0.005f}, {0.5f, 0x1101, 0.005f},
        {1.5f, 0x1101, 0.01f},   {4.0f, 0x1101, 0.025f},  {10.0f, 0x1101, 0.05f},
        {45.0f, 0x1101, 0.1f},   {80.0f, 0x1101, 0.25f},  {150.0f, 0x1101, 0.5f},
        {999.0f, 0x1101, 1.0f},  {9995.0f, 0x1101, 2.5f}, {10000.0f, 0x1101, 0.001f},
        {0.1f, 0x1103, 0.05f},   {10000.0f, 0x2103, 0.05f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(GetPriceTick(c.price, c.market), c.tick) << c.price;
}

TEST_F(DateHelpers, TradeNatureAndInstrumentWords)
{
    struct Case {
        int volume, interest;
        bool buy;
        const char* text;
    } cases[] = {
        {10, 10, false, "双开仓"}, {10, -10, false, "双平仓"}, {0, 0, false, "双平仓"},
        {10, 0, false, "换手"},    {10, 4, true, "多开仓"},    {10, 4, false, "空开仓"},
        {10, -4, true, "空平仓"},  {10, -4, false, "多平仓"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetTradeNatureText(c.volume, c.interest, c.buy), c.text) << c.volume << " " << c.interest;
    EXPECT_EQ(GetInstrumentWord(0x8100), "货币");
    EXPECT_EQ(GetInstrumentWord(0x4100), "合约");
    EXPECT_EQ(GetInstrumentWord(0x5100), "合约");
    EXPECT_EQ(GetInstrumentWord(0x1101), "股票");
    EXPECT_EQ(GetInstrumentWord(0x2101), "股票");
    EXPECT_EQ(RemoveListedBourses(), 0);
}

} // namespace

// Summer and winter hours from InfoTree.ini fixtures, the change dates, a southern rule, types
// without hours of their own, and the new-trading-day watch of pages.
#include "view/core/TradingHours.h"

#include "view/ViewCutPage.h"
#include "view/core/PageWorkTestSupport.h"
#include "chart/intraday/CutStockTrend.h"
#include "chart/objects/KtRequest.h"
#include "common/DateHelpers.h"
#include "common/comm/CommLibraryAbi.h"
#include "common/instruments/MarketTypes.h"
#include "common/instruments/StockLookup.h"
#include "host/CommandIds.h"
#include "platform/base/Time.h"
#include "platform/ui/App.h"
#include "platform/ui/TestSupport.h"
#include "frame/ChildFrameProbe.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace tradinghourstest_local {

using pagework::PageWorkTest;
using frametest::WriteFile;

// A minute stamp of market time: (year - 1990) * 10^8 + MMDDhhmm.
std::uint32_t Stamp(int y, int m, int d, int h = 0, int mi = 0)
{
    return std::uint32_t(y - 1990) * 100000000u + std::uint32_t(m * 1000000 + d * 10000 + h * 100 + mi);
}

class ClockPage : public CViewCutPage {
public:
    ~ClockPage() override { destroy(); }
};

class TradingHours : public PageWorkTest {
protected:
    void SetUp() override
    {
        PageWorkTest::SetUp();
        // The pages judge the trading day by the test clock, at 1970 until a test moves it.
        plat::test::useTestClock(true);
        plat::test::setTestWallClock(0);
        ResetWinterSummerForTests();
        SetMinuteFlag(1);
        ResetTradingDayAsksForTests();
        LoadMarket();
    }
    // A foreign market of two types; its trading date is Friday 5 January 2024.
    static void LoadMarket(std::int32_t date = 20240105)
    {
        ASSERT_NE(instrtest::Load(instrtest::WireMarket("美国", 0x5300, date, 1,
                      {{"纽约", 0x5300, 1, 0}, {"芝加哥", 0x5301, 1, 1}},
                      {{"道指", 0x5300, "DJI", 1, 0}, {"标普", 0x5301, "SPX", 2, 0}})),
            nullptr);
    }
    void TearDown() override
    {
        trends.clear();
        pages.clear();
        plat::test::useSimulatedTimers(false);
        plat::test::useTestClock(false);
        ResetWinterSummerForTests();
        SetMinuteFlag(1);
        ResetTradingDayAsksForTests();
        PageWorkTest::TearDown();
    }
    void WriteHours(const std::string& start, const std::string& end, const std::string& more = {})
    {
        WriteFile(dir / "Setting" / "InfoTree.ini",
            "[5300]\n5300-是否冬夏令时=0\n5300-夏起始=" + start + "\n5300-夏终止=" + end +
                "\n5300夏-开盘0=21:30\n5300夏-停盘1=4\n5300冬-开盘0=22:30\n5300冬-停盘1=5:00\n" + more);
        ResetWinterSummerForTests();
        LoadWinterSummer(0x5300);
    }
    ClockPage* Page(CKtChildFrame& frame)
    {
        auto page = std::make_unique<ClockPage>();
        EXPECT_TRUE(page->createView(frame, plat::Rect{0, 0, 400, 300}, plat::AFX_IDW_PANE_FIRST + int(pages.size()), nullptr));
        pages.push_back(std::move(page));
        return pages.back().get();
    }
    // An intraday chart of the Dow on the page, as the page's pane factory makes one.
    CCutStockTrend* Trend(ClockPage& page)
    {
        const CodeInfo key(0x5300, "DJI");
        StockUserInfo* dow = FindStockInfo(&key);
        EXPECT_NE(dow, nullptr);
        trends.push_back(std::make_unique<CCutStockTrend>(plat::Rect{0, 0, 400, 300}, &page, dow, 0x3000));
        return trends.back().get();
    }
    // The chart's one-minute answer dated `date`, as the server answers its request.
    static void Answer(CCutStockTrend& trend, ClockPage& page, std::int32_t date)
    {
        std::vector<std::uint8_t> b(156 + 8, 0);
        auto put32 = [&b](std::size_t at, std::uint32_t v) {
            for (int i = 0; i < 4; ++i) b[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
        };
        b[0] = std::uint8_t(kTrendRequest);
        b[1] = std::uint8_t(kTrendRequest >> 8);
        b[2] = NextRequestSerial(0);
        put32(4, trend.GetHandle());
        CodeInfo(0x5300, "DJI").toBytes(b.data() + 8);
        b[16] = 1;
        put32(20, std::uint32_t(date));
        put32(44, 3700000);      // open
        put32(44 + 12, 3710000); // latest
        put32(156, 3710000);
        put32(160, 100);
        CommEventRecord record;
        record.size = 36;
        record.event = 2;
        record.word4 = 4;
        record.total = record.received = int(b.size());
        record.data = b.data();
        trend.OnReceiveData(&record, &page);
    }
    // How often the frame was asked the command, once the posted commands arrived. Its work
    // drops the market tables; the market comes back as the download would bring it.
    static long Asked(CKtChildFrame& frame, std::uint32_t command)
    {
        for (int i = 0; i < 5; ++i) plat::App::processEvents(10);
        if (!FindBourseOfMarket(0x5300)) LoadMarket();
        const auto& received = ChildFrameProbe::GetReceivedCommands(frame);
        return long(std::count(received.begin(), received.end(), command));
    }
    std::vector<std::unique_ptr<CCutStockTrend>> trends;
    std::vector<std::unique_ptr<ClockPage>> pages;
};

} // namespace tradinghourstest_local
using namespace tradinghourstest_local;

TEST_F(TradingHours, TheSecondSundayOfMarchToTheFirstOfNovember)
{
    WriteHours("30201", "110101");
    struct Case {
        std::uint32_t date;
        int season;
    };
    const Case cases[] = {
        {Stamp(2024, 3, 9, 23, 59), 2}, {Stamp(2024, 3, 10, 0, 0), 2}, {Stamp(2024, 3, 10, 0, 1), 1},
        {Stamp(2024, 7, 1, 12, 0), 1}, {Stamp(2024, 11, 3, 0, 0), 1}, {Stamp(2024, 11, 3, 0, 1), 2},
        {Stamp(2024, 12, 24, 9, 0), 2}, {0, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(IsSummerTime(0x5301, c.date), c.season) << c.date;
}

TEST_F(TradingHours, TheLastSundayRules)
{
    WriteHours("30501", "100501");
    // 2024: the last Sundays are 31 March and 27 October.
    EXPECT_EQ(IsSummerTime(0x5300, Stamp(2024, 3, 31, 0, 0)), 2);
    EXPECT_EQ(IsSummerTime(0x5300, Stamp(2024, 3, 31, 0, 1)), 1);
    EXPECT_EQ(IsSummerTime(0x5300, Stamp(2024, 10, 27, 0, 0)), 1);
    EXPECT_EQ(IsSummerTime(0x5300, Stamp(2024, 10, 27, 0, 1)), 2);
    EXPECT_EQ(SummerChangeDate(2024, 12, 5, 3), MarketTimeFromParts(2024, 12, 31, 0, 0, 0)); // a Tuesday
}

TEST_F(TradingHours, ASouthernRuleRunsOverTheYearsEnd)
{
    WriteHours("100101", "30101");
    EXPECT_EQ(IsSummerTime(0x5300, Stamp(2024, 1, 15, 12, 0)), 1);
    EXPECT_EQ(IsSummerTime(0x5300, Stamp(2024, 6, 15, 12, 0)), 2);
    EXPECT_EQ(IsSummerTime(0x5300, Stamp(2024, 12, 15, 12, 0)), 1);
}

TEST_F(TradingHours, ADayOfWeekOutsideTheWeekGivesNoSummerTime)
{
    WriteHours("30208", "110101");
    EXPECT_EQ(IsSummerTime(0x5300, Stamp(2024, 7, 1, 12, 0)), 0);
    EXPECT_EQ(SummerChangeDate(2024, 3, 2, 0), -1);
}

TEST_F(TradingHours, ThePageGivesTheSeasonsHoursAndTypesWithoutTheirOwnTakeTypeZeros)
{
    WriteHours("30201", "110101", "[5301]\n5301夏-开盘0=1:00\n5301夏-停盘1=2:00\n");
    CKtChildFrame* frame = Open("hours");
    ClockPage* page = Page(*frame);
    LoadWinterSummer(0x5301);
    const auto* summer = static_cast<const MarketTypeEntry*>(page->GetTradingHours(0x5301, Stamp(2024, 7, 1, 12, 0)));
    const auto* winter = static_cast<const MarketTypeEntry*>(page->GetTradingHours(0x5301, Stamp(2024, 12, 1, 12, 0)));
    ASSERT_TRUE(summer && winter);
    EXPECT_EQ(summer->periods[0][0], 21 * 60 + 30);
    EXPECT_EQ(summer->periods[0][1], 4 * 60);
    EXPECT_EQ(summer->periods[1][0], -1);
    EXPECT_EQ(winter->periods[0][0], 22 * 60 + 30);
    EXPECT_EQ(winter->periods[0][1], 5 * 60);
    EXPECT_EQ(summer->market, 0x5301);
    // No date: the market table's own entry.
    const MarketTypeEntry* own = static_cast<const MarketTypeEntry*>(page->GetTradingHours(0x5301, 0));
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->periods[0][0], 570);
    // Without the summer switch the record is not valid: the table's entry.
    WriteFile(dir / "Setting" / "InfoTree.ini", "[5300]\n5300-夏起始=30201\n");
    ResetWinterSummerForTests();
    LoadWinterSummer(0x5300);
    ASSERT_NE(FindWinterSummer(0x5300), nullptr);
    EXPECT_EQ(FindWinterSummer(0x5300)->valid, 0);
    EXPECT_EQ(page->GetTradingHours(0x5300, Stamp(2024, 7, 1)), static_cast<const void*>(GetMarketTypeEntry(0x5300)));
    // Nor with a start and no end of summer.
    WriteFile(dir / "Setting" / "InfoTree.ini", "[5300]\n5300-是否冬夏令时=1\n5300-夏起始=30201\n");
    ResetWinterSummerForTests();
    LoadWinterSummer(0x5300);
    ASSERT_NE(FindWinterSummer(0x5300), nullptr);
    EXPECT_EQ(FindWinterSummer(0x5300)->valid, 0);
    EXPECT_EQ(FindWinterSummer(0x5300)->startMonth, 3);
}

TEST_F(TradingHours, TwoPagesFindingANewDayAskOnce)
{
    CKtChildFrame* frame = Open("days");
    ClockPage* a = Page(*frame);
    ClockPage* b = Page(*frame);
    plat::test::setTestWallClock(MarketTimeFromParts(2024, 1, 8, 12, 0, 0)); // the Monday after
    for (ClockPage* p : {a, b}) p->TradingDay().SetMarket(0x5300);
    // The first page asked for the new day (29905); the second found the flag down.
    EXPECT_EQ(Asked(*frame, 29905u), 1); // the frame's new-day work dropped the tables
    ChildFrameProbe::ClearReceivedCommands(*frame);
    SetMinuteFlag(1);
    for (ClockPage* p : {a, b}) p->onTimer(kPageTimerTradingDay);
    EXPECT_EQ(ChildFrameProbe::GetReceivedCommands(*frame), (std::vector<std::uint32_t>{29894}));
    // An answer with a later date asks again only after the minute timer.
    a->TradingDay().CheckDayEnd();
    EXPECT_EQ(Asked(*frame, 29894u), 1);
    a->onTimer(kPageTimerMinute);
    a->TradingDay().CheckDayEnd();
    EXPECT_EQ(Asked(*frame, 29894u), 2);
    EXPECT_EQ(ChildFrameProbe::GetReceivedCommands(*frame), (std::vector<std::uint32_t>{29894, 29894}));
}

TEST_F(TradingHours, TheNextTradingDayAfterAFridayIsTheMonday)
{
    CKtChildFrame* frame = Open("days");
    ClockPage* page = Page(*frame);
    page->TradingDay().SetMarket(0x5300);
    struct Case {
        int month, day, hour;
        int fresh;
    };
    // Trading date Friday 5 January 2024, opening 9:30.
    const Case cases[] = {
        {1, 5, 15, 0}, {1, 6, 12, 0}, {1, 7, 12, 0}, {1, 8, 9, 0}, {1, 8, 10, 1}, {1, 13, 12, 0},
    };
    for (const Case& c : cases) {
        plat::test::setTestWallClock(MarketTimeFromParts(2024, c.month, c.day, c.hour, 0, 0));
        EXPECT_EQ(page->TradingDay().IsNew(), c.fresh) << c.month << "-" << c.day << " " << c.hour;
    }
    page->TradingDay().SetMarket(0);
    EXPECT_EQ(page->TradingDay().IsNew(), 0);
}

TEST_F(TradingHours, AnIntradayAnswerOfALaterDateAsksOneReinitialisationForAllPages)
{
    plat::test::useSimulatedTimers(true);
    CKtChildFrame* frame = Open("days");
    ClockPage* a = Page(*frame);
    ClockPage* b = Page(*frame);
    // Friday's session: loading the charts asks nothing.
    plat::test::setTestWallClock(MarketTimeFromParts(2024, 1, 5, 10, 0, 0));
    CCutStockTrend* trendA = Trend(*a);
    CCutStockTrend* trendB = Trend(*b);
    Answer(*trendA, *a, 20240105);
    EXPECT_EQ(trendA->GetFilled(), 1) << "the day's answer is taken";
    EXPECT_EQ(ChildFrameProbe::GetReceivedCommands(*frame).size(), 0u);

    // Monday's date in an answer: one reinitialisation, whichever page hears it next.
    Answer(*trendA, *a, 20240108);
    EXPECT_EQ(Asked(*frame, kCmdReinitialise), 1);
    Answer(*trendB, *b, 20240108);
    Answer(*trendA, *a, 20240108);
    EXPECT_EQ(Asked(*frame, kCmdReinitialise), 1);
    EXPECT_EQ(GetMinuteFlag(), 0);

    // The guard holds three minutes, then a later date asks again.
    EXPECT_EQ(plat::test::simulatedTimerInterval(a->id(), kPageTimerMinute), 180000u);
    plat::test::advanceSimulatedTime(179999);
    Answer(*trendB, *b, 20240108);
    EXPECT_EQ(Asked(*frame, kCmdReinitialise), 1);
    plat::test::advanceSimulatedTime(1);
    EXPECT_EQ(GetMinuteFlag(), 1);
    Answer(*trendB, *b, 20240108);
    EXPECT_EQ(Asked(*frame, kCmdReinitialise), 2);
    // A date past the answers' range is no trading date.
    plat::test::advanceSimulatedTime(180000);
    Answer(*trendB, *b, 30000000);
    EXPECT_EQ(Asked(*frame, kCmdReinitialise), 2);
    EXPECT_EQ(ChildFrameProbe::GetReceivedCommands(*frame).size(), 2u);
}

TEST_F(TradingHours, AChartShownAfterTheNextOpeningAsksTheDownloadOnce)
{
    plat::test::useSimulatedTimers(true);
    CKtChildFrame* frame = Open("days");
    ClockPage* a = Page(*frame);
    ClockPage* b = Page(*frame);
    ClockPage* c = Page(*frame);
    // Monday before the opening: still Friday's trading day; the page watches it.
    plat::test::setTestWallClock(MarketTimeFromParts(2024, 1, 8, 9, 0, 0));
    Trend(*a);
    EXPECT_EQ(a->TradingDay().Market(), 0x5300);
    EXPECT_EQ(plat::test::simulatedTimerInterval(a->id(), kPageTimerTradingDay), 60000u);
    EXPECT_EQ(ChildFrameProbe::GetReceivedCommands(*frame).size(), 0u);

    // After it: the first chart shown asks the download, the next one finds the flag down.
    plat::test::setTestWallClock(MarketTimeFromParts(2024, 1, 8, 10, 0, 0));
    Trend(*b);
    Trend(*c);
    EXPECT_EQ(Asked(*frame, kCmdRedownload), 1);
    EXPECT_EQ(ChildFrameProbe::GetReceivedCommands(*frame).size(), 1u);
    EXPECT_EQ(plat::test::simulatedTimerInterval(b->id(), kPageTimerMinute), 60000u);
    EXPECT_TRUE(plat::test::hasSimulatedTimer(b->id(), kPageTimerTradingDay));
    EXPECT_FALSE(plat::test::hasSimulatedTimer(c->id(), kPageTimerTradingDay)) << "the flag was down: no restart";
}

TEST_F(TradingHours, APageKeptOpenIntoTheNextDayAsksTheReinitialisationOnItsMinuteCheck)
{
    plat::test::useSimulatedTimers(true);
    CKtChildFrame* frame = Open("days");
    ClockPage* page = Page(*frame);
    plat::test::setTestWallClock(MarketTimeFromParts(2024, 1, 5, 15, 0, 0));
    Trend(*page);
    plat::test::advanceSimulatedTime(60000);
    EXPECT_EQ(ChildFrameProbe::GetReceivedCommands(*frame).size(), 0u);
    // Over the weekend the check finds no new day; Monday after the opening it does, once.
    plat::test::setTestWallClock(MarketTimeFromParts(2024, 1, 6, 12, 0, 0));
    plat::test::advanceSimulatedTime(60000);
    EXPECT_EQ(ChildFrameProbe::GetReceivedCommands(*frame).size(), 0u);
    plat::test::setTestWallClock(MarketTimeFromParts(2024, 1, 8, 9, 31, 0));
    plat::test::advanceSimulatedTime(60000);
    EXPECT_EQ(Asked(*frame, kCmdReinitialise), 1);
    plat::test::advanceSimulatedTime(60000);
    EXPECT_EQ(Asked(*frame, kCmdReinitialise), 1) << "within the minute of the guard";
}

TEST_F(TradingHours, AServerStillOnTheOldDateAfterTheNewDaysDownloadIsNotAskedAgainUntilItsDateMoves)
{
    plat::test::useSimulatedTimers(true);
    CKtChildFrame* frame = Open("days");
    ClockPage* page = Page(*frame);
    // A holiday Monday: the download and the server's tables still give Friday's date.
    plat::test::setTestWallClock(MarketTimeFromParts(2024, 1, 8, 10, 0, 0));
    Trend(*page);
    EXPECT_EQ(Asked(*frame, kCmdRedownload), 1);
    plat::test::advanceSimulatedTime(60000);
    EXPECT_EQ(Asked(*frame, kCmdReinitialise), 1);
    // Then neither again, over a quarter of an hour of checks and charts shown.
    for (int minute = 0; minute < 15; ++minute) {
        plat::test::advanceSimulatedTime(60000);
        Trend(*page);
    }
    EXPECT_EQ(Asked(*frame, kCmdRedownload), 1);
    EXPECT_EQ(Asked(*frame, kCmdReinitialise), 1);
    // The next trading day after a table dated Monday asks again.
    LoadMarket(20240108);
    plat::test::setTestWallClock(MarketTimeFromParts(2024, 1, 9, 10, 0, 0));
    plat::test::advanceSimulatedTime(60000);
    EXPECT_EQ(Asked(*frame, kCmdReinitialise), 2);
}

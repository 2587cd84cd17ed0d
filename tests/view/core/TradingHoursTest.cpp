// Summer and winter hours from InfoTree.ini fixtures, the change dates, a southern rule, types
// without hours of their own, and the new-trading-day watch of pages.
#include "view/core/TradingHours.h"

#include "view/ViewCutPage.h"
#include "view/core/PageWorkTestSupport.h"
#include "common/DateHelpers.h"
#include "common/instruments/MarketTypes.h"
#include "platform/base/Time.h"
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
        LoadMarket();
    }
    // A foreign market of two types; its trading date is Friday 5 January 2024.
    static void LoadMarket()
    {
        ASSERT_NE(instrtest::Load(instrtest::WireMarket("美国", 0x5300, 20240105, 1,
                      {{"纽约", 0x5300, 1, 0}, {"芝加哥", 0x5301, 1, 1}},
                      {{"道指", 0x5300, "DJI", 1, 0}, {"标普", 0x5301, "SPX", 2, 0}})),
            nullptr);
    }
    void TearDown() override
    {
        pages.clear();
        plat::test::useTestClock(false);
        ResetWinterSummerForTests();
        SetMinuteFlag(1);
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
    EXPECT_EQ(std::count(ChildFrameProbe::GetReceivedCommands(*frame).begin(), ChildFrameProbe::GetReceivedCommands(*frame).end(), 29905u), 1);
    ChildFrameProbe::ClearReceivedCommands(*frame);
    SetMinuteFlag(1);
    LoadMarket(); // the frame's new-day work dropped the tables
    for (ClockPage* p : {a, b}) p->onTimer(kPageTimerTradingDay);
    EXPECT_EQ(ChildFrameProbe::GetReceivedCommands(*frame), (std::vector<std::uint32_t>{29894}));
    // An answer with a later date asks again only after the minute timer.
    a->TradingDay().CheckDayEnd();
    EXPECT_EQ(ChildFrameProbe::GetReceivedCommands(*frame).size(), 1u);
    a->onTimer(kPageTimerMinute);
    a->TradingDay().CheckDayEnd();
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

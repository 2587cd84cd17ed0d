// The intraday page's multi-day display: the day count and its setting, the merge of history
// days, the trimming when the count shrinks, the visible range and the trading dates.
#include "chart/intraday/CutStockTrend.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cstring>

#include "controls/DrawBitBut.h"
#include "chart/intraday/DrawTStockTrend.h"
#include "chart/intraday/DrawTVolume.h"
#include "chart/painter/KtLinear.h"
#include "chart/intraday/TrendPageTestSupport.h"
#include "common/DateHelpers.h"
#include "common/instruments/BourseRegistry.h"
#include "common/instruments/RealTimeRecordSize.h"
#include "common/settings/PublicData.h"
#include "frame/FrameRequestChannel.h"
#include "frame/provider/KtBaseMainFrame.h"
#include "host/RequestChannel.h"
#include "host/CommandIds.h"
#include "platform/base/Time.h"
#include "platform/paint/Dc.h"
#include "chart/PainterTestSupport.h"

namespace stocktrendmultidaytest_local {

using namespace trendpagetest;

class TrendDays : public TrendPageFixture {
protected:
    void WriteDays(const std::string& file, const std::string& value)
    {
        std::ofstream(file) << "[多日分时]\n多日分时参数=" << value << "\n";
    }
    // A multi-day page of `days` earlier days, each merged as a whole day at 11000 + its number.
    std::unique_ptr<KeyPage> DaysPage(int days)
    {
        auto page = Page(Stock(0x1101, "600000"));
        page->OnKeyDown(18, kCmdOpenLaggard + std::uint32_t(days), 0);
        SentRequests();
        for (int d = 0; d < days; ++d) {
            const auto answer = HistoryDay(page->GetHandle(), page->GetStock()->key, 20231220 + d, 11000 + d, 240);
            page->MergeHistoryDay(answer.data(), int(answer.size()));
        }
        return page;
    }
    static std::int32_t PriceAt(const CCutStockTrend& page, int i) { return page.Minutes()[std::size_t(i)].price; }
};

TEST_F(TrendDays, ChoosingFiveDaysWritesFourAndAsksTheEarlierDays)
{
    auto page = Page(Stock(0x1101, "600000"));
    sender.sent.clear();
    EXPECT_FALSE(page->OnKeyDown(18, 29940, 0));  // "最近5日\tAlt+5"
    EXPECT_EQ(ReadDaysSetting(), 4);
    EXPECT_EQ(page->GetDays() + 1, 5);
    EXPECT_TRUE(page->IsMultiDay());
    CCutStockTrend::TitleForm form = CCutStockTrend::TitleForm::None;
    bool titled = false;
    for (const CToptextType& item : page->BuildTitleItems(&form))
        titled = titled || item.strText == "最近5日分时";
    EXPECT_TRUE(titled) << "the title shows five days";
    const auto sent = SentRequests();
    ASSERT_EQ(sent.size(), 1u);
    std::vector<std::int32_t> days;
    for (const auto& part : SubRequests(sent[0]))
        if (charttest::U16At(part, 0) == 0x0304 && part.size() == 40)
            days.push_back(std::int32_t(charttest::U32At(part, 28)));
    ASSERT_GE(days.size(), 4u);
    EXPECT_EQ(days[0], 0) << "the current day first";
    EXPECT_EQ(days[1], ~0);
    // One day more once the trading day is over (the fixture's day is long past).
    EXPECT_EQ(days.back(), page->IsAfterTradingDay() ? ~4 : ~3);
    EXPECT_TRUE(page->OnCommand(kCmdTodayIntraday, 0));  // "当日分时"
    EXPECT_EQ(ReadDaysSetting(), 0);
    EXPECT_FALSE(page->IsMultiDay());
}

TEST_F(TrendDays, HistoryDaysAreMergedInFrontOfTheCurrentDayByDate)
{
    auto page = Page(Stock(0x1101, "600000"));
    page->OnKeyDown(18, 29939, 0);  // four days: three earlier ones
    ASSERT_EQ(page->GetDays(), 3);
    const CodeInfo code = page->GetStock()->key;
    const std::int32_t dates[] = {20231229, 20231227, 20231228};  // out of order
    for (std::int32_t date : dates) {
        const auto answer = HistoryDay(page->GetHandle(), code, date, date % 100 * 100, 240);
        page->MergeHistoryDay(answer.data(), int(answer.size()));
    }
    ASSERT_EQ(page->GetHistoryDayCount(), 3);
    EXPECT_EQ(page->HistoryDay(0)->date, 20231227);
    EXPECT_EQ(page->HistoryDay(1)->date, 20231228);
    EXPECT_EQ(page->HistoryDay(2)->date, 20231229);
    ASSERT_EQ(page->GetMinuteCount(), 4 * 240);
    for (int day = 0; day < 3; ++day) {
        EXPECT_EQ(PriceAt(*page, day * 240), (27 + day) * 100) << "day " << day;
        EXPECT_EQ(PriceAt(*page, day * 240 + 239), (27 + day) * 100) << "day " << day;
    }
    EXPECT_EQ(page->Volumes()[1], 100) << "minute volumes from the cumulative ones";
    // The same day again only refreshes its head.
    auto again = HistoryDay(page->GetHandle(), code, 20231228, 1, 240, 4321);
    page->MergeHistoryDay(again.data(), int(again.size()));
    EXPECT_EQ(page->GetHistoryDayCount(), 3);
    EXPECT_EQ(page->GetMinuteCount(), 4 * 240);
    EXPECT_EQ(PriceAt(*page, 240), 2800);
    std::int32_t open = 0;
    std::memcpy(&open, page->HistoryDay(1)->quote.data(), 4);
    EXPECT_EQ(open, 4321);
    // A fourth earlier day drops the oldest.
    auto older = HistoryDay(page->GetHandle(), code, 20231226, 2600, 240);
    page->MergeHistoryDay(older.data(), int(older.size()));
    EXPECT_EQ(page->GetHistoryDayCount(), 3);
    EXPECT_EQ(page->GetMinuteCount(), 4 * 240);
    EXPECT_EQ(page->HistoryDay(0)->date, 20231226);
    EXPECT_EQ(page->HistoryDay(1)->date, 20231228);
    EXPECT_EQ(PriceAt(*page, 0), 2600);
    EXPECT_EQ(PriceAt(*page, 240), 2800) << "the later days keep their minutes";
    // A claimed count beyond the answer reads only its whole items.
    auto cut = HistoryDay(page->GetHandle(), code, 20231225, 2500, 10);
    Put16(cut, 136, 500);
    page->MergeHistoryDay(cut.data(), int(cut.size()));
    EXPECT_EQ(page->GetMinuteCount(), 4 * 240);
    EXPECT_EQ(PriceAt(*page, 9), 2500);
    EXPECT_EQ(PriceAt(*page, 10), 2600) << "nothing written past the ten items held";
}

// A one-day page given an earlier day (Down) takes the current day's answer on the minutes it
// already shows: the day fills up to its own end once. Added to the minutes held it counted
// twice, and the next push opened a minute that far on with the day's whole volume in it.
TEST_F(TrendDays, TheCurrentDayCountsOnceOnAPageThatShowedIt)
{
    auto page = Page(Stock(0x1101, "600000"));
    FillDay(*page, 30);
    ASSERT_EQ(page->GetFilled(), 30);
    SentRequests();
    EXPECT_FALSE(page->OnKeyDown(40, 0, 0));  // Down: two days
    ASSERT_EQ(page->GetDays(), 1);
    const CodeInfo code = page->GetStock()->key;
    for (const auto& answer : {HistoryDay(page->GetHandle(), code, kDate, 10000, 30),
                               HistoryDay(page->GetHandle(), code, kDate - 1, 9900, 240)})
        Deliver(*page, answer, &pageView);
    ASSERT_EQ(page->GetHistoryDayCount(), 1);
    ASSERT_EQ(page->GetMinuteCount(), 2 * 240);
    EXPECT_EQ(page->GetFilled(), 240 + 30);
    EXPECT_EQ(PriceAt(*page, 240 + 29), 10000);
    EXPECT_EQ(PriceAt(*page, 240 + 30), 0) << "no minute past the day's own";
}

// Down pressed before the one-day page's own answer came: that answer, asked for one day, comes
// to a page of two and, taken, laid the page out as one day again (today's minutes empty, the
// day's whole volume in one minute). The page's days come as history answers, whatever the order.
TEST_F(TrendDays, AOneDayAnswerAfterDownLeavesTheDaysAsTheirAnswersSay)
{
    for (const bool trendFirst : {true, false}) {
        SCOPED_TRACE(trendFirst ? "the one-day answer before the days" : "the one-day answer after them");
        auto page = Page(Stock(0x1101, "600000"));
        SentRequests();
        EXPECT_FALSE(page->OnKeyDown(40, 0, 0));  // Down: two days
        ASSERT_EQ(page->GetDays(), 1);
        const CodeInfo code = page->GetStock()->key;
        if (trendFirst)
            FillDay(*page, 30);
        for (const auto& answer : {HistoryDay(page->GetHandle(), code, kDate, 10000, 30),
                                   HistoryDay(page->GetHandle(), code, kDate - 1, 9900, 240)})
            Deliver(*page, answer, &pageView);
        if (!trendFirst)
            FillDay(*page, 30);
        ASSERT_EQ(page->GetMinuteCount(), 2 * 240);
        EXPECT_EQ(page->GetFilled(), 240 + 30);
        EXPECT_EQ(PriceAt(*page, 0), 9900) << "the day before in front";
        EXPECT_EQ(PriceAt(*page, 240), 10000);
        EXPECT_EQ(PriceAt(*page, 240 + 29), 10000);
        EXPECT_EQ(page->Volumes()[240 + 29], 100) << "today's last minute holds its own volume";
    }
}

// A page opened on several days gets its current day from the history answer alone: that day's
// amount is what the pushes' average grows from (left at 0 the average fell to the foot of the
// scale at the first push) and its quote gives the volume pane its lots (it counted shares).
TEST_F(TrendDays, TheCurrentDaysAnswerCarriesItsAmountAndLotsIntoThePushes)
{
    auto page = Page(Stock(0x1101, "600000"));
    page->OnKeyDown(18, kCmdOpenLaggard + 2, 0);  // three days: two earlier ones
    ASSERT_EQ(page->GetDays(), 2);
    SentRequests();
    const CodeInfo code = page->GetStock()->key;
    // Today at 10000 with 24000 shares (100 a minute), its quote naming a lot of 100 shares.
    std::vector<std::uint8_t> today = HistoryDay(page->GetHandle(), code, kDate, 10000, 240, 10000);
    Put32(today, 24 + 12, 10000);
    Put32(today, 24 + 16, 24000);
    Put32(today, 24 + 104, 100);
    Deliver(*page, today, &pageView);
    for (const std::int32_t date : {kDate - 2, kDate - 1})
        Deliver(*page, HistoryDay(page->GetHandle(), code, date, 9000, 240), &pageView);
    ASSERT_EQ(page->GetHistoryDayCount(), 2);
    ASSERT_EQ(page->GetFilled(), 720);
    ASSERT_NE(page->GetVolumeFigure(), nullptr);
    EXPECT_EQ(page->GetVolumeFigure()->GetValueUnit(), 100) << "the volume pane counts lots";
    // A quote push in the day's last minute: 500 shares at 10010.
    std::vector<std::uint8_t> push(20 + 32 + std::size_t(RealTimeRecordSize(&code)), 0);
    Put16(push, 0, 0x0A01);
    Put32(push, 16, 1);
    code.toBytes(push.data() + 20);
    Put16(push, 28, 239);
    Put32(push, 52, 10000);
    Put32(push, 56, 10010);
    Put32(push, 60, 10000);
    Put32(push, 64, 10010);
    Put32(push, 68, 24500);
    Deliver(*page, push, &pageView);
    ASSERT_EQ(page->GetFilled(), 720);
    EXPECT_EQ(page->Minutes()[719].price, 10010);
    EXPECT_EQ(page->Volumes()[719], 100 + 500);
    const std::int32_t average = page->AvgPrices()[719];
    EXPECT_GE(average, 10000) << "the day's amount went into the average";
    EXPECT_LE(average, 10010);
}

// The current day answered before its first trade (no volume in its quote or its minutes): the
// merge sums prices, not money, and the first pushes' average is their own price. (The sum of ten
// averages added to the money of 700 traded gave 10153 for a price of 10010.)
TEST_F(TrendDays, TheFirstTradesAfterAnAnswerWithoutVolumeAverageAtTheirPrice)
{
    auto page = Page(Stock(0x1101, "600000"));
    page->OnKeyDown(18, kCmdOpenLaggard + 2, 0);
    SentRequests();
    const CodeInfo code = page->GetStock()->key;
    std::vector<std::uint8_t> today = HistoryDay(page->GetHandle(), code, kDate, 10000, 10, 10000);
    for (std::size_t i = 0; i < 10; ++i)
        Put32(today, 144 + 20 * i, 0);
    Put32(today, 24 + 104, 100);
    Deliver(*page, today, &pageView);
    for (const std::int32_t date : {kDate - 2, kDate - 1})
        Deliver(*page, HistoryDay(page->GetHandle(), code, date, 9000, 240), &pageView);
    ASSERT_EQ(page->GetFilled(), 2 * 240 + 10);
    std::vector<std::uint8_t> push(20 + 32 + std::size_t(RealTimeRecordSize(&code)), 0);
    Put16(push, 0, 0x0A01);
    Put32(push, 16, 1);
    code.toBytes(push.data() + 20);
    Put16(push, 28, 10);  // the day's eleventh minute
    Put32(push, 52, 10000);
    Put32(push, 56, 10010);
    Put32(push, 60, 10000);
    Put32(push, 64, 10010);
    Put32(push, 68, 700);
    Deliver(*page, push, &pageView);
    const int minute = 2 * 240 + 10;
    ASSERT_EQ(page->GetFilled(), minute + 1);
    EXPECT_EQ(page->Minutes()[std::size_t(minute)].price, 10010);
    EXPECT_EQ(page->AvgPrices()[std::size_t(minute)], 10010) << "700 traded at 10010";
}

// A share holds no open interest: the third word of a history day's minute is its average, not a
// holding for the data window's 总持.
TEST_F(TrendDays, AShareHoldsNothingOnEarlierDays)
{
    auto page = Page(Stock(0x1101, "600000"));
    page->OnKeyDown(18, kCmdOpenLaggard + 1, 0);
    SentRequests();
    auto answer = HistoryDay(page->GetHandle(), page->GetStock()->key, kDate - 1, 10000, 240);
    for (std::size_t i = 0; i < 240; ++i) {
        const float average = 10000.0f;
        std::memcpy(answer.data() + 148 + 20 * i, &average, 4);
    }
    page->MergeHistoryDay(answer.data(), int(answer.size()));
    ASSERT_GE(page->Holdings().size(), 240u);
    for (const int minute : {0, 1, 239})
        EXPECT_EQ(page->Holdings()[std::size_t(minute)], 0) << "minute " << minute;
}

// Three days at a moment of the trading day (a Friday): while the session runs the page asks two
// days back, once it is over one more, and the quote server counts its closed days then from the
// trading day itself (~0 is today). Either way the days shown are the two trading days before
// today, oldest first, and today; the time axis names each at its start. (A server that gave the
// day before for ~0 after the close had the page drop the older of them for the third day back.)
TEST_F(TrendDays, TheDaysShownEndOnTheTradingDayBeforeAndAfterTheClose)
{
    struct Case {
        const char* name;
        int hhmmss;                             // market time on the trading day kDate
        std::vector<std::int32_t> asked;        // the days of the history requests
        std::vector<std::int32_t> answered;     // their dates as the server gives them
    };
    const Case cases[] = {
        {"in the session", 100000, {0, ~0, ~1}, {kDate, 20240104, 20240103}},
        {"after the close", 170000, {0, ~0, ~1, ~2}, {kDate, kDate, 20240104, 20240103}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        plat::test::TestClockScope clock(plat::marketMakeTime(plat::fromPacked(kDate, c.hhmmss)));
        auto page = Page(Stock(0x1101, "600000"));
        sender.sent.clear();
        page->OnKeyDown(18, kCmdOpenLaggard + 2, 0);  // "最近3日\tAlt+3"
        std::vector<std::int32_t> asked;
        for (const auto& request : SentRequests())
            for (const auto& part : SubRequests(request))
                if (charttest::U16At(part, 0) == 0x0304 && part.size() == 40)
                    asked.push_back(std::int32_t(charttest::U32At(part, 28)));
        ASSERT_EQ(asked, c.asked);
        const CodeInfo code = page->GetStock()->key;
        for (const std::int32_t date : c.answered)
            Deliver(*page, HistoryDay(page->GetHandle(), code, date, date % 100 * 100, 240), &pageView);
        ASSERT_EQ(page->GetHistoryDayCount(), 2);
        EXPECT_EQ(page->HistoryDay(0)->date, 20240103);
        EXPECT_EQ(page->HistoryDay(1)->date, 20240104);
        EXPECT_EQ(page->GetMinuteCount(), 3 * 240);
        const char* labels[] = {"01/03", "01/04", "01/05"};
        for (int day = 0; day < 3; ++day)
            EXPECT_EQ(page->FormatTime(nullptr, day * 240, {}, 2), labels[day]) << "day " << day;
    }
}

TEST_F(TrendDays, GoingFromFiveDaysToThreeCutsTheOldestDaysWithoutARequest)
{
    auto page = DaysPage(4);
    ASSERT_EQ(page->GetHistoryDayCount(), 4);
    ASSERT_EQ(page->GetMinuteCount(), 5 * 240);
    const int filled = page->GetFilled();
    sender.sent.clear();
    EXPECT_FALSE(page->OnKeyDown(plat::VK_UP, 0, 0));
    EXPECT_FALSE(page->OnKeyDown(plat::VK_UP, 0, 0));
    EXPECT_EQ(page->GetDays(), 2);
    EXPECT_EQ(page->GetHistoryDayCount(), 2);
    EXPECT_EQ(page->HistoryDay(0)->date, 20231222);
    EXPECT_EQ(page->GetMinuteCount(), 3 * 240);
    EXPECT_EQ(page->GetFilled(), filled - 2 * 240);
    EXPECT_EQ(PriceAt(*page, 0), 11002) << "the third day is first now";
    EXPECT_EQ(int(page->Volumes().size()), 3 * 240);
    EXPECT_EQ(int(page->Holdings().size()), 3 * 240);
    EXPECT_EQ(page->GetTrendFigure()->GetDataCount(), 3 * 240);
    EXPECT_TRUE(SentRequests().empty());
}

// The day a figure is given (a multi-day grid pane, a replay): it asks that day alone, shows its
// answer, and today stays a live page.
TEST_F(TrendDays, AFigureGivenOneDayAsksThatDayAloneAndShowsIt)
{
    struct Case {
        std::int32_t day;
        std::uint16_t asked;        // the request type of the round
        const char* captionBefore;  // before the answer
        std::int32_t answered;      // the answer's date (0: no history answer)
    };
    const Case cases[] = {
        {-3, 0x0304, "", 20231219},
        {-1, 0x0304, "", 20231221},
        {20231215, 0x0304, "2023/12/15 周五", 20231215},
        {0, 0x0E06, nullptr, 0},
    };
    for (const Case& c : cases) {
        // A page showing five days gives them up for the one day.
        auto page = DaysPage(4);
        ASSERT_TRUE(page->IsMultiDay());
        page->SetHistoryDay(c.day);
        EXPECT_FALSE(page->IsMultiDay()) << c.day;
        EXPECT_EQ(page->GetHistoryDayCount(), 0) << c.day;
        EXPECT_EQ(page->HasStyle(kTrendStyleDated) != 0, c.day != 0) << c.day;
        if (c.captionBefore) {
            EXPECT_EQ(page->GetCaption(), c.captionBefore) << c.day;
        }
        page->AskData();
        const auto sent = SentRequests();
        ASSERT_EQ(sent.size(), 1u) << c.day;
        std::vector<std::vector<std::uint8_t>> days;
        bool asked = false;
        for (const auto& part : SubRequests(sent[0])) {
            asked = asked || charttest::U16At(part, 0) == c.asked;
            if (charttest::U16At(part, 0) == 0x0304)
                days.push_back(part);
        }
        EXPECT_TRUE(asked) << c.day;
        if (c.day == 0) {
            EXPECT_TRUE(days.empty()) << "today comes live";
            continue;
        }
        ASSERT_EQ(days.size(), 1u) << c.day;
        EXPECT_EQ(days[0].size(), 36u) << c.day;
        EXPECT_EQ(std::int32_t(charttest::U32At(days[0], 28)), c.day) << c.day;

        const auto answer = HistoryDay(page->GetHandle(), page->GetStock()->key, c.answered, 12000, 240);
        Deliver(*page, answer, &pageView);
        EXPECT_EQ(page->GetShownDate(), c.answered) << c.day;
        EXPECT_EQ(page->GetCaption(), CCutStockTrend::FormatDayCaption(c.answered)) << c.day;
        EXPECT_EQ(page->GetFilled(), 240) << c.day;
        EXPECT_EQ(PriceAt(*page, 0), 12000) << c.day;
        EXPECT_EQ(PriceAt(*page, 239), 12000) << c.day;
    }
}

TEST_F(TrendDays, TheSettingAcceptsOneToTenDays)
{
    struct Case {
        const char* stored;
        bool multi;
        int days;
    };
    const Case cases[] = {{"10", true, 10}, {"1", true, 1}, {"11", false, 0}, {"0", false, 0}, {"-3", false, 0}};
    for (const Case& c : cases) {
        auto page = Page(Stock(0x1101, "600000"));
        WriteDays(GetUserSettingIniPath(), c.stored);
        page->ReadMultiDaySetting();
        EXPECT_EQ(page->IsMultiDay(), c.multi) << c.stored;
        EXPECT_EQ(page->GetDays(), c.days) << c.stored;
    }
    // Nothing in either file: a single day.
    std::ofstream(GetUserSettingIniPath()) << "";
    auto page = Page(Stock(0x1101, "600000"));
    page->ReadMultiDaySetting();
    EXPECT_FALSE(page->IsMultiDay());
    // The main profile stands in for the user file (which the single day wrote "0" into).
    std::ofstream(GetUserSettingIniPath()) << "";
    WriteDays(GetUserDataPath(kFolderSetting) + "Brannock.ini", "3");
    page->ReadMultiDaySetting();
    EXPECT_EQ(page->GetDays(), 3);
}

TEST_F(TrendDays, AStoredMinusOneTakesTheMainProfilesValue)
{
    WriteDays(GetUserSettingIniPath(), "-1");
    WriteDays(GetUserDataPath(kFolderSetting) + "Brannock.ini", "3");
    auto page = Page(Stock(0x1101, "600000"));
    EXPECT_TRUE(page->IsMultiDaySettingStale());
    EXPECT_EQ(ReadDaysSetting(), 3);
    auto three = DaysPage(3);
    EXPECT_FALSE(three->IsMultiDaySettingStale()) << "three days held, three stored";
}

TEST_F(TrendDays, WeekendMarketsTradeOnTheNextDay)
{
    using instrtest::WireMarket;
    ASSERT_NE(instrtest::Load(WireMarket("夜盘", 0x5900, 20240105, 1, {{"外盘", 0x5901, 1, 0, 1000}},
                                         {{"美原油", 0x5901, "CL00", 7000, 0}})),
              nullptr);
    auto page = Page(Stock(0x1101, "600000"));
    struct Case {
        std::int32_t bourse;
        std::int32_t trading;
    };
    const Case cases[] = {{20240105, 20240108}, {20240104, 20240105}, {20231231, 20240101}};
    CKtBourseInfo* bourse = FindBourseOfMarket(0x5901);
    ASSERT_NE(bourse, nullptr);
    for (const Case& c : cases) {
        bourse->record().date = c.bourse;
        EXPECT_EQ(page->GetTradingDate(Stock(0x5901, "CL00")), c.trading) << c.bourse;
    }
    EXPECT_EQ(page->GetTradingDate(), kDate) << "a stock market trades on its bourse date";
}

TEST_F(TrendDays, TheTradingDayIsOverJustAfterItsLastMinuteInMarketTime)
{
    const MarketDateTime now = MarketTimeToParts(MarketTimeNow());
    const int today = now.year * 10000 + now.month * 100 + now.day;
    CKtBourseInfo* futures = FindBourseOfMarket(0x4102);
    ASSERT_NE(futures, nullptr);
    futures->record().date = plat::addDays(today, -1);
    auto yesterday = Page(Stock(0x4102, "IF02"));
    EXPECT_TRUE(yesterday->IsAfterTradingDay());
    futures->record().date = today;
    auto current = Page(Stock(0x4102, "IF02"));
    ASSERT_GT(current->GetDayEnd(), MarketTimeNow());
    EXPECT_LE(current->GetDayEnd() - MarketTimeNow(), 86400) << "today's end in market time, not the machine's";
    EXPECT_FALSE(current->IsAfterTradingDay());
}

TEST_F(TrendDays, AHeadBlockSetsTheDayOfADatedPage)
{
    auto page = Page(Stock(0x1101, "600000"), 0x804000);
    std::vector<std::uint8_t> block(124, 0);
    Put32(block, 0, 20231228);
    Put32(block, 4, 9900);
    Put32(block, 8, 10100);
    Put16(block, 120, 240);
    page->SetDayHead(block.data());
    EXPECT_EQ(page->Head().date, 20231228) << "kept although preparing the day resets compact pages";
    EXPECT_EQ(page->Head().prevClose, 9900);
    EXPECT_EQ(page->GetCaption(), CCutStockTrend::FormatDayCaption(20231228));
    page->SetDayHead(nullptr);
    EXPECT_EQ(page->Head().date, kDate);
}

TEST_F(TrendDays, TheVisibleRangeStartsWithTheWholeDay)
{
    auto page = Page(Stock(0x1101, "600000"));
    EXPECT_EQ(page->GetRangeStep(), 0);
    EXPECT_EQ(page->GetTrendFigure()->GetVisibleCount(), 240);
    page->ResetVisibleRange(1, &pageView);
    EXPECT_EQ(page->GetRangeStep(), 1);
    EXPECT_EQ(page->GetTrendFigure()->GetVisibleCount(), 210) << "one 30-minute page less";
    page->ResetVisibleRange(100, &pageView);
    EXPECT_EQ(page->GetRangeStep(), 1) << "no step beyond the day";
}

// Three days on the page: every figure lays out all of them, the line runs on through the
// earlier days, and the time axis names each day at its own start. Cutting to two days lays out
// two again.
TEST_F(TrendDays, EveryDayHeldIsDrawnWithItsOwnDate)
{
    auto page = DaysPage(2);
    ASSERT_EQ(page->GetMinuteCount(), 3 * 240);
    EXPECT_EQ(page->GetTrendFigure()->GetVisibleCount(), 3 * 240);
    EXPECT_EQ(page->GetVolumeFigure()->GetVisibleCount(), 3 * 240);
    const plat::Rect area{0, 0, 400, 300};
    page->SetPageRect(&area, &pageView, 0);
    QImage image = paintertest::BlackImage(400, 300);
    plat::Dc dc{image};
    page->Draw(&dc, nullptr);
    CDrawTStockTrend* trend = page->GetTrendFigure();
    // The second day's minutes (the middle third of the plot) are drawn: its column is filled
    // under the line, unlike one of the current day's (the last third), which has none yet.
    const plat::Rect plot = trend->GetLinear()->GetDrawRect();
    const auto painted = [&](int x) {
        int n = 0;
        for (int y = plot.top + 1; y < plot.bottom; ++y)
            n += plat::fromPixel(image.pixel(x, y)) != plat::fromPixel(image.pixel(0, image.height() - 1));
        return n;
    };
    EXPECT_GT(painted(plot.left + plot.width() / 2), painted(plot.left + plot.width() * 5 / 6) + plot.height() / 2)
        << "the line stops after the first day";
    std::vector<std::string> dates;
    for (CDrawTechKLine* figure : {static_cast<CDrawTechKLine*>(trend), static_cast<CDrawTechKLine*>(page->GetVolumeFigure())})
        for (const CGraphics::AxisLabel& label : figure->GetLinear()->GetAxisLabels())
            if (label.side == 3)
                dates.push_back(label.text);
    ASSERT_GE(dates.size(), 3u);
    EXPECT_EQ(dates[0], "12/20");
    EXPECT_EQ(dates[1], "12/21");
    EXPECT_NE(dates[2], "12/21") << "the current day has its own date";

    EXPECT_FALSE(page->OnKeyDown(plat::VK_UP, 0, 0));
    ASSERT_EQ(page->GetMinuteCount(), 2 * 240);
    EXPECT_EQ(page->GetTrendFigure()->GetVisibleCount(), 2 * 240);
}

// The data window of a minute on an earlier day: its change and percentage are against that
// day's own previous close, not the instrument's of today.
TEST_F(TrendDays, AnEarlierDaysChangeIsAgainstItsOwnPreviousClose)
{
    // The data window is filled for a page whose frame can be asked: a frame, and the view's
    // window none of another frame's.
    CKtBaseMainFrame frame;
    pageView.window = nullptr;
    FrameRequestChannel channel([] { return static_cast<CKtChildFrame*>(nullptr); });
    struct Channel {
        RequestChannel* before = GetRequestChannel();
        explicit Channel(RequestChannel* own) { SetRequestChannel(own); }
        ~Channel() { SetRequestChannel(before); }
    } installed{&channel};
    auto page = Page(Stock(0x1101, "600000"));
    page->OnKeyDown(18, kCmdOpenLaggard + 2u, 0);
    SentRequests();
    const CodeInfo code = page->GetStock()->key;
    struct Day {
        std::int32_t date, price, previous;
    };
    const Day days[] = {{20231220, 11000, 10500}, {20231221, 10450, 11000}};
    for (const Day& d : days) {
        auto answer = HistoryDay(page->GetHandle(), code, d.date, d.price, 240);
        Put32(answer, 20, std::uint32_t(d.previous));
        page->MergeHistoryDay(answer.data(), int(answer.size()));
    }
    ASSERT_EQ(page->GetMinuteCount(), 3 * 240);
    ASSERT_EQ(page->GetStock()->preClose, 10000) << "today's previous close, unlike either day's";
    const struct {
        int minute;
        const char* change;
        const char* percent;
    } cases[] = {{5, "+0.50", "+4.76%"}, {239, "+0.50", "+4.76%"}, {240, "-0.55", "-5.00%"}, {479, "-0.55", "-5.00%"}};
    for (const auto& c : cases) {
        page->CCutStockTrend::MoveCrossCursor(c.minute, 40, &pageView);
        const auto& rows = page->GetDataWindowRows().rows;
        ASSERT_GE(rows.size(), 6u) << c.minute;
        EXPECT_EQ(rows[4], c.change) << "minute " << c.minute;
        EXPECT_EQ(rows[5], c.percent) << "minute " << c.minute;
    }
}

// The price scale of several days spans every day shown: earlier days far from today's previous
// close stay inside the pane while today's first trades arrive at one price (a push whose high
// equals its low measured the new minute alone, and the earlier days ran off the pane).
TEST_F(TrendDays, ThePriceScaleSpansEveryDayShown)
{
    auto page = Page(Stock(0x1101, "600000"));
    page->OnKeyDown(18, kCmdOpenLaggard + 2, 0);  // three days: two earlier ones
    SentRequests();
    const CodeInfo code = page->GetStock()->key;
    ASSERT_EQ(page->GetStock()->preClose, 10000);
    // Today's two first minutes at 10010, its quote's high and low that price.
    std::vector<std::uint8_t> today = HistoryDay(page->GetHandle(), code, kDate, 10010, 2, 10010);
    for (const std::size_t at : {4u, 8u, 12u})
        Put32(today, 24 + at, 10010);
    Put32(today, 24 + 16, 200);
    Put32(today, 24 + 104, 100);
    Deliver(*page, today, &pageView);
    Deliver(*page, HistoryDay(page->GetHandle(), code, kDate - 2, 11000, 240), &pageView);
    Deliver(*page, HistoryDay(page->GetHandle(), code, kDate - 1, 9000, 240), &pageView);
    ASSERT_EQ(page->GetFilled(), 2 * 240 + 2);
    const CDrawTStockTrend* trend = page->GetTrendFigure();
    ASSERT_NE(trend, nullptr);
    const auto expectSpansTheDays = [&](const char* when) {
        EXPECT_GE(trend->GetMaxDeviation(), 1000) << when;
        EXPECT_GE(trend->GetTop(), 11000) << when << ": the day at 110.00 inside the pane";
        EXPECT_LE(trend->GetBottom(), 9000) << when << ": the day at 90.00 inside the pane";
    };
    expectSpansTheDays("after the answers");
    // A trade in today's third minute at the same price: the quote's high is its low.
    std::vector<std::uint8_t> push(20 + 32 + std::size_t(RealTimeRecordSize(&code)), 0);
    Put16(push, 0, 0x0A01);
    Put32(push, 16, 1);
    code.toBytes(push.data() + 20);
    Put16(push, 28, 2);
    for (const std::size_t at : {52u, 56u, 60u, 64u})
        Put32(push, at, 10010);
    Put32(push, 68, 300);
    Deliver(*page, push, &pageView);
    ASSERT_EQ(page->GetFilled(), 2 * 240 + 3);
    expectSpansTheDays("after a push at the day's one price");
}

TEST_F(TrendDays, TheSmallHelpersAroundTheDayList)
{
    EnsureButtonPictures();  // the program's own button pictures, as written at start-up
    auto page = DaysPage(2);
    ASSERT_TRUE(page->IsMultiDay());
    page->ClearMultiDay();
    EXPECT_FALSE(page->IsMultiDay());
    EXPECT_EQ(page->GetDays(), 0);
    EXPECT_EQ(page->GetHistoryDayCount(), 0);

    const int labels = page->UpperButtons().GetLabelCount();
    page->AddLeftViewButton();
    EXPECT_EQ(page->UpperButtons().GetLabelCount(), labels + 1);

    EXPECT_FALSE(page->IsMarketDayOver());
    FindBourseOfMarket(0x1101)->record().types[1].minuteBase = 240;
    EXPECT_TRUE(page->IsMarketDayOver()) << "every trading minute has passed";

    auto linked = Page(Stock(0x1101, "600004"));
    page->SetLinkedPages({linked.get()});
    pageView.invalidations.clear();
    page->RedrawLinkedPages(0);
    EXPECT_TRUE(pageView.invalidations.empty());
    page->RedrawLinkedPages(1);
    ASSERT_EQ(pageView.invalidations.size(), 2u);
    EXPECT_EQ(pageView.invalidations[0].object, linked->GetTrendFigure());
    EXPECT_EQ(pageView.invalidations[1].object, linked->GetVolumeFigure());
}

} // namespace stocktrendmultidaytest_local

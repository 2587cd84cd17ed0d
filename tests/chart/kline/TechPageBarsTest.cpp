// The technical-analysis page's bars after they arrive: pushed trades merged by the period's
// rules, the period's bars rebuilt from the raw ones, the compression and the bar marks.
#include "chart/kline/CutTechAnalysis.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "chart/KLineData.h"
#include "chart/KLineDates.h"
#include "chart/figures/DrawTechKLine.h"
#include "chart/kline/TechPageTestSupport.h"
#include "common/settings/PublicData.h"
#include "common/FolderBuilder.h"
#include "common/instruments/BourseRegistry.h"
#include "common/instruments/ExRightData.h"
#include "common/instruments/RealTimeRecord.h"
#include "data/store/DataManagerBase.h"
#include "data/store/StoreSources.h"
#include "common/TradeRecords.h"
#include "info/InfoIndexSubList.h"
#include "chart/objects/InfoPushDecoder.h"
#include "platform/base/Time.h"
#include "frame/session/StartupAnswers.h"
#include "tools/common/StandInClock.h"
#include "tools/quoteserver/FinanceAnswers.h"
#include "tools/quoteserver/KLineAnswers.h"

namespace techpagebarstest_local {

using namespace techpagetest;

class TechBars : public TechPageFixture {
protected:
    void TearDown() override
    {
        SetInfoPushDecoder(nullptr);
        ClearTradeRecordLists();
        TechPageFixture::TearDown();
    }
    // Weekday bars up to and including the last date, close 1000 + i.
    static std::vector<WireBar> DaysUpTo(int last, int n)
    {
        std::vector<WireBar> bars;
        int d = last;
        for (int i = 0; i < n; ++i) {
            bars.insert(bars.begin(), Bar(std::uint32_t(d), 1000 + n - 1 - i));
            d = plat::addDays(d, plat::dayOfWeekPacked(d) == 1 ? -3 : -1);
        }
        return bars;
    }
    // The Shanghai market again with another trading date.
    void SetTradingDate(std::int32_t date)
    {
        using instrtest::WireMarket;
        ASSERT_NE(instrtest::Load(WireMarket("上海", 0x1100, date, 1,
                                             {{"指数", 0x1100, 1, 0, 1000}, {"A股", 0x1101, 2, 1, 1000}},
                                             {{"上证指数", 0x1100, "1A0001", 3000000, 0},
                                              {"浦发银行", 0x1101, "600000", 10000, 0},
                                              {"白云机场", 0x1101, "600004", 8000, 2400}})),
                  nullptr);
    }
    std::unique_ptr<CCutTechAnalysis> PageWith(int period, const std::vector<WireBar>& bars, int replyPeriod = -1)
    {
        auto page = MakePage(Stock(0x1101, "600000"), 3, period);
        Deliver(*page, KLineReply(page->GetHandle(), code, replyPeriod < 0 ? period : replyPeriod, bars), &view);
        return page;
    }
    // A day page switched to `period` and answered its bars, as a user's switch gets them.
    std::unique_ptr<CCutTechAnalysis> PageSetTo(int period, const std::vector<WireBar>& bars)
    {
        auto page = MakePage(Stock(0x1101, "600000"), 3, 6);
        page->SetPeriod(period, nullptr, &view, 0);
        Deliver(*page, KLineReply(page->GetHandle(), code, period, bars), &view);
        return page;
    }
    void Push(CCutTechAnalysis& page, const Trade& t) { Deliver(page, QuotePush(code, t), &view); }
    // The held quote (the trend file prepared): last price, the day's shares and the minute
    // index it was traded in.
    void HoldQuote(std::int32_t last, std::uint32_t shares, std::uint16_t minute)
    {
        std::vector<std::uint8_t> body(kStockRecordBytes, 0);
        Put32(body, kBodyOpen, 1000);
        Put32(body, kBodyHigh, 1030);
        Put32(body, kBodyLow, 990);
        Put32(body, kBodyLast, std::uint32_t(last));
        Put32(body, kBodyTotalVolume, shares);
        const float amount = float(shares) * 10.0f;
        std::memcpy(body.data() + kBodyOpenInterest, &amount, 4);
        Put16(body, kStockLotAt, 100);
        ASSERT_TRUE(WriteStockRecordPart(code, body.data(), kOtherDataSize, int(body.size())));
        std::vector<std::uint8_t> other(kOtherDataSize, 0);
        Put16(other, 0, minute);
        ASSERT_TRUE(WriteStockRecordPart(code, other.data(), 0, int(other.size())));
    }
    // The day bars as the local store keeps them after the close.
    void StoreDays(std::vector<StockDay>& days)
    {
        PeriodRecord record;
        record.unitCode = 0x10;
        record.code = code;
        std::uint8_t periodBody[PeriodRecord::kSize];
        record.ToBytes(periodBody);
        ASSERT_TRUE(CDataManagerBase::SaveAfterCloseData(periodBody, days.data(), int(days.size())));
    }
    static const StockDay& Last(CCutTechAnalysis& page) { return page.GetMainData()->RawBars().back(); }

    const CodeInfo code{0x1101, "600000"};
};

TEST_F(TechBars, TheFirstTradeOnlyPrimesAndADayBarTakesTheQuotesRangeAndTheDaysVolume)
{
    auto page = PageWith(6, DaysUpTo(kDate, 20));
    ASSERT_EQ(page->GetMainData()->GetRawCount(), 20);
    const StockDay before = Last(*page);
    Push(*page, {1000, 1050, 950, 1040, 50000, 5.0e6f, 0});
    EXPECT_EQ(Last(*page).close, before.close) << "the first trade primes the accumulators";
    EXPECT_EQ(Last(*page).volume, before.volume);
    Push(*page, {1001, 1060, 940, 1055, 80000, 8.0e6f, 0});
    EXPECT_EQ(page->GetMainData()->GetRawCount(), 20);
    EXPECT_EQ(Last(*page).close, 1055);
    EXPECT_EQ(Last(*page).high, 1060);
    EXPECT_EQ(Last(*page).low, 940);
    EXPECT_EQ(Last(*page).volume, 800u) << "the day's total over the lot of 100";

    // A trade of a later trading day opens that day's bar with the quote's open, high and low.
    auto later = PageWith(6, DaysUpTo(20240104, 5));
    Push(*later, {1000, 1050, 950, 1040, 50000, 5.0e6f, 0});
    Push(*later, {1002, 1070, 930, 1065, 90000, 9.0e6f, 0});
    ASSERT_EQ(later->GetMainData()->GetRawCount(), 6);
    EXPECT_EQ(Last(*later).date, std::uint32_t(kDate));
    EXPECT_EQ(Last(*later).open, 1002);
    EXPECT_EQ(Last(*later).high, 1070);
    EXPECT_EQ(Last(*later).low, 930);
    EXPECT_EQ(Last(*later).volume, 900u);
}

// A pushed day total goes into today's bar in the units the bars count: a futures quote's own
// hand field, whole contracts when it gives none, a Hong Kong share's shares (a futures bar fell
// to a hundredth of the day at the first push).
TEST_F(TechBars, APushedDayTotalCountsTheMarketsHand)
{
    struct Case {
        CodeInfo key;
        std::uint16_t stockLot;   // the share body's lot field
        std::int16_t futuresHand; // the futures body's hand field
        std::uint32_t expected;
    };
    const Case cases[] = {
        {{0x1101, "600000"}, 100, 0, 900}, {{0x1101, "600000"}, 0, 0, 900},
        {{0x4107, "IF07"}, 0, 1, 90000},   {{0x4107, "IF07"}, 0, 0, 90000},
        {{0x4107, "IF07"}, 0, 10, 9000},   {{0x2101, "00005"}, 0, 0, 90000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key.code, 6) + " hand " + std::to_string(c.futuresHand));
        auto page = MakePage(Stock(c.key.market, c.key.code), 3, 6);
        ASSERT_NE(page, nullptr);
        Deliver(*page, KLineReply(page->GetHandle(), c.key, 6, DaysUpTo(kDate, 5)), &view);
        for (const std::uint32_t volume : {50000u, 90000u}) {
            std::vector<std::uint8_t> push = QuotePush(c.key, {1000, 1050, 950, 1040, volume, 5.0e6f, 0, c.stockLot});
            Put16(push, 52 + 68, std::uint16_t(c.futuresHand));
            Deliver(*page, push, &view);
        }
        EXPECT_EQ(Last(*page).volume, c.expected);
        // A futures body holds the push's amount bits where its holding stands (over 10^9): the
        // bar's tenths are held at the field's end, never wrapped below 0.
        EXPECT_GE(Last(*page).further, 0);
    }
}

// After a restart the local store answers first with today's bar as it was saved; the quote the
// store keeps for the instrument is newer and the first paint shows it.
TEST_F(TechBars, ALocalAnswersBarOfTodayTakesTheStoredQuoteBeforeTheServerAnswers)
{
    ASSERT_TRUE(PrepareTrendFile(FindBourse(0x1100), false));
    const auto storeQuote = [&](std::int32_t last, std::int32_t volume) {
        std::vector<std::uint8_t> body(kStockRecordBytes, 0);
        Put32(body, kBodyOpen, 1000);
        Put32(body, kBodyHigh, last + 10);
        Put32(body, kBodyLow, 990);
        Put32(body, kBodyLast, last);
        Put32(body, kBodyTotalVolume, std::uint32_t(volume));
        const float amount = float(volume) * 10.0f;
        std::memcpy(body.data() + kBodyOpenInterest, &amount, 4);
        Put16(body, kStockLotAt, 100);
        ASSERT_TRUE(WriteStockRecordPart(code, body.data(), kOtherDataSize, int(body.size())));
    };
    std::vector<WireBar> saved = DaysUpTo(kDate, 20);
    saved.back() = {std::uint32_t(kDate), 1000, 1020, 990, 1015, 6130000, 61300};

    storeQuote(1042, 7050000);
    tech->local = true;
    auto page = PageWith(6, saved);
    ASSERT_EQ(page->GetMainData()->GetRawCount(), 20);
    EXPECT_EQ(Last(*page).date, std::uint32_t(kDate));
    EXPECT_EQ(Last(*page).close, 1042);
    EXPECT_EQ(Last(*page).high, 1052);
    EXPECT_EQ(Last(*page).low, 990);
    EXPECT_EQ(Last(*page).open, 1000) << "the day's open stays";
    EXPECT_EQ(Last(*page).volume, 70500u) << "the day's total over the lot of 100";
    EXPECT_EQ(Last(*page).amount, 70500000);
    const std::vector<StockDay>& shown = page->GetMainData()->Bars();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().close, 1042) << "the figures' bars are built from the updated one";
    EXPECT_EQ(shown.back().volume, 70500u);
    EXPECT_EQ(page->GetMainData()->m_nLastTotalVolume, 0) << "the pushes are not primed by it";

    // The pushes go on from there: the first primes, the next sets the day's totals, once.
    Push(*page, {1000, 1060, 990, 1044, 7100000, 7.1e7f, 0});
    EXPECT_EQ(Last(*page).volume, 70500u);
    Push(*page, {1000, 1060, 990, 1046, 7200000, 7.2e7f, 0});
    EXPECT_EQ(Last(*page).close, 1046);
    EXPECT_EQ(Last(*page).volume, 72000u);

    // The server's answer still replaces the local bars.
    tech->local = false;
    std::vector<WireBar> server = saved;
    server.back() = {std::uint32_t(kDate), 1000, 1070, 990, 1050, 7300000, 73000};
    Deliver(*page, KLineReply(page->GetHandle(), code, 6, server), &view);
    EXPECT_EQ(Last(*page).close, 1050);
    EXPECT_EQ(Last(*page).volume, 73000u);

    struct Case {
        const char* what;
        std::int32_t quoteVolume;
        std::uint32_t lastDate;
        int period;
    };
    const Case kept[] = {
        {"a stored quote counting less than the saved bar is older", 6000000, std::uint32_t(kDate), 6},
        {"a saved bar of an earlier day is not today's", 7050000, 20240104, 6},
        {"a week's bar holds more than the day's quote", 7050000, std::uint32_t(kDate), 7},
    };
    for (const Case& c : kept) {
        SCOPED_TRACE(c.what);
        storeQuote(1042, c.quoteVolume);
        // Day bars, or one bar a week on the week's page.
        std::vector<WireBar> bars = c.period == 7 ? std::vector<WireBar>{Bar(20231222, 1000), Bar(20231229, 1001)}
                                                  : DaysUpTo(kDate, 20);
        if (c.period != 7)
            bars.pop_back();
        bars.push_back({c.lastDate, 1000, 1020, 990, 1015, 6130000, 61300});
        if (c.period != 7 && c.lastDate != std::uint32_t(kDate))
            bars.erase(bars.end() - 2);
        tech->local = true;
        auto other = PageWith(c.period, bars);
        ASSERT_GT(other->GetMainData()->GetRawCount(), 0);
        EXPECT_EQ(Last(*other).close, 1015);
        EXPECT_EQ(Last(*other).volume, 61300u);
    }
}

TEST_F(TechBars, EveryAnswerLeavesTheTitlesOnTheNewestBarWithoutTheCross)
{
    // A local answer, then the server's with more bars, then one with the same bars, on the
    // day's and the week's page: each figure's title names the newest bar (a title left without
    // a bar takes the pointer's at the next paint and keeps it).
    const struct {
        bool local;
        int bars;
    } answers[] = {{true, 20}, {false, 30}, {false, 30}};
    for (const int period : {6, 7}) {
        SCOPED_TRACE(period);
        tech->local = answers[0].local;
        auto page = PageWith(period, DaysUpTo(kDate, answers[0].bars));
        ASSERT_FALSE(page->Figures().empty());
        for (const auto& answer : answers) {
            SCOPED_TRACE(answer.bars);
            tech->local = answer.local;
            Deliver(*page, KLineReply(page->GetHandle(), code, period, DaysUpTo(kDate, answer.bars)), &view);
            const int count = page->GetMainData()->GetCount();
            ASSERT_GT(count, 0);
            EXPECT_EQ(page->GetCursorIndex(), -1) << "no cross cursor";
            for (CDrawTechKLine* figure : page->Figures())
                EXPECT_EQ(figure->GetCursorIndex(), count - 1);
        }
    }
}

TEST_F(TechBars, AWeekOrMonthBarOfTodayTakesTheStoredDaysBeforeTodayAndTheHeldQuote)
{
    ASSERT_TRUE(PrepareTrendFile(FindBourse(0x1100), false));
    std::vector<std::uint8_t> body(kStockRecordBytes, 0);
    Put32(body, kBodyOpen, 1000);
    Put32(body, kBodyHigh, 1052);
    Put32(body, kBodyLow, 990);
    Put32(body, kBodyLast, 1042);
    Put32(body, kBodyTotalVolume, 7050000u);
    const float heldAmount = 7.05e7f;
    std::memcpy(body.data() + kBodyOpenInterest, &heldAmount, 4);
    Put16(body, kStockLotAt, 100);
    ASSERT_TRUE(WriteStockRecordPart(code, body.data(), kOtherDataSize, int(body.size())));
    // The stored days: Monday to Thursday of the week of kDate (a Friday), then today as saved
    // earlier in the day.
    const auto saveDays = [&](bool withToday) {
        std::vector<StockDay> days;
        for (std::uint32_t d : {20231229u, 20240102u, 20240103u, 20240104u}) {
            StockDay day;
            day.date = d;
            day.open = d == 20240102u ? 1001 : 1010;
            day.high = 1030;
            day.low = 980;
            day.close = 1010;
            day.volume = 40000;
            day.amount = 4000000;
            days.push_back(day);
        }
        if (withToday) {
            StockDay today;
            today.date = std::uint32_t(kDate);
            today.open = 1000;
            today.high = 1020;
            today.low = 990;
            today.close = 1015;
            today.volume = 61300;
            today.amount = 6130000;
            days.push_back(today);
        }
        StoreDays(days);
    };
    struct Case {
        const char* what;
        int period;
        std::uint32_t newestDate;
        std::uint32_t newestVolume;
        bool storedToday;
        std::uint32_t volume;
        std::int32_t close, open, amount;
    };
    const Case cases[] = {
        {"a week's bar of today: the days before today and today's held figures", 7, std::uint32_t(kDate), 181300,
         true, 120000 + 70500, 1042, 1001, 12000000 + 70500000},
        {"a month's bar of today likewise", 8, std::uint32_t(kDate), 181300, true, 120000 + 70500, 1042, 1001,
         12000000 + 70500000},
        {"a week's bar that ends before today takes today whole", 7, 20240104, 120000, true, 120000 + 70500, 1042,
         1001, 18130000 + 70500000},
        {"without a stored bar of today its days before may be missing: kept", 7, std::uint32_t(kDate), 181300,
         false, 181300, 1015, 1001, 18130000},
        {"held figures counting less than the answer's bar are older: kept", 7, std::uint32_t(kDate), 250000, true,
         250000, 1015, 1001, 18130000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        saveDays(c.storedToday);
        std::vector<WireBar> bars = {{20231229, 990, 1000, 970, 995, 9000000, 90000},
                                     {c.newestDate, 1001, 1030, 980, 1015, 18130000, c.newestVolume}};
        tech->local = true;
        auto page = PageWith(c.period, bars);
        ASSERT_EQ(page->GetMainData()->GetRawCount(), 2);
        EXPECT_EQ(Last(*page).volume, c.volume);
        EXPECT_EQ(Last(*page).close, c.close);
        EXPECT_EQ(Last(*page).open, c.open);
        EXPECT_EQ(Last(*page).amount, c.amount);
        if (c.volume != c.newestVolume) {
            EXPECT_EQ(Last(*page).date, std::uint32_t(kDate));
            EXPECT_EQ(Last(*page).high, 1052);
            EXPECT_EQ(Last(*page).low, 980);
            EXPECT_EQ(page->GetMainData()->m_nLastTotalVolume, 0) << "the pushes are not primed by it";
        }
    }
    // A week's page holding day bars: its newest is today's day bar, which takes the held quote.
    saveDays(false);
    tech->local = true;
    auto days = PageWith(7, DaysUpTo(kDate, 10));
    EXPECT_EQ(days->GetMainData()->GetRawCount(), 10);
    EXPECT_EQ(Last(*days).volume, 70500u);
    EXPECT_EQ(Last(*days).close, 1042);
    EXPECT_EQ(days->GetMainData()->GetCount(), 2) << "its figures still join the days into weeks";
    // A server's answer of a day older than the held quote takes it as well.
    saveDays(true);
    tech->local = false;
    auto day = PageWith(6, {{20240104, 1000, 1020, 990, 1010, 4000000, 40000},
                            {std::uint32_t(kDate), 1000, 1020, 990, 1015, 6130000, 61300}});
    EXPECT_EQ(Last(*day).volume, 70500u);
    EXPECT_EQ(Last(*day).close, 1042);
}

// A minute page's answer (the local store's saved bars lack the open minute and those after it)
// is made current at the first paint: the minutes of today it lacks come from the intraday cache,
// the bar of the held quote's minute takes its last price and the rest of the day's volume.
TEST_F(TechBars, AMinuteAnswerTakesTheCachedMinutesItLacksAndTheHeldQuotesMinute)
{
    ASSERT_TRUE(PrepareTrendFile(FindBourse(0x1100), false));
    // The intraday cache's minutes: minute i at 1000 + i, 100 lots each (none: one empty record).
    const auto cacheMinutes = [&](int n) {
        std::vector<std::uint8_t> minutes(std::size_t(kStoredMinuteRecordSize) * std::size_t(std::max(n, 1)), 0);
        for (int i = 0; i < n; ++i) {
            Put32(minutes, std::size_t(kStoredMinuteRecordSize) * std::size_t(i), std::uint32_t(1000 + i));
            Put32(minutes, std::size_t(kStoredMinuteRecordSize) * std::size_t(i) + 4, std::uint32_t(10000 * (i + 1)));
        }
        ASSERT_TRUE(WriteMinuteData(code, nullptr, nullptr, nullptr, 0, minutes.data(), std::max(n, 1)));
    };
    const auto at = [](int clock) { return PackDayMinuteDate(kDate, clock); };
    // `n` bars of `step` minutes from 09:30 on `day`, 100 lots a minute.
    const auto answer = [&](int n, int step, int day = kDate) {
        std::vector<WireBar> bars;
        for (int i = 0; i < n; ++i) {
            const std::int32_t close = 1000 + (i + 1) * step - 1;
            bars.push_back({PackDayMinuteDate(day, 9 * 60 + 30 + (i + 1) * step), close, close + 1, close - 1, close,
                            1000 * step, std::uint32_t(100 * step)});
        }
        return bars;
    };
    struct Case {
        const char* what;
        int period;
        std::vector<WireBar> bars;
        int cached;
        std::int32_t last;
        std::uint32_t shares;
        std::uint16_t minute;
        // Expected: bars, the newest's date, open, high, low, close and volume, the day's volume.
        int count;
        std::uint32_t date;
        std::int32_t open, high, low, close;
        std::uint32_t volume, dayVolume;
    };
    const Case cases[] = {
        {"the minutes after the answer's from the cache, the held quote's minute opened by it", 1, answer(5, 1), 8,
         1020, 83000, 8, 5 + 3 + 1, at(9 * 60 + 39), 1020, 1020, 1020, 1020, 830 - 500 - 300, 830},
        {"the answer's bar of the held minute takes the last price and the rest of the day", 1, answer(9, 1), 8,
         1020, 95000, 8, 9, at(9 * 60 + 39), 1008, 1020, 1007, 1020, 950 - 800, 950},
        {"without cached minutes the held minute's bar takes all the volume since the answer", 1, answer(5, 1), 0,
         1020, 83000, 8, 5 + 1, at(9 * 60 + 39), 1020, 1020, 1020, 1020, 830 - 500, 830},
        {"five-minute bars: the cached minutes make the missing bar, the held minute's opens", 2, answer(1, 5), 12,
         1008, 123000, 12, 3, at(9 * 60 + 45), 1010, 1011, 1008, 1008, 1230 - 500 - 500, 1230},
        {"after the midday break the held minute's bar ends at 13:01", 1, answer(120, 1), 0, 1000, 1206000, 120,
         121, at(13 * 60 + 1), 1000, 1000, 1000, 1000, 60, 12060},
        {"an answer of an earlier day takes today from the cached minutes", 1, answer(3, 1, 20240104), 2, 1003,
         25000, 2, 3 + 2 + 1, at(9 * 60 + 33), 1003, 1003, 1003, 1003, 50, 250},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HoldQuote(c.last, c.shares, c.minute);
        cacheMinutes(c.cached);
        tech->local = true;
        auto page = PageWith(c.period, c.bars);
        const std::vector<StockDay>& raw = page->GetMainData()->RawBars();
        ASSERT_EQ(int(raw.size()), c.count);
        EXPECT_EQ(Last(*page).date, c.date);
        EXPECT_EQ(Last(*page).open, c.open);
        EXPECT_EQ(Last(*page).high, c.high);
        EXPECT_EQ(Last(*page).low, c.low);
        EXPECT_EQ(Last(*page).close, c.close);
        EXPECT_EQ(Last(*page).volume, c.volume);
        std::uint32_t day = 0;
        for (const StockDay& bar : raw)
            day += MinuteDateToDayDate(bar.date) == kDate ? bar.volume : 0;
        EXPECT_EQ(day, c.dayVolume) << "the day's bars count the held quote's volume";
        for (std::size_t i = 1; i < raw.size(); ++i)
            EXPECT_LT(raw[i - 1].date, raw[i].date);
        EXPECT_EQ(page->GetMainData()->m_nLastTotalVolume, 0) << "the pushes are not primed by it";
    }

    // Kept as answered: an answer past the held minute, and held figures counting less than it.
    struct Kept {
        const char* what;
        std::vector<WireBar> bars;
        std::uint32_t shares;
        std::uint16_t minute;
    };
    const Kept kept[] = {
        {"the answer reaches past the held quote's minute", answer(9, 1), 95000, 3},
        {"the held quote counts less than the answer's bars", answer(9, 1), 85000, 8},
    };
    for (const Kept& k : kept) {
        SCOPED_TRACE(k.what);
        HoldQuote(1020, k.shares, k.minute);
        cacheMinutes(8);
        tech->local = true;
        auto page = PageWith(1, k.bars);
        ASSERT_EQ(page->GetMainData()->GetRawCount(), 9);
        EXPECT_EQ(Last(*page).close, 1008);
        EXPECT_EQ(Last(*page).volume, 100u);
    }
    // The pushes go on from the held quote's minute: the next minute opens with the difference.
    HoldQuote(1020, 95000, 8);
    cacheMinutes(8);
    tech->local = false;
    auto page = PageWith(1, answer(9, 1));
    ASSERT_EQ(page->GetMainData()->GetRawCount(), 9);
    EXPECT_EQ(Last(*page).volume, 150u);
    Push(*page, {1000, 1030, 990, 1020, 95000, 9.5e5f, 8});
    Push(*page, {1000, 1030, 990, 1022, 105000, 1.05e6f, 9});
    ASSERT_EQ(page->GetMainData()->GetRawCount(), 10);
    EXPECT_EQ(Last(*page).date, at(9 * 60 + 40));
    EXPECT_EQ(Last(*page).volume, 100u);
}

TEST_F(TechBars, OneMinuteBarsUpdateWithinTheMinuteAndOpenTheNextOneAMinuteLater)
{
    const std::uint32_t first = PackDayMinuteDate(kDate, 9 * 60 + 31);
    auto page = PageWith(1, {Bar(PackDayMinuteDate(kDate, 9 * 60 + 30), 1000), Bar(first, 1001)});
    ASSERT_EQ(page->GetMainData()->GetRawCount(), 2);
    Push(*page, {1000, 1010, 990, 1002, 1000, 1.0e5f, 0});
    Push(*page, {1000, 1010, 990, 1004, 1500, 1.5e5f, 0});
    EXPECT_EQ(page->GetMainData()->GetRawCount(), 2);
    EXPECT_EQ(Last(*page).close, 1004);
    EXPECT_EQ(Last(*page).date, first);
    Push(*page, {1000, 1010, 990, 1006, 2100, 2.1e5f, 1});
    ASSERT_EQ(page->GetMainData()->GetRawCount(), 3);
    EXPECT_EQ(Last(*page).date, PackDayMinuteDate(kDate, 9 * 60 + 32)) << "minute index 1 ends at 09:32";
    EXPECT_EQ(Last(*page).open, 1006);
    EXPECT_EQ(Last(*page).volume, 6u) << "(2100 - 1500) / 100";
}

// A minute bar opened by a quote that brought no new trade (the closing quote of the minute
// before, read at the new minute) holds nothing yet: it took the last bar's volume, so the new
// minute showed the one before's volume on top of its own.
TEST_F(TechBars, AMinuteBarOpenedWithoutATradeStartsFromNothing)
{
    const std::uint32_t first = PackDayMinuteDate(kDate, 9 * 60 + 31);
    auto page = PageWith(1, {Bar(PackDayMinuteDate(kDate, 9 * 60 + 30), 1000), Bar(first, 1001)});
    Push(*page, {1000, 1010, 990, 1002, 1000, 1.0e5f, 0});
    Push(*page, {1000, 1010, 990, 1004, 1500, 1.5e5f, 0});
    ASSERT_EQ(page->GetMainData()->GetRawCount(), 2);
    ASSERT_EQ(Last(*page).volume, 105u) << "the answer's 100 lots and 5 pushed";
    Push(*page, {1000, 1010, 990, 1004, 1500, 1.5e5f, 1});
    ASSERT_EQ(page->GetMainData()->GetRawCount(), 3);
    EXPECT_EQ(Last(*page).volume, 0u);
    EXPECT_EQ(Last(*page).amount, 0);
    Push(*page, {1000, 1010, 990, 1006, 1900, 1.9e5f, 1});
    ASSERT_EQ(page->GetMainData()->GetRawCount(), 3);
    EXPECT_EQ(Last(*page).volume, 4u) << "(1900 - 1500) / 100";
    EXPECT_EQ(Last(*page).amount, 40000) << "1.9e5 - 1.5e5 yuan";
    EXPECT_EQ(page->GetMainData()->Bars()[1].volume, 105u) << "the minute before keeps its own";
}

// A 120- or 240-minute bar of today takes every trade of its span into itself: a minute's first
// trade opens no bar of its own (one that brought no volume counted the bar's volume twice).
TEST_F(TechBars, ALongMinuteBarTakesEveryTradeOfItsSpan)
{
    struct Case {
        int period;
        const char* name;
        std::vector<WireBar> bars;  // the answer: the day before and today's bar so far
    };
    const auto bar = [](int day, int clock, std::uint32_t lots) {
        return WireBar{PackDayMinuteDate(day, clock), 1000, 1010, 990, 1000, std::int32_t(lots * 1000), lots};
    };
    const Case cases[] = {
        {11, "120分", {bar(20240104, 11 * 60 + 30, 900), bar(20240104, 15 * 60, 800), bar(kDate, 9 * 60 + 35, 300)}},
        {12, "240分", {bar(20240103, 15 * 60, 1500), bar(20240104, 15 * 60, 1700), bar(kDate, 9 * 60 + 35, 300)}},
    };
    // Minute by minute: a trade with volume, one without, and so on.
    const Trade trades[] = {
        {1000, 1010, 990, 1000, 30000, 3.0e6f, 4}, {1000, 1010, 990, 1001, 30000, 3.0e6f, 5},
        {1000, 1010, 990, 1002, 31000, 3.1e6f, 5}, {1000, 1010, 990, 1003, 31000, 3.1e6f, 6},
        {1000, 1012, 990, 1012, 32500, 3.25e6f, 7}, {1000, 1012, 990, 1006, 32500, 3.25e6f, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto page = MakePage(Stock(0x1101, "600000"), 3, 6);
        page->SetPeriod(c.period, nullptr, &view, 0);
        ASSERT_EQ(page->Period().name, c.name);
        Deliver(*page, KLineReply(page->GetHandle(), code, c.period, c.bars), &view);
        ASSERT_EQ(page->GetMainData()->GetRawCount(), 3);
        for (const Trade& t : trades)
            Push(*page, t);
        EXPECT_EQ(page->GetMainData()->GetRawCount(), 3) << "no bar of a minute of its own";
        ASSERT_EQ(page->GetMainData()->GetCount(), 3);
        const StockDay& today = page->GetMainData()->Bars().back();
        EXPECT_EQ(today.volume, 325u) << "the day's 32500 shares in lots";
        EXPECT_EQ(today.close, 1006);
        EXPECT_EQ(today.high, 1012);
    }
}

// A minute page's bar of today counts each of the day's shares once, whichever road brought them
// in: the server's answer after the local store's may already count a trade whose push is still
// on its way, or the held quote it takes may; that push then adds nothing (it added its
// difference a second time).
TEST_F(TechBars, AMinuteBarCountsATradeTheAnswerOrTheHeldQuoteAlreadyHeldOnce)
{
    ASSERT_TRUE(PrepareTrendFile(FindBourse(0x1100), false));
    const auto bar = [](int day, int clock, std::uint32_t lots) {
        return WireBar{PackDayMinuteDate(day, clock), 1000, 1010, 990, 1000, std::int32_t(lots * 1000), lots};
    };
    struct Period {
        int code;
        const char* name;
        std::vector<WireBar> older;  // the answers' bars before today's, which ends at 09:35
    };
    const Period periods[] = {
        {1, "1分", {bar(kDate, 9 * 60 + 33, 100), bar(kDate, 9 * 60 + 34, 100)}},
        {11, "120分", {bar(20240104, 11 * 60 + 30, 900), bar(20240104, 15 * 60, 800)}},
    };
    // The lots of today's bar the server's answer and the held quote count, past the pushed 310.
    struct Road {
        const char* what;
        std::uint32_t answered, held;
    };
    const Road roads[] = {
        {"the server's answer counts the trade", 325, 310},
        {"the held quote the answer takes counts it", 310, 325},
    };
    const std::uint16_t minute = 4;  // in today's bar
    for (const Period& c : periods)
        for (const Road& r : roads) {
            SCOPED_TRACE(std::string(c.name) + ": " + r.what);
            // The day's lots before today's bar: the shares the pushes' totals hold besides it.
            std::uint32_t before = 0;
            for (const WireBar& b : c.older)
                before += MinuteDateToDayDate(b.date) == kDate ? b.volume : 0;
            const auto shares = [&](std::uint32_t lots) { return (before + lots) * 100; };
            const auto trade = [&](std::uint32_t lots) {
                return Trade{1000, 1010, 990, 1000, shares(lots), float(shares(lots)) * 10.0f, minute};
            };
            auto page = MakePage(Stock(0x1101, "600000"), 3, 6);
            page->SetPeriod(c.code, nullptr, &view, 0);
            ASSERT_EQ(page->Period().name, c.name);
            const auto answer = [&](std::uint32_t lots) {
                std::vector<WireBar> bars = c.older;
                bars.push_back(bar(kDate, 9 * 60 + 35, lots));
                return KLineReply(page->GetHandle(), code, c.code, bars);
            };
            HoldQuote(1000, shares(300), minute);
            tech->local = true;
            Deliver(*page, answer(300), &view);
            Push(*page, trade(300));
            Push(*page, trade(310));
            ASSERT_EQ(Last(*page).volume, 310u);
            // The trade of 325 lots is counted before its push comes.
            HoldQuote(1000, shares(r.held), minute);
            tech->local = false;
            Deliver(*page, answer(r.answered), &view);
            ASSERT_EQ(Last(*page).volume, 325u);
            Push(*page, trade(325));
            EXPECT_EQ(Last(*page).volume, 325u) << "the trade is not counted again";
            EXPECT_EQ(Last(*page).amount, 325000);
            Push(*page, trade(330));
            EXPECT_EQ(Last(*page).volume, 330u) << "the next trade counts its own difference";
            EXPECT_EQ(Last(*page).amount, 330000);
        }
}

// A week, month, quarter or year bar of today adds the pushes' differences as the minute bars
// do: a trade the server's answer or the held quote it takes already counts is counted once.
TEST_F(TechBars, ALongerBarCountsATradeTheAnswerOrTheHeldQuoteAlreadyHeldOnce)
{
    ASSERT_TRUE(PrepareTrendFile(FindBourse(0x1100), false));
    // The stored days of kDate's week before it, 100 lots each, and today as saved earlier.
    std::vector<StockDay> days;
    for (std::uint32_t d : {20240102u, 20240103u, 20240104u, std::uint32_t(kDate)}) {
        StockDay day;
        day.date = d;
        day.open = day.close = 1000;
        day.high = 1010;
        day.low = 990;
        day.volume = d == std::uint32_t(kDate) ? 300 : 100;
        day.amount = std::int32_t(day.volume * 1000);
        days.push_back(day);
    }
    StoreDays(days);
    const std::uint32_t before = 300;  // the lots of the bar's days before today
    const auto shares = [](std::uint32_t lots) { return lots * 100; };
    const auto trade = [&](std::uint32_t lots) {
        return Trade{1000, 1010, 990, 1000, shares(lots), float(shares(lots)) * 10.0f, 4};
    };
    struct Road {
        const char* what;
        std::uint32_t answered, held;  // today's lots in the server's answer and the held quote
    };
    const Road roads[] = {
        {"the server's answer counts the trade", 325, 310},
        {"the held quote the answer takes counts it", 310, 325},
    };
    for (const int period : {7, 8, 13, 14})
        for (const Road& r : roads) {
            SCOPED_TRACE("period " + std::to_string(period) + ": " + r.what);
            auto page = MakePage(Stock(0x1101, "600000"), 3, 6);
            page->SetPeriod(period, nullptr, &view, 0);
            ASSERT_EQ(page->Period().code, period);
            const auto answer = [&](std::uint32_t lots) {
                const std::uint32_t v = before + lots;
                return KLineReply(page->GetHandle(), code, period,
                                  {{20230929, 990, 1000, 970, 995, 9000000, 9000},
                                   {std::uint32_t(kDate), 1000, 1010, 990, 1000, std::int32_t(v * 1000), v}});
            };
            HoldQuote(1000, shares(300), 4);
            tech->local = true;
            Deliver(*page, answer(300), &view);
            ASSERT_EQ(Last(*page).volume, before + 300);
            Push(*page, trade(300));
            Push(*page, trade(310));
            ASSERT_EQ(Last(*page).volume, before + 310);
            // The trade of 325 lots is counted before its push comes.
            HoldQuote(1000, shares(r.held), 4);
            tech->local = false;
            Deliver(*page, answer(r.answered), &view);
            ASSERT_EQ(Last(*page).volume, before + 325);
            Push(*page, trade(325));
            EXPECT_EQ(Last(*page).volume, before + 325) << "the trade is not counted again";
            EXPECT_EQ(Last(*page).amount, std::int32_t((before + 325) * 1000));
            Push(*page, trade(330));
            EXPECT_EQ(Last(*page).volume, before + 330) << "the next trade counts its own difference";
            EXPECT_EQ(Last(*page).amount, std::int32_t((before + 330) * 1000));
        }
}

// A push counting less than the day's total already counted is a late one and adds nothing; the
// first push of a later trading day than the bar's (the market's new date, the page not loaded
// again) starts that day's count, in the bar it updates or the one it opens.
TEST_F(TechBars, APushCountingLessThanTheDayAddsNothingUnlessItIsANewDaysFirst)
{
    const auto minuteBar = [](int clock, std::uint32_t lots) {
        return WireBar{PackDayMinuteDate(kDate, clock), 1000, 1010, 990, 1000, std::int32_t(lots * 1000), lots};
    };
    const auto dayBar = [](std::uint32_t date, std::uint32_t lots) {
        return WireBar{date, 1000, 1010, 990, 1000, std::int32_t(lots * 1000), lots};
    };
    const auto trade = [](std::uint32_t lots, std::uint16_t minute) {
        return Trade{1000, 1010, 990, 1000, lots * 100, float(lots * 100) * 10.0f, minute};
    };
    struct Case {
        const char* what;
        int period;
        std::vector<WireBar> bars;
        std::int32_t answeredOn, pushedOn;  // the market's trading date at the answer, at the push
        std::uint32_t late;                 // the pushed day's lots, below the 310 counted
        int rawCount;                       // the page's bars after it
        std::uint32_t volume;               // the last bar's lots after it
        std::uint32_t then, next;           // the next push's lots, the last bar's after it
    };
    const Case cases[] = {
        {"a late push on a 1-minute page", 1, {minuteBar(9 * 60 + 34, 100), minuteBar(9 * 60 + 35, 200)}, kDate,
         kDate, 305, 2, 210, 330, 230},
        {"a late push on a week page", 7, {dayBar(20231229, 900), dayBar(kDate, 500)}, kDate, kDate, 305, 2, 510, 330, 530},
        {"a new day's first push in the week's bar", 7, {dayBar(20231229, 900), dayBar(20240104, 500)}, 20240104,
         kDate, 200, 2, 510 + 200, 220, 510 + 220},
        {"a new day's first push opening a new week", 7, {dayBar(20231229, 900), dayBar(kDate, 500)}, kDate,
         20240108, 200, 3, 200, 220, 220},
        // A push of its totals of 0 opens the new bar with nothing; the day's first trade after it
        // is counted whole, not taken as a page's first trade that only primes the totals.
        {"a new day's push before its first trade opening a new week", 7, {dayBar(20231229, 900), dayBar(kDate, 500)},
         kDate, 20240108, 0, 3, 0, 20, 20},
        {"a new day's push before its first trade on a 1-minute page", 1,
         {minuteBar(9 * 60 + 34, 100), minuteBar(9 * 60 + 35, 200)}, kDate, 20240108, 0, 3, 0, 20, 20},
        {"a new day's first push opening a new month", 8, {dayBar(20231229, 900), dayBar(20240131, 500)}, 20240131,
         20240201, 200, 3, 200, 220, 220},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetTradingDate(c.answeredOn);
        auto page = PageSetTo(c.period, c.bars);
        ASSERT_EQ(page->GetMainData()->GetRawCount(), 2);
        Push(*page, trade(300, 4));
        Push(*page, trade(310, 4));
        ASSERT_EQ(Last(*page).volume, c.bars.back().volume + 10);
        SetTradingDate(c.pushedOn);
        Push(*page, trade(c.late, 4));
        EXPECT_EQ(page->GetMainData()->GetRawCount(), c.rawCount);
        EXPECT_EQ(Last(*page).volume, c.volume);
        EXPECT_EQ(Last(*page).amount, std::int32_t(c.volume * 1000));
        Push(*page, trade(c.then, 4));
        EXPECT_EQ(Last(*page).volume, c.next);
        EXPECT_EQ(Last(*page).amount, std::int32_t(c.next * 1000));
    }
    SetTradingDate(kDate);
}

// A page kept open while the market moves on to its next trading day, not loaded again: the new
// day's first push opens that day's bar of its minute (or day, or a week's in a new week) and
// leaves the bars before it as they were, or goes into the week's or month's bar the server dated
// at its end, counting the new day's totals from nothing.
TEST_F(TechBars, APushOfTheNextTradingDayOpensItsOwnBarAndCountsTheDayFromNothing)
{
    const auto minuteBar = [](int day, int clock, std::uint32_t lots) {
        return WireBar{PackDayMinuteDate(day, clock), 1000, 1010, 990, 1000, std::int32_t(lots * 1000), lots};
    };
    const auto dayBar = [](std::uint32_t date, std::uint32_t lots) {
        return WireBar{date, 1000, 1010, 990, 1000, std::int32_t(lots * 1000), lots};
    };
    const auto trade = [](std::int32_t last, std::uint32_t lots, std::uint16_t minute) {
        return Trade{1000, 1040, 980, last, lots * 100, float(lots * 100) * 10.0f, minute};
    };
    constexpr int kThursday = 20240104, kMonday = 20240108;
    struct Case {
        const char* what;
        int period;
        std::vector<WireBar> bars;
        std::int32_t answeredOn, pushedOn;  // the market's trading date at the answer, at the push
        std::uint16_t minute;               // the pushes' minute index
        std::uint32_t date;                 // the last bar's date after the new day's first push
        std::uint32_t volume;               // its lots after that push (200 lots of the day)
        std::uint32_t next;                 // its lots after the next one (230 of the day)
    };
    const Case cases[] = {
        {"a 1-minute page", 1, {minuteBar(kThursday, 14 * 60 + 59, 80), minuteBar(kThursday, 15 * 60, 90)}, kThursday,
         kDate, 0, PackDayMinuteDate(kDate, 9 * 60 + 31), 200, 230},
        {"a 1-minute page's trade later in the first minutes", 1,
         {minuteBar(kThursday, 14 * 60 + 59, 80), minuteBar(kThursday, 15 * 60, 90)}, kThursday, kDate, 4,
         PackDayMinuteDate(kDate, 9 * 60 + 35), 200, 230},
        {"a 1-minute page over the weekend", 1, {minuteBar(kDate, 14 * 60 + 59, 80), minuteBar(kDate, 15 * 60, 90)},
         kDate, kMonday, 0, PackDayMinuteDate(kMonday, 9 * 60 + 31), 200, 230},
        {"a 5-minute page", 2, {minuteBar(kThursday, 14 * 60 + 55, 80), minuteBar(kThursday, 15 * 60, 90)}, kThursday,
         kDate, 1, PackDayMinuteDate(kDate, 9 * 60 + 32), 200, 230},
        {"a day page", 6, {dayBar(20240103, 900), dayBar(kThursday, 500)}, kThursday, kDate, 4, kDate, 200, 230},
        {"a day page over the weekend", 6, {dayBar(kThursday, 900), dayBar(kDate, 500)}, kDate, kMonday, 4, kMonday,
         200, 230},
        {"a week page's bar dated at the week's end", 7, {dayBar(20231229, 900), dayBar(kDate, 500)}, kThursday, kDate,
         4, kDate, 500 + 200, 500 + 230},
        {"a week page over the weekend into a new week", 7, {dayBar(20231229, 900), dayBar(kDate, 500)}, kDate,
         kMonday, 4, kMonday, 200, 230},
        {"a week page's bar dated at the week's end, then a new week", 7, {dayBar(20231229, 900), dayBar(kDate, 500)},
         kThursday, kMonday, 4, kMonday, 200, 230},
        {"a month page's bar dated at the month's end", 8, {dayBar(20231229, 900), dayBar(20240131, 500)}, 20240115,
         20240116, 4, 20240131, 500 + 200, 500 + 230},
        {"a quarter page's bar in the quarter's last month, then a new quarter", 13,
         {dayBar(20231229, 900), dayBar(20240329, 500)}, 20240329, 20240401, 4, 20240401, 200, 230},
        {"a quarter page's bar dated at the quarter's end", 13, {dayBar(20231229, 900), dayBar(20240329, 500)},
         20240131, 20240201, 4, 20240329, 500 + 200, 500 + 230},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetTradingDate(c.answeredOn);
        auto page = PageSetTo(c.period, c.bars);
        ASSERT_EQ(page->GetMainData()->GetRawCount(), 2);
        Push(*page, trade(1000, 300, 239));  // the answered day's totals: they prime the page
        SetTradingDate(c.pushedOn);
        Push(*page, trade(1030, 200, c.minute));
        const bool opened = c.date != c.bars.back().date;
        const std::vector<StockDay>& raw = page->GetMainData()->RawBars();
        const std::size_t held = opened ? 3u : 2u;
        EXPECT_EQ(raw.size(), held);
        EXPECT_EQ(raw[1].date, opened ? c.bars.back().date : c.date) << "the answered day's bar keeps its date";
        if (opened) {
            EXPECT_EQ(raw[1].volume, c.bars.back().volume);
            EXPECT_EQ(raw[1].close, c.bars.back().close);
        }
        EXPECT_EQ(Last(*page).date, c.date);
        EXPECT_EQ(Last(*page).close, 1030);
        EXPECT_EQ(Last(*page).volume, c.volume);
        EXPECT_EQ(Last(*page).amount, std::int32_t(c.volume * 1000));
        Push(*page, trade(1035, 230, c.minute));
        EXPECT_EQ(raw.size(), held) << "the day's next trade goes into its bar";
        EXPECT_EQ(Last(*page).close, 1035);
        EXPECT_EQ(Last(*page).volume, c.next);
        EXPECT_EQ(Last(*page).amount, std::int32_t(c.next * 1000));
    }
    SetTradingDate(kDate);
}

TEST_F(TechBars, WeeklyBarsOpenOnAMondayAfterFridayAndUpdateOnAThursdayAfterMonday)
{
    SetTradingDate(20240108);  // a Monday
    auto page = PageWith(7, DaysUpTo(20240105, 10));
    ASSERT_EQ(page->GetMainData()->GetRawCount(), 10);
    Push(*page, {1000, 1050, 950, 1040, 50000, 5.0e6f, 0});
    Push(*page, {1000, 1050, 950, 1045, 60000, 6.0e6f, 0});
    EXPECT_EQ(page->GetMainData()->GetRawCount(), 11) << "Monday is before Friday in its week";

    SetTradingDate(20240111);  // a Thursday
    auto thursday = PageWith(7, DaysUpTo(20240108, 10));
    Push(*thursday, {1000, 1050, 950, 1040, 50000, 5.0e6f, 0});
    Push(*thursday, {1000, 1050, 950, 1047, 60000, 6.0e6f, 0});
    EXPECT_EQ(thursday->GetMainData()->GetRawCount(), 10);
    EXPECT_EQ(Last(*thursday).close, 1047);
    SetTradingDate(kDate);
}

TEST_F(TechBars, APushOnA180MinutePageOrUnderReciprocalPricesChangesNothing)
{
    // A constructor takes periods 1 to 9 only: the 180-minute period is set afterwards.
    auto minutes = MakePage(Stock(0x1101, "600000"), 3, 6);
    minutes->SetPeriod(10, nullptr, &view, 0);
    ASSERT_EQ(minutes->Period().name, "180分");
    Deliver(*minutes, KLineReply(minutes->GetHandle(), code, 10, {Bar(PackDayMinuteDate(kDate, 11 * 60 + 30), 1000)}),
            &view);
    ASSERT_EQ(minutes->GetMainData()->GetRawCount(), 1);
    auto day = PageWith(6, DaysUpTo(kDate, 5));
    day->SetReciprocalShown(true);
    for (CCutTechAnalysis* page : {minutes.get(), day.get()}) {
        const StockDay before = Last(*page);
        for (int i = 0; i < 2; ++i)
            Push(*page, {1000, 1050, 950, 1040 + i, 50000u + 100u * std::uint32_t(i), 5.0e6f, 0});
        EXPECT_EQ(Last(*page).close, before.close);
        EXPECT_EQ(page->GetMainData()->m_nLastTotalVolume, 0);
    }
}

TEST_F(TechBars, AWeeklyPageShowsBarsConvertedFromTheDayBars)
{
    auto week = PageWith(7, DaysUpTo(20240112, 10));
    EXPECT_EQ(week->GetMainData()->GetRawCount(), 10);
    EXPECT_EQ(week->GetMainData()->GetCount(), 2);
    auto day = PageWith(6, DaysUpTo(20240112, 10));
    EXPECT_EQ(day->GetMainData()->GetCount(), 10);
}

TEST_F(TechBars, CompressionMergesRunsOfOneDirection)
{
    auto page = MakePage(Stock(0x1101, "600000"), 3, 6);
    page->SetCompressionMode(28749);
    std::vector<WireBar> bars;
    int d = 20230102;
    for (int close : {10, 11, 12, 11, 10, 10, 13}) {
        bars.push_back(Bar(std::uint32_t(d), close * 100));
        d = plat::addDays(d, 1);
    }
    Deliver(*page, KLineReply(page->GetHandle(), code, 6, bars), &view);
    const std::vector<StockDay>& shown = page->GetMainData()->Bars();
    ASSERT_EQ(shown.size(), 4u);
    std::vector<int> closes;
    for (const StockDay& b : shown)
        closes.push_back(b.close);
    EXPECT_EQ(closes, (std::vector<int>{1000, 1200, 1000, 1300}));
    EXPECT_EQ(shown[1].volume, 200u) << "the run's volumes add up";
    EXPECT_EQ(shown[2].high, 1105);
    EXPECT_EQ(shown[2].low, 995);
}

TEST_F(TechBars, InfoItemsMemosAndTradeRecordsMarkTheirBars)
{
    // A memo of 2023-01-04 and a trade record between the bars of 01-02 and 01-04.
    const std::string folder = GetUserDataPath(13) + "600000/";
    std::filesystem::create_directories(folder);
    std::string memo(335, '\0');
    const std::int32_t memoDate = 20230104;
    std::memcpy(memo.data() + 195, &memoDate, 4);
    std::ofstream(folder + "600000.idx", std::ios::binary) << memo;
    TradeRecord trade;
    trade.date = 20230103;
    trade.kind = 1.0f;
    SetTradeRecordList(code, 0x10, 1, kTradeKindSignal, kTradeSideLong, {trade});

    const std::vector<WireBar> bars = {Bar(20230102, 1000), Bar(20230104, 1010), Bar(20230105, 1020)};
    auto page = PageWith(6, bars);
    const std::vector<StockDay>& shown = page->GetMainData()->Bars();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[1].flags & 0x2400, 0x2400) << "the memo's day";
    EXPECT_EQ(shown[1].flags & 0x4000, 0x4000) << "the trade between two bars marks the later";
    EXPECT_EQ(shown[0].flags & 0x6400, 0);
    EXPECT_EQ(shown[2].flags & 0x6400, 0);

    // An info push dated on the last bar marks it alone.
    SetInfoPushDecoder([](const std::uint8_t*, int, InfoIndexSubList* list) {
        InfoIndexSubList::DayEntry day;
        day.date = 20230105;
        InfoIndexSubList::Item item;
        item.setSecondKey(93000);
        day.items.push_back(item);
        list->days.push_back(day);
        return true;
    });
    std::vector<std::uint8_t> push(20, 0);
    Put16(push, 0, 0x0102);
    push[2] = charttest::AskWithInfoPath(*page, view);
    CommEventRecord record;
    record.word4 = 4;
    record.total = record.received = int(push.size());
    record.data = push.data();
    page->OnDataNotify(&record, &view);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[2].flags & 0x2001, 0x2001);
    EXPECT_EQ(shown[1].flags & 0x1, 0);
    EXPECT_EQ(shown[1].flags & 0x400, 0x400) << "the memo mark stays";

    // On a weekly page the memo marks nothing.
    auto week = PageWith(7, bars);
    for (const StockDay& b : week->GetMainData()->Bars())
        EXPECT_EQ(b.flags & 0x400, 0);
}

TEST_F(TechBars, ReciprocalPricesComeBackExactlyAfterAnUpdate)
{
    auto page = PageWith(6, {Bar(20230102, 12340), Bar(20230103, 12345)});
    page->SetReciprocalShown(true);
    page->Rebuild().RefreshFigures();
    EXPECT_EQ(page->GetMainData()->Bars()[0].close, 81) << "1000 x 1000 / 12340, truncated";
    page->Rebuild().RefreshFigures();
    EXPECT_EQ(page->GetMainData()->Bars()[0].close, 81) << "an update does not turn them back";
    page->SetReciprocalShown(false);
    page->Rebuild().RefreshFigures();
    EXPECT_EQ(page->GetMainData()->Bars()[0].close, 12340);
}

} // namespace techpagebarstest_local

namespace techpagebarstest_local {

TEST_F(TechBars, APushShowsTheNewestBarWhileTheOptionIsOnAndANewBarTakesTheCursorAlong)
{
    for (const bool newest : {true, false}) {
        SCOPED_TRACE(newest);
        auto page = PageWith(6, DaysUpTo(kDate, 600));
        page->LineOptions().SetJumpToNewest(newest);
        for (CDrawTechKLine* figure : page->Figures())
            figure->SetStartIndex(&view, 0, false);
        Push(*page, {1000, 1050, 950, 1040, 50000, 5.0e6f, 0});
        const CDrawTechKLine* main = page->GetMainFigure();
        ASSERT_GT(main->GetVisibleCount(), 0);
        ASSERT_LT(main->GetVisibleCount(), 600);
        EXPECT_EQ(main->GetStartIndex(), newest ? 600 - main->GetVisibleCount() : 0);
    }

    CPublicData* options = GetPublicData();
    ASSERT_NE(options, nullptr);
    const bool wasOn = options->HasOptions(kOptionCrossActive, 0);
    options->SetOptions(kOptionCrossActive, 0);
    const std::uint32_t first = PackDayMinuteDate(kDate, 9 * 60 + 31);
    auto page = PageWith(1, {Bar(PackDayMinuteDate(kDate, 9 * 60 + 30), 1000), Bar(first, 1001)});
    page->Cross().SetCrossBarIndex(1);
    Push(*page, {1000, 1010, 990, 1002, 1000, 1.0e5f, 0});
    Push(*page, {1000, 1010, 990, 1006, 2100, 2.1e5f, 1});
    ASSERT_EQ(page->GetMainData()->GetCount(), 3);
    EXPECT_EQ(page->GetCursorIndex(), 2) << "the cursor moves onto the new last bar";
    std::string time;
    page->Texts().FormatBarTimeText(time, page->GetMainData()->Bars()[2].date, 1, 0);
    EXPECT_EQ(page->Tips().GetCrossTimeText(), time);
    if (!wasOn)
        options->ClearOptions(kOptionCrossActive, 0);
}

// After Esc the cursor's bar stays known but its labels are gone: a push into that bar or a move
// of the cursor's bar (a new period's layout) refills the date label's text only while the cursor
// shows (else the next paint drew the date in the corner of the time axis, over the period box).
TEST_F(TechBars, APushOrACursorMoveRefillsTheDateLabelOnlyWhileTheCursorShows)
{
    CPublicData* options = GetPublicData();
    ASSERT_NE(options, nullptr);
    const bool wasOn = options->HasOptions(kOptionCrossActive, 0);
    // Both pages live to the end: the fixture's view keeps the objects of every page it was given.
    std::vector<std::unique_ptr<CCutTechAnalysis>> pages;
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on);
        if (on)
            options->SetOptions(kOptionCrossActive, 0);
        else
            options->ClearOptions(kOptionCrossActive, 0);
        auto& page = pages.emplace_back(PageWith(6, DaysUpTo(kDate, 30)));
        Push(*page, {1000, 1050, 950, 1040, 50000, 5.0e6f, 0});
        const int last = page->GetMainData()->GetCount() - 1;
        page->Cross().SetCrossBarIndex(last);
        page->Tips().SetCrossTexts("", "");
        Push(*page, {1000, 1060, 950, 1045, 51000, 5.1e6f, 1});
        std::string date;
        page->Texts().FormatBarTimeText(date, page->GetMainData()->Bars()[std::size_t(last)].date, 6, 0);
        EXPECT_EQ(page->Tips().GetCrossTimeText(), on ? date : std::string());
        // A move of the cursor's bar (as the page makes when it lays out a new period) likewise.
        page->Tips().SetCrossTexts("", "");
        page->MoveCrossCursor(last - 1, 0, &view);
        page->Texts().FormatBarTimeText(date, page->GetMainData()->Bars()[std::size_t(last - 1)].date, 6, 0);
        EXPECT_EQ(page->Tips().GetCrossTimeText(), on ? date : std::string());
    }
    if (wasOn)
        options->SetOptions(kOptionCrossActive, 0);
    else
        options->ClearOptions(kOptionCrossActive, 0);
}

} // namespace techpagebarstest_local

namespace techpagebarstest_local {

// The program-wide ex-rights switch (0x40000, backward with 0x80000) adjusts the bars a day-based
// page shows: forward lowers the bars before the event, backward raises the bars from its day on,
// a push keeps the newest bar adjusted, a minute page and the switch off show the stored prices.
TEST_F(TechBars, TheExRightsSwitchAdjustsTheBarsOfTheDayBasedPeriods)
{
    constexpr std::uint32_t kAdjust = 0x40000, kBackward = 0x80000;
    CPublicData* options = GetPublicData();
    ASSERT_NE(options, nullptr);
    LoadExRightData({});
    // 10送1派2 on the third bar's day: factor 1.1, cash 0.2 a share.
    auto event = std::make_unique<ChuQuanData>();
    event->date = 20240104;
    event->bonus = 0.1f;
    event->dividend = 0.2f;
    event->Compute();
    FindExRightData(&code)->push_back(std::move(event));
    // Two weeks: a Friday, then Tuesday, the event's Thursday and Friday.
    const std::vector<WireBar> bars = {Bar(20231229, 10000), Bar(20240102, 10000), Bar(20240104, 10000),
                                       Bar(kDate, 10000)};
    struct Case {
        const char* name;
        std::uint32_t options;
        int period;
        std::vector<int> closes;
        int pushed;  // the newest close after a trade of 10.100
    } cases[] = {
        {"none", 0, 6, {10000, 10000, 10000, 10000}, 10100},
        {"forward", kAdjust, 6, {8909, 8909, 10000, 10000}, 10100},
        {"backward", kAdjust | kBackward, 6, {10000, 10000, 11200, 11200}, 11310},
        {"forward, weekly", kAdjust, 7, {8909, 10000}, 10100},
        {"forward, one minute", kAdjust, 1, {10000, 10000, 10000, 10000}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        options->ClearOptions(kAdjust | kBackward, 0);
        options->SetOptions(c.options, 0);
        std::vector<WireBar> shown = bars;
        if (c.period == 1)
            for (std::size_t i = 0; i < shown.size(); ++i)
                shown[i].date = PackDayMinuteDate(kDate, 9 * 60 + 30 + int(i));
        auto page = PageWith(c.period, shown);
        std::vector<int> closes;
        for (const StockDay& b : page->GetMainData()->Bars())
            closes.push_back(b.close);
        ASSERT_EQ(closes.size(), c.closes.size());
        for (std::size_t i = 0; i < closes.size(); ++i)
            EXPECT_NEAR(closes[i], c.closes[i], 1) << i;
        if (c.pushed < 0)
            continue;
        Push(*page, {10000, 10100, 9900, 10000, 50000, 5.0e6f, 0});
        Push(*page, {10000, 10100, 9900, 10100, 80000, 8.0e6f, 0});
        EXPECT_NEAR(page->GetMainData()->Bars().back().close, c.pushed, 1);
        EXPECT_EQ(Last(*page).close, 10100) << "the stored bar stays as traded";
    }
    options->ClearOptions(kAdjust | kBackward, 0);
    FreeExRights(true);
}

} // namespace techpagebarstest_local

namespace techpagebarstest_local {

// The stand-in's ex-rights records, filed as the frame files them after a login, and its day
// bars of each share with events on a day page: 不复权 shows every event's price gap, 前复权 and
// 后复权 a series without one (no bar opens 1 % off the close before it), forward keeping the
// newest prices as traded and backward the oldest.
TEST_F(TechBars, ForwardAndBackwardAdjustmentTakeTheStandInsExRightsGapsOut)
{
    constexpr std::uint32_t kAdjust = 0x40000, kBackward = 0x80000, kSeed = 7;
    ASSERT_TRUE(standin::SetClock("2024-01-05 02:00:00"));
    using instrtest::WireMarket;
    ASSERT_NE(instrtest::Load(WireMarket("上海", 0x1100, kDate, 1, {{"A股", 0x1101, 2, 0, 1000}},
                                         {{"浦发银行", 0x1101, "600000", 10000, 0},
                                          {"邯郸钢铁", 0x1101, "600001", 10000, 0}})),
              nullptr);
    ASSERT_NE(instrtest::Load(WireMarket("深圳", 0x1200, kDate, 1, {{"A股", 0x1201, 2, 0, 1000}},
                                         {{"万科A", 0x1201, "000002", 10000, 0},
                                          {"深振业A", 0x1201, "000004", 10000, 0}})),
              nullptr);
    CPublicData* options = GetPublicData();
    ASSERT_NE(options, nullptr);
    const std::vector<std::uint8_t> records = quoteserver::ExRightsAnswer(kSeed);
    bool whole = false;
    const std::vector<ExRightGroup> groups = WalkExRightGroups(records.data(), records.size(), &whole);
    ASSERT_TRUE(whole);
    ASSERT_EQ(groups.size(), 4u);
    for (const ExRightGroup& group : groups) {
        const std::string text = CodeInfo::GetCodeText(&group.code);
        SCOPED_TRACE(text);
        LoadExRightData({});
        for (const ChuQuanData& item : group.items)
            FindExRightData(&group.code)->push_back(std::make_unique<ChuQuanData>(item));
        std::vector<std::uint8_t> request(44, 0);
        Put16(request, 0, 0x0E07);
        group.code.toBytes(request.data() + 8);
        Put16(request, 20, 1);
        Put16(request, 28, 300);
        Put16(request, 30, 0x10);
        const std::vector<std::uint8_t> answer = quoteserver::KLineAnswer(request, kSeed);
        std::vector<WireBar> bars;
        for (std::size_t i = 0; i < std::size_t(charttest::U32At(answer, 16)); ++i) {
            const std::size_t at = 32 + 32 * i;
            bars.push_back({charttest::U32At(answer, at), std::int32_t(charttest::U32At(answer, at + 4)),
                            std::int32_t(charttest::U32At(answer, at + 8)), std::int32_t(charttest::U32At(answer, at + 12)),
                            std::int32_t(charttest::U32At(answer, at + 16)), std::int32_t(charttest::U32At(answer, at + 20)),
                            std::uint32_t(std::int32_t(charttest::U32At(answer, at + 24)))});
        }
        ASSERT_EQ(bars.size(), 300u);
        struct Mode {
            const char* name;
            std::uint32_t options;
            bool gaps;
        };
        for (const Mode m : {Mode{"不复权", 0, true}, Mode{"前复权", kAdjust, false}, Mode{"后复权", kAdjust | kBackward, false}}) {
            SCOPED_TRACE(m.name);
            options->ClearOptions(kAdjust | kBackward, 0);
            options->SetOptions(m.options, 0);
            const CodeInfo shown{group.code.market, text.c_str()};
            auto page = MakePage(FindStockInfo(&shown), 3, 6);
            Deliver(*page, KLineReply(page->GetHandle(), shown, 6, bars), &view);
            const std::vector<StockDay>& days = page->GetMainData()->Bars();
            ASSERT_EQ(days.size(), bars.size());
            int gaps = 0;
            for (std::size_t k = 1; k < days.size(); ++k) {
                const std::int64_t gap =
                    std::abs(std::int64_t(days[k].open) - days[k - 1].close) * 10000 / std::max(days[k - 1].close, 1);
                const bool event = std::any_of(group.items.begin(), group.items.end(),
                                               [&](const ChuQuanData& e) { return std::uint32_t(e.date) == days[k].date; });
                if (event && m.gaps) {
                    EXPECT_GE(gap, 200) << days[k].date;
                    ++gaps;
                } else {
                    EXPECT_LT(gap, 100) << days[k].date << ": " << days[k - 1].close << " then " << days[k].open;
                }
            }
            if (m.gaps) {
                EXPECT_EQ(gaps, int(group.items.size())) << "every event lies in the bars";
            }
            if (m.options == kAdjust) {
                EXPECT_EQ(days.back().close, bars.back().close);
                EXPECT_LT(days.front().close, bars.front().close);
            } else if (m.options != 0) {
                EXPECT_EQ(days.front().close, bars.front().close);
                EXPECT_GT(days.back().close, bars.back().close);
            }
        }
        FreeExRights(true);
    }
    options->ClearOptions(kAdjust | kBackward, 0);
    standin::Clock() = {};
}

} // namespace techpagebarstest_local

// The stock intraday page: day tables, its requests, the answers that fill its minutes and TICK.
#include "chart/intraday/CutStockTrend.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "controls/DrawBitBut.h"
#include "chart/intraday/DrawTBuySellPower.h"
#include "chart/intraday/DrawTStockTrend.h"
#include "chart/intraday/DrawTVolume.h"
#include "chart/intraday/IntradayMarkets.h"
#include "chart/intraday/IntradayTestSupport.h"
#include "chart/intraday/TrendScaleMode.h"
#include "common/InfoPaths.h"
#include "common/SessionState.h"
#include "common/instruments/BourseRegistry.h"
#include "common/instruments/TradingMinutes.h"
#include "chart/figures/TechAnalysisObj.h"
#include "formula/engine/Expression.h"

namespace stocktrendtest_local {

using namespace intradaytest;
using charttest::U16At;
using charttest::U32At;

class StockTrend : public IntradayFixture {};

// --- day tables ---

TEST_F(StockTrend, DayMinutesAndSlotsFollowTheMarketType)
{
    struct Case {
        std::uint16_t market;
        const char* code;
        int dayMinutes;
        int slotCount;
    };
    const Case cases[] = {
        {0x4100, "IF00", 240, 240},  // 239 trading minutes
        {0x4101, "IF01", 241, 0},    // a type that reports none
        {0x4107, "IF07", 240, 240},
        {0x1101, "600000", 240, 240},
    };
    for (const Case& c : cases) {
        auto page = MakePage(Stock(c.market, c.code));
        EXPECT_EQ(page->GetDayMinutes(), c.dayMinutes) << c.code;
        EXPECT_EQ(page->GetMinuteCount(), c.slotCount) << c.code;
    }
}

TEST_F(StockTrend, AFullDayMarketEndsAtItsLastMinutePlus59Seconds)
{
    auto page = MakePage(Stock(0x4102, "IF02"));
    EXPECT_EQ(page->GetDayMinutes(), 1440);
    std::int64_t last = 0;
    ASSERT_TRUE(GetTimeOfMinuteIndex(&last, 0x4102, 1439, false));
    EXPECT_EQ(page->GetDayEnd(), last + 59);
    std::int64_t first = 0;
    ASSERT_TRUE(GetTimeOfMinuteIndex(&first, 0x4102, 0, false));
    EXPECT_EQ(page->GetDayStart(), first);
}

TEST_F(StockTrend, TheTimeAxisStepOfAMarket)
{
    struct Case {
        std::uint16_t market;
        int step;
    };
    const Case cases[] = {{0x1101, 30}, {0x4107, 30}, {0x4103, 30}, {0x4104, 35},
                          {0x4105, 30}, {0x4106, 40}, {0x8101, 240}, {0x4101, 30}};
    for (const Case& c : cases) {
        const CodeInfo code(c.market, "X");
        EXPECT_EQ(GetTimeAxisStep(&code), c.step) << std::hex << c.market;
    }
    EXPECT_EQ(GetTimeAxisStep(nullptr), 30);
}

TEST_F(StockTrend, MarketTests)
{
    struct Case {
        std::uint16_t market;
        bool unitVolume;
        bool priceOnly;
    };
    const Case cases[] = {
        {0x1100, true, false},  {0x110E, true, false},  {0x1101, false, false}, {0x1000, false, false},
        {0x2100, false, false}, {0x5101, false, true},  {0x8101, false, true},  {0x5900, false, false},
        {0x5905, false, false}, {0x4400, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsUnitVolumeMarket(c.market), c.unitVolume) << std::hex << c.market;
        EXPECT_EQ(IsPriceOnlyMarket(c.market), c.priceOnly) << std::hex << c.market;
    }
    EXPECT_EQ(GetPriceScaleOfKind(0), 1000);
    EXPECT_EQ(GetPriceScaleOfKind(11), 1000);
    EXPECT_EQ(GetPriceScaleOfKind(12), 1);
    EXPECT_EQ(GetPriceScaleOfKind(26), 1000);
}

TEST_F(StockTrend, TheTenPercentScaleSwitch)
{
    double range = 0.04;
    std::uint8_t mode = 1;
    SetTrendScaleMode(&range, &mode, 2);
    EXPECT_EQ(mode, 2);
    EXPECT_DOUBLE_EQ(range, 0.1);
    mode = 0;
    SetTrendScaleMode(&range, &mode, 2);  // the saved range comes back with mode 1
    EXPECT_EQ(mode, 1);
    EXPECT_DOUBLE_EQ(range, 0.04);
    mode = 2;
    SetTrendScaleMode(&range, &mode, 2);
    EXPECT_EQ(mode, 0);
    EXPECT_DOUBLE_EQ(range, 0.0);
}

// --- requests ---

class TrendRequests : public IntradayFixture {
protected:
    // The page's round: what was sent after the grace period.
    std::vector<charttest::SentPacket> Ask(CCutStockTrend& page)
    {
        sender.sent.clear();
        page.AskData();
        timers.Fire();
        return sender.sent;
    }
    // Whether every part of a combined request is a push registration (the push reset).
    static bool IsRegistrationsOnly(const std::vector<std::uint8_t>& packet)
    {
        for (const auto& part : SubRequests(packet))
            if (U16At(part, 0) != 0x0A01 && U16At(part, 0) != 0x0A0A)
                return false;
        return true;
    }
    // The parts of the combined request that carries the page's requests.
    static std::vector<std::vector<std::uint8_t>> Combined(const std::vector<charttest::SentPacket>& sent)
    {
        for (const auto& p : sent)
            if (U16At(p.bytes, 0) == 0x8FFE && !IsRegistrationsOnly(p.bytes))
                return SubRequests(p.bytes);
        return {};
    }
    std::vector<std::uint16_t> Types(const std::vector<std::vector<std::uint8_t>>& parts)
    {
        std::vector<std::uint16_t> out;
        for (const auto& p : parts)
            out.push_back(U16At(p, 0));
        return out;
    }

    charttest::RecordingSender sender;
    TrendBatchTimers timers;
};

TEST_F(TrendRequests, AStockPageAsksItsTrendTheInfoIndexAndTheHolding)
{
    // The info provider's list path of the page's market, for the info-index request.
    ResetInfoProviderForTests();
    std::filesystem::create_directories(box.dir() + "Setting");
    std::ofstream(box.dir() + "Setting/Communication.ini") << "[行情站点信息]\r\nSocket/Http/Https_Cur_Server=主站\r\n";
    std::ofstream(box.dir() + "Setting/infopath.ini") << "[A]\r\n上证分时资讯路径=D:\\Lists\\%s.lst;D:\\Texts\\%s;txt\r\n";
    StockUserInfo* stock = Stock(0x1101, "600000");
    frame->pageCodes = {stock};
    auto page = MakePage(stock);
    const auto sent = Ask(*page);
    ResetInfoProviderForTests();
    ASSERT_GE(sent.size(), 2u);
    // The push reset goes first, then one combined request.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(U16At(sent[0].bytes, 0), 0x8FFE);
    EXPECT_TRUE(IsRegistrationsOnly(sent[0].bytes));
    EXPECT_EQ(U16At(sent[1].bytes, 0), 0x8FFE);
    EXPECT_FALSE(IsRegistrationsOnly(sent[1].bytes));
    const auto parts = Combined(sent);
    ASSERT_GE(parts.size(), 2u);
    const auto& trend = parts[0];
    ASSERT_EQ(trend.size(), 28u);
    EXPECT_EQ(U16At(trend, 0), 0x0E06);
    EXPECT_EQ(trend[2], NextRequestSerial(0));
    EXPECT_EQ(U32At(trend, 4), page->GetHandle());
    EXPECT_EQ(CodeInfo::fromBytes(trend.data() + 8), stock->key);
    EXPECT_EQ(U16At(trend, 16), 1);
    EXPECT_EQ(CodeInfo::fromBytes(trend.data() + 20), stock->key);
    std::vector<std::uint16_t> types = Types(parts);
    // Then the info index of the day, the holding and the push registrations.
    ASSERT_GE(types.size(), 4u);
    EXPECT_EQ(types[1], 0x0502);
    EXPECT_EQ(parts[1].size(), 420u);
    EXPECT_EQ(types[2], 0x060B);
    EXPECT_EQ(types[3], 0x0A01);
    EXPECT_EQ(CodeInfo::fromBytes(parts[3].data() + 20), stock->key) << "the frame's page codes are registered";
    EXPECT_EQ(std::count(types.begin(), types.end(), 0x060B), 1);
    EXPECT_EQ(std::count(types.begin(), types.end(), 0x0E06), 1);
    EXPECT_EQ(std::count(types.begin(), types.end(), 0x0303), 0);
    EXPECT_NE(std::find(types.begin(), types.end(), 0x0A01), types.end());
    const auto holding = std::find(types.begin(), types.end(), 0x060B) - types.begin();
    EXPECT_EQ(U32At(parts[std::size_t(holding)], 4), page->GetHandle());
}

TEST_F(TrendRequests, TheCompanionsOfEachKind)
{
    StockUserInfo* stock = Stock(0x1101, "600000");
    struct Case {
        int kind;
        bool trend;
        int buySell;
        int holdings;
        int lineSets;
    };
    const Case cases[] = {{48, true, 0, 1, 0}, {49, true, 1, 1, 0}, {51, true, 0, 1, 0}, {52, false, 0, 0, 2}};
    for (const Case& c : cases) {
        view.SetKind(c.kind);
        auto page = MakePage(stock);
        const auto parts = Combined(Ask(*page));
        const auto types = Types(parts);
        EXPECT_EQ(std::count(types.begin(), types.end(), 0x0E06), c.trend ? 1 : 0) << c.kind;
        EXPECT_EQ(std::count(types.begin(), types.end(), 0x0303), c.buySell) << c.kind;
        EXPECT_EQ(std::count(types.begin(), types.end(), 0x060B), c.holdings) << c.kind;
        int lineSets = 0;
        for (const auto& p : parts)
            if (U16At(p, 0) == 0x0306 || U16At(p, 0) == 0x0308) {
                ++lineSets;
                EXPECT_EQ(p.size(), 44u) << c.kind;
            }
        EXPECT_EQ(lineSets, c.lineSets) << c.kind;
    }
}

TEST_F(TrendRequests, ACompactPageAsksTheHistoryDay)
{
    struct Case {
        std::uint16_t market;
        const char* code;
        std::uint16_t type;
        bool ratios;
    };
    const Case cases[] = {{0x1100, "1A0001", 0x0309, true}, {0x1101, "600000", 0x0304, false}};
    for (const Case& c : cases) {
        auto page = MakePage(Stock(c.market, c.code), 0x4000);
        const auto parts = Combined(Ask(*page));
        ASSERT_FALSE(parts.empty()) << c.code;
        const auto& history = parts[0];
        ASSERT_EQ(history.size(), 36u) << c.code;
        EXPECT_EQ(U16At(history, 0), c.type) << c.code;
        EXPECT_EQ(U16At(history, 16), 2);
        EXPECT_EQ(U32At(history, 28), 0u) << "the latest day";
        EXPECT_EQ(U32At(history, 4), page->GetHandle());
        EXPECT_EQ(page->IsIndexRatio(), c.ratios);
    }
}

TEST_F(TrendRequests, ADatedPageInHistoryModeSendsAtOnce)
{
    view.Modes().SetMode(2);
    auto page = MakePage(Stock(0x1101, "600000"), 0x800000);
    page->Head().date = 20240103;
    sender.sent.clear();
    page->AskData();
    // Sent without a grace period and without push registrations.
    ASSERT_FALSE(sender.sent.empty());
    const auto& packet = sender.sent.back();
    const auto parts = SubRequests(packet.bytes);
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(U16At(parts[0], 0), 0x0304);
    EXPECT_EQ(U32At(parts[0], 28), 20240103u);
    EXPECT_EQ(sender.sent.size(), 1u) << "no push reset either";
    EXPECT_EQ(packet.flags & 0x2u, 0x2u) << std::hex << packet.flags;
    EXPECT_TRUE(timers.armed.empty());
}

// --- answers ---

class TrendAnswers : public IntradayFixture {
protected:
    void Load(std::uint16_t market, const char* code, std::uint32_t style = 0x3000)
    {
        stock = Stock(market, code);
        ASSERT_NE(stock, nullptr);
        page = MakePage(stock, style);
    }
    void Answer(const Quote& q, const std::vector<Item>& items, std::size_t surplus = 0, int claimed = -1)
    {
        Deliver(*page, TrendAnswer(0x0E06, page->GetHandle(), stock->key, q, items, kDate, surplus, claimed), &view);
    }
    std::vector<std::int32_t> Prices(int n) const
    {
        std::vector<std::int32_t> out;
        for (int i = 0; i < n && i < int(page->Minutes().size()); ++i)
            out.push_back(page->Minutes()[std::size_t(i)].price);
        return out;
    }
    std::vector<std::int32_t> First(const std::vector<std::int32_t>& v, int n) const
    {
        return std::vector<std::int32_t>(v.begin(), v.begin() + std::min<std::ptrdiff_t>(n, std::ptrdiff_t(v.size())));
    }

    StockUserInfo* stock = nullptr;
    std::unique_ptr<CCutStockTrend> page;
};

TEST_F(TrendAnswers, SurplusBytesInFrontLeaveTheLastItems)
{
    Load(0x1101, "600000");
    // No open: the first trade keeps its own price.
    Answer({0, 10100, 9900, 10050, 700}, {{10010, 300}, {10020, 500}, {10030, 700}}, 16);
    ASSERT_EQ(page->GetFilled(), 3);
    EXPECT_EQ(Prices(3), (std::vector<std::int32_t>{10010, 10020, 10030}));
    EXPECT_EQ(First(page->Volumes(), 3), (std::vector<std::int32_t>{300, 200, 200}));
}

TEST_F(TrendAnswers, TheFirstMinuteWithoutVolumeShowsTheOpenThenTheAverageFollowsTheAmount)
{
    Load(0x1101, "600000");
    // Minute 0: a price but no volume; minute 1: 3 at 10001; minute 2: 2 at 10004.
    Answer({10000, 10010, 9990, 10004, 5}, {{10007, 0}, {10001, 3}, {10004, 5}});
    ASSERT_EQ(page->GetFilled(), 3);
    EXPECT_EQ(page->Minutes()[0].price, 10000);
    EXPECT_EQ(page->AvgPrices()[0], 10000);
    EXPECT_EQ(page->AvgPrices()[1], 10001);
    // (3 x 10001 + 2 x 10004) / 5 = 10002.2, and a half rounds up below.
    EXPECT_EQ(page->AvgPrices()[2], 10002);
    Answer({10000, 10010, 9990, 10004, 2}, {{10001, 1}, {10002, 2}});
    // (10001 + 10002) / 2 = 10001.5
    EXPECT_EQ(page->AvgPrices()[1], 10002);
}

TEST_F(TrendAnswers, VolumesByMarket)
{
    struct Case {
        std::uint16_t market;
        const char* code;
        std::vector<Item> items;
        std::vector<std::int32_t> volumes;
        double total;
    };
    const Case cases[] = {
        // A cumulative decrease gives 0 and keeps the total.
        {0x1101, "600000", {{10000, 100}, {10010, 80}, {10020, 150}}, {100, 0, 50}, 150},
        // Hong Kong sends minute volumes, which add up.
        {0x2101, "00005", {{60000, 100}, {60010, 80}, {60020, 150}}, {100, 80, 150}, 330},
    };
    for (const Case& c : cases) {
        Load(c.market, c.code);
        Answer({c.items[0].price, 70000, 50000, c.items.back().price, 330}, c.items);
        ASSERT_EQ(page->GetFilled(), 3) << c.code;
        EXPECT_EQ(First(page->Volumes(), 3), c.volumes) << c.code;
        EXPECT_DOUBLE_EQ(page->GetLastTotal(), c.total) << c.code;
    }
}

TEST_F(TrendAnswers, VolumeRatiosIn64Bits)
{
    Load(0x1101, "600000");  // divisor 0
    Answer({10000, 10100, 9900, 10050, 0}, {{10000, 100}, {10010, 300}});
    EXPECT_EQ(First(page->VolRatios(), 2), (std::vector<std::int32_t>{0, 0}));
    Load(0x1101, "600004");  // divisor 2400, 240 slots
    // L x 100 x 239 passes 32 bits: 90,000,000 x 100 x 239 / (2400 x 2).
    Answer({8000, 8100, 7900, 8050, 0}, {{8000, 30000000}, {8010, 90000000}});
    EXPECT_EQ(page->VolRatios()[0], std::int32_t(30000000LL * 100 * 239 / 2400));
    EXPECT_EQ(page->VolRatios()[1], std::int32_t(90000000LL * 100 * 239 / (2400 * 2)));
}

TEST_F(TrendAnswers, ABuySellAnswerWithFewerItemsShortensTheFilledCount)
{
    Load(0x1101, "600000");
    Answer({10000, 10100, 9900, 10050, 0}, {{10000, 100}, {10010, 300}, {10020, 400}, {10030, 500}});
    ASSERT_EQ(page->GetFilled(), 4);
    std::vector<std::uint8_t> power = AnswerHead(20 + 8 * 2, 0x0303, page->GetHandle(), stock->key);
    Put16(power, 16, 2);
    Put32(power, 20, 11);
    Put32(power, 24, 12);
    Put32(power, 28, 21);
    Put32(power, 32, 22);
    Deliver(*page, power, &view);
    EXPECT_EQ(page->GetFilled(), 2);
    EXPECT_EQ(First(page->BuyPower(), 2), (std::vector<std::int32_t>{11, 21}));
    EXPECT_EQ(First(page->SellPower(), 2), (std::vector<std::int32_t>{12, 22}));
    EXPECT_EQ(page->GetBuySellFigure()->GetFilled(), 2);
}

TEST_F(TrendAnswers, AnswersOfAnotherRoundOwnerOrCodeChangeNothing)
{
    Load(0x1101, "600000");
    Answer({10000, 10100, 9900, 10050, 0}, {{10000, 100}});
    ASSERT_EQ(page->GetFilled(), 1);
    const Quote q{10000, 10100, 9900, 10050, 0};
    const std::vector<Item> items{{10500, 100}, {10600, 200}};
    std::vector<std::uint8_t> stale = TrendAnswer(0x0E06, page->GetHandle(), stock->key, q, items, kDate);
    stale[2] = std::uint8_t(stale[2] + 1);
    std::vector<std::uint8_t> foreign = TrendAnswer(0x0E06, page->GetHandle() + 77, stock->key, q, items, kDate);
    // Another instrument's answer.
    std::vector<std::uint8_t> otherCode =
        TrendAnswer(0x0E06, page->GetHandle(), CodeInfo(0x1101, "600004"), q, items, kDate);
    for (const auto* answer : {&stale, &foreign, &otherCode}) {
        Deliver(*page, *answer, &view);
        EXPECT_EQ(page->GetFilled(), 1);
        EXPECT_EQ(page->Minutes()[0].price, 10000);
    }
}

TEST_F(TrendAnswers, AShortAnswerFillsOnlyItsWholeItems)
{
    Load(0x1101, "600000");
    std::vector<Item> items;
    for (int i = 0; i < 100; ++i)
        items.push_back({10000 + i, std::uint32_t(100 * (i + 1))});
    const int before = CCutStockTrend::ShortAnswerCount();
    // The answer claims 200 items and holds bytes for 100; its buffer ends there.
    Answer({10000, 10200, 9900, 10099, 10000}, items, 0, 200);
    EXPECT_EQ(page->GetFilled(), 100);
    EXPECT_EQ(page->Minutes()[99].price, 10099);
    EXPECT_EQ(page->Minutes()[100].price, 0);
    EXPECT_EQ(CCutStockTrend::ShortAnswerCount(), before + 1);
    // An event whose received count is below its total is read only to what arrived.
    std::vector<std::uint8_t> bytes =
        TrendAnswer(0x0E06, page->GetHandle(), stock->key, {10000, 10200, 9900, 10099, 10000}, items, kDate);
    CommEventRecord record;
    record.word4 = 4;
    record.total = int(bytes.size());
    record.received = 156 + 8 * 10;
    record.data = bytes.data();
    page->OnReceiveData(&record, &view);
    EXPECT_EQ(page->GetFilled(), 10);
}

TEST_F(TrendAnswers, AnEmptyOrLaterDayLeavesThePage)
{
    Load(0x1101, "600000");
    Answer({10000, 10100, 9900, 10050, 0}, {{10000, 100}});
    Answer({0, 0, 0, 0, 0}, {{0, 0}, {10, 10}});
    EXPECT_EQ(page->GetFilled(), 1);
    Deliver(*page, TrendAnswer(0x0E06, page->GetHandle(), stock->key, {10000, 1, 1, 10000, 5}, {{9000, 5}, {9100, 6}},
                               kDate + 1),
            &view);
    EXPECT_EQ(page->GetFilled(), 1);
    EXPECT_EQ(page->Minutes()[0].price, 10000);
}

TEST_F(TrendAnswers, TheFiguresGetTheDay)
{
    Load(0x1101, "600000");
    Answer({10000, 10100, 9900, 10050, 0}, {{10010, 100}, {10090, 300}});
    CDrawTStockTrend* trend = page->GetTrendFigure();
    ASSERT_EQ(trend->GetMinuteCount(), 2);
    EXPECT_EQ(trend->MinuteAt(1)->price, 10090);
    EXPECT_EQ(trend->AverageAt(1), page->AvgPrices()[1]);
    EXPECT_EQ(page->GetVolumeFigure()->ValueAt(0, 1), 200);
    // The scale is symmetric around the previous close and holds the quote's extremes.
    EXPECT_EQ(trend->GetTop() - 10000, 10000 - trend->GetBottom());
    EXPECT_GE(trend->GetTop(), 10100);
}

// --- TICK ---

TEST_F(TrendAnswers, ATickPageKeepsItsLastTicks)
{
    Load(0x1101, "600000", 0x3000 | 0x400000);
    page->SetTickCount(0);
    Deliver(*page, TickAnswer(page->GetHandle(), stock->key, 1000), &view);
    EXPECT_EQ(page->GetMinuteCount(), 350);
    ASSERT_EQ(page->GetFilled(), 300);
    for (int slot : {0, 1, 150, 299}) {
        const int tick = 700 + slot;
        EXPECT_EQ(page->Minutes()[std::size_t(slot)].price, 10000 + tick) << slot;
        EXPECT_EQ(page->Minutes()[std::size_t(slot)].stamp, (tick / 4) * 100 + 15 * (tick % 4)) << slot;
        EXPECT_EQ(page->Volumes()[std::size_t(slot)], 100) << slot;
    }
    EXPECT_EQ(page->Minutes()[300].price, 0) << "the last 50 slots stay empty";

    // Early in the session: fewer ticks than the reserve all show, the reserve after them.
    for (const int n : {1, 30, 50, 200, 300}) {
        Deliver(*page, TickAnswer(page->GetHandle(), stock->key, n), &view);
        ASSERT_EQ(page->GetFilled(), n) << n << " ticks";
        EXPECT_EQ(page->GetMinuteCount(), n + 50) << n << " ticks";
        EXPECT_EQ(page->Minutes()[0].price, 10000) << "the first of " << n << " ticks";
        EXPECT_EQ(page->Minutes()[std::size_t(n - 1)].price, 10000 + n - 1) << "the last of " << n << " ticks";
    }
    Deliver(*page, TickAnswer(page->GetHandle(), stock->key, 320), &view);
    EXPECT_EQ(page->GetMinuteCount(), 350);
    ASSERT_EQ(page->GetFilled(), 300);
    EXPECT_EQ(page->Minutes()[0].price, 10000 + 20) << "the newest 300 of 320 ticks";
}

TEST_F(TrendAnswers, HistoryDayOfACompactPage)
{
    Load(0x1101, "600000", 0x4000);
    std::vector<std::uint8_t> b = AnswerHead(140 + 20 * 3, 0x0304, page->GetHandle(), stock->key);
    Put32(b, 16, 20240103);
    Put32(b, 20, 9800);
    PutQuote(b, 24, {9900, 10000, 9800, 9950, 0});
    Put16(b, 136, 3);
    const std::int32_t prices[] = {9900, 9950, 0};
    const std::uint32_t totals[] = {100, 300, 300};
    for (int i = 0; i < 3; ++i) {
        Put32(b, 140 + 20 * std::size_t(i), std::uint32_t(prices[i]));
        Put32(b, 144 + 20 * std::size_t(i), totals[i]);
    }
    Deliver(*page, b, &view);
    ASSERT_EQ(page->GetFilled(), 3);
    EXPECT_EQ(page->Minutes()[2].price, 9950) << "a minute without price or volume repeats the last";
    EXPECT_EQ(page->AvgPrices()[1], (9900 * 100 + 9950 * 200 + 150) / 300);
    EXPECT_EQ(page->GetBasePrice(), 9800) << "an earlier day is scaled on its own previous close";
    EXPECT_EQ(page->GetCaption().substr(0, 10), "2024/01/03");
}

} // namespace stocktrendtest_local

namespace stocktrendtest_local {

// --- figures, splitters and buttons ---

TEST_F(StockTrend, APageMakesItsFiguresSplittersAndButtons)
{
    // The program's own button pictures, as the program writes them at start-up.
    EnsureButtonPictures();
    std::filesystem::create_directories(box.dir() + "Setting");
    std::ofstream(box.dir() + "Setting/AdvanceFile.cfg")
        << "[分时-顶部标签按钮]\nA=Left.bmp,0,41,,,资料\nB=\nC=Right.bmp,0,42,,,资讯\n";
    view.SetKind(kTrendSubVolumeRatio);
    auto page = MakePage(Stock(0x1101, "600000"));
    EXPECT_EQ(page->GetSubChart(), kTrendSubVolumeRatio) << "the kind comes from the view's code record";
    EXPECT_EQ(page->GetFigureCount(), 7);
    EXPECT_EQ(page->GetFigure(0), static_cast<CKtDrawObj*>(page->GetTrendFigure()));
    EXPECT_EQ(page->GetFigure(1), static_cast<CKtDrawObj*>(page->GetVolumeFigure()));
    ASSERT_EQ(page->GetSplitterCount(), 2);
    for (std::uint32_t id : {0x10000u, 0x10001u}) {
        CKtBase* splitter = page->FindChildById(std::int32_t(id));
        ASSERT_NE(splitter, nullptr) << std::hex << id;
        EXPECT_TRUE(splitter->IsVerticalOnly());
    }
    ASSERT_NE(page->GetVolumeFigure()->GetButtonBar(), nullptr);
    EXPECT_EQ(page->GetVolumeFigure()->GetButtonBar()->GetLabelCount(), 1);
    // The two keys with a value, then the right-pane button of a view that is not active.
    EXPECT_EQ(page->UpperButtons().GetLabelCount(), 3);
    EXPECT_EQ(page->LowerButtons().GetCount(), 1);
    EXPECT_EQ(page->GetTrendFigure()->GetTechName(), "浦发银行");

    // A compact page: kind 48 whatever the view says, and no buttons.
    auto compact = MakePage(Stock(0x1101, "600000"), 0x4000);
    EXPECT_EQ(compact->GetSubChart(), kTrendSubNone);
    EXPECT_EQ(compact->GetVolumeFigure()->GetButtonBar(), nullptr);
    EXPECT_EQ(compact->UpperButtons().GetLabelCount(), 0);
    EXPECT_EQ(compact->GetCaption(), CCutStockTrend::FormatDayCaption(kDate));
    EXPECT_EQ(CCutStockTrend::FormatDayCaption(kDate), "2024/01/05 周五");
}

TEST_F(StockTrend, WithoutAViewOrAStockThePageStaysEmpty)
{
    CCutStockTrend bare;
    EXPECT_EQ(bare.GetFigureCount(), 0);
    EXPECT_EQ(bare.HasStyle(1u), 1u);
    EXPECT_EQ(bare.LoadStock(nullptr), -1);
    CCutStockTrend noView(plat::Rect{0, 0, 100, 100}, nullptr, Stock(0x1101, "600000"), 0x3000);
    EXPECT_EQ(noView.GetFigureCount(), 0);
    // An instrument of a market nobody sent: the day stays empty.
    StockUserInfo unknown;
    unknown.key = CodeInfo(0x3101, "999999");
    auto page = MakePage(Stock(0x1101, "600000"));
    EXPECT_FALSE(page->ResetForStock(&unknown));
}

TEST_F(StockTrend, EscapeReturnsScrolledFiguresToTheirLastBars)
{
    auto page = MakePage(Stock(0x1101, "600000"));
    EXPECT_EQ(page->ScrollFigures(0, 1), 0);
    page->ScrollFigures(-5, 0);
    EXPECT_EQ(page->GetTrendFigure()->GetScrollBack(), 5);
    EXPECT_EQ(page->ScrollFigures(0, 1), 7) << "every figure was back";
    EXPECT_EQ(page->GetTrendFigure()->GetScrollBack(), 0);
}

} // namespace stocktrendtest_local

namespace stocktrendtest_local {

TEST_F(TrendAnswers, TheBasePriceComesFromTheReferenceOrTheServersPreviousClose)
{
    struct Case {
        std::uint16_t market;
        const char* code;
        std::uint16_t option;
        std::uint32_t reference;
        std::int32_t otherClose;
        std::int32_t base;
    };
    const Case cases[] = {
        {0x1101, "600000", 0, 0, 9900, 10000},          // the table's previous close
        {0x1101, "600000", 0x4000, 0, 9900, 9900},      // the server option takes the other block's close
        {0x1101, "600000", 0x4000, 0, 0, 10000},        // ... unless it is 0
        {0x4107, "IF07", 0, 10200, 9900, 10200},        // a future's reference price (previous settlement) wins
        // A share's block has its third bid where a future's has the reference: not a base.
        {0x1101, "600000", 0, 10200, 9900, 10000},
    };
    for (const Case& c : cases) {
        SetServerOptionWord(c.option);
        Load(c.market, c.code);
        std::vector<std::uint8_t> b = TrendAnswer(0x0E06, page->GetHandle(), stock->key,
                                                  {10000, 10100, 9900, 10050, 0, c.reference}, {{10010, 100}}, kDate);
        Put32(b, 20 + 16, std::uint32_t(c.otherClose));
        Deliver(*page, b, &view);
        EXPECT_EQ(page->GetBasePrice(), c.base) << c.code << " " << c.option << " " << c.reference;
        EXPECT_EQ(page->GetTrendFigure()->GetBasePrice(), c.base);
    }
    SetServerOptionWord(0);
}

} // namespace stocktrendtest_local

namespace stocktrendtest_local {

TEST_F(TrendAnswers, ALaterHistoryDayRollsTheMarketOver)
{
    Load(0x1101, "600000", 0x4000);
    const std::int64_t start = page->GetDayStart();
    std::vector<std::uint8_t> b = AnswerHead(140 + 20, 0x0304, page->GetHandle(), stock->key);
    Put32(b, 16, 20240108);  // the Monday after the market's Friday
    Put32(b, 20, 10000);
    PutQuote(b, 24, {10000, 10000, 10000, 10000, 100});
    Put16(b, 136, 1);
    Put32(b, 140, 10000);
    Put32(b, 144, 100);
    Deliver(*page, b, &view);
    EXPECT_EQ(page->GetRollDate(), 20240108);
    EXPECT_EQ(page->GetDayStart(), start + 3 * 86400);
    EXPECT_EQ(FindBourseOfMarket(0x1101)->record().date, 20240108);
    EXPECT_EQ(page->GetFilled(), 1);
}

} // namespace stocktrendtest_local

namespace stocktrendtest_local {

TEST_F(TrendAnswers, AHoldingOfZeroKeepsThePreviousMinutes)
{
    Load(0x4107, "IF07");
    std::vector<std::uint8_t> b = AnswerHead(20 + 4 * 4, 0x060B, page->GetHandle(), stock->key);
    Put16(b, 16, 4);
    const std::uint32_t values[] = {0, 500, 0, 700};
    for (int i = 0; i < 4; ++i)
        Put32(b, 20 + 4 * std::size_t(i), values[i]);
    Deliver(*page, b, &view);
    EXPECT_EQ(page->GetFilled(), 4);
    EXPECT_EQ(First(page->Holdings(), 4), (std::vector<std::int32_t>{0, 500, 500, 700}));
}

// A formula figure reads the page's minute bars in place: when the page sizes its minutes
// afresh (a longer day, a grown session) the figure reads the new storage, not the freed one.
TEST_F(TrendAnswers, AFormulaFigureFollowsTheMinuteBarsWhenThePageRegrowsThem)
{
    const FormulaTablesScope tables;
    {
        formula::CExpression expression;
        expression.SetName("TESTTREND");
        expression.SetKind(1);
        ASSERT_EQ(expression.Compile("A:C;"), 0);
        Load(0x4107, "IF07");
        std::vector<std::uint8_t> b = AnswerHead(20 + 4 * 2, 0x060B, page->GetHandle(), stock->key);
        Put16(b, 16, 2);
        Put32(b, 20, 500);
        Put32(b, 24, 700);
        Deliver(*page, b, &view);
        ASSERT_EQ(page->GetFilled(), 2);
        CDrawTStockTrend* figure = page->GetTrendFigure();
        const CCutStockTrend::FormulaAttachRecord record{-9999, figure, &expression};
        page->AttachFormula(&record);
        ASSERT_EQ(figure->GetBars(), page->Bars().data());
        const int minutes = int(page->Bars().size());
        page->GrowMinuteArrays(minutes, minutes, -1, false);
        ASSERT_GT(int(page->Bars().size()), minutes);
        EXPECT_EQ(figure->GetBars(), page->Bars().data()) << "after the page grew its minutes";
        page->SetMinuteCountAll(int(page->Bars().size()) * 2);
        EXPECT_EQ(figure->GetBars(), page->Bars().data()) << "after the page sized its minutes afresh";
        page->AttachFormula(&record);
    }
}

TEST_F(TrendAnswers, TheDayMinutesAnswerFillsOnlyCompactCaptionAndMultiDayPages)
{
    const auto answer = [&] {
        std::vector<std::uint8_t> b = AnswerHead(100 + 8 * 2, 0x0703, page->GetHandle(), stock->key);
        Put32(b, 16, 9000);
        Put16(b, 96, 2);
        Put32(b, 100, 0);  // no price, no volume: the previous close
        Put32(b, 108, 9100);
        Put32(b, 112, 400);
        return b;
    };
    Load(0x1101, "600000");
    Deliver(*page, answer(), &view);
    EXPECT_EQ(page->GetFilled(), 0) << "a plain page leaves it";
    Load(0x1101, "600000", 0x80000);
    Deliver(*page, answer(), &view);
    ASSERT_EQ(page->GetFilled(), 2);
    EXPECT_EQ(First(std::vector<std::int32_t>{page->Minutes()[0].price, page->Minutes()[1].price}, 2),
              (std::vector<std::int32_t>{9000, 9100}));
    EXPECT_EQ(page->Volumes()[1], 400);
    EXPECT_EQ(page->AvgPrices()[1], 9100);
}

// A formula put on the price figure becomes its indicator object, bound to the page's data;
// putting the same formula on again takes it off.
TEST_F(StockTrend, AnAttachedFormulaBecomesTheFiguresIndicatorAndTogglesOff)
{
    const FormulaTablesScope tables;
    {
        const std::unique_ptr<formula::CExpression> expression = CompiledFormula("TESTTREND", "A:C;");
        ASSERT_NE(expression, nullptr);
        auto page = MakePage(Stock(0x1101, "600000"));
        CDrawTStockTrend* figure = page->GetTrendFigure();
        ASSERT_NE(figure, nullptr);
        ASSERT_EQ(figure->GetTechAnalysisObj(), nullptr);
        const CCutStockTrend::FormulaAttachRecord record{-9999, figure, expression.get()};
        page->AttachFormula(&record);
        CTechAnalysisObj* object = figure->GetTechAnalysisObj();
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->GetExpression(), expression.get());
        EXPECT_EQ(object->GetLineCount(), 1);
        EXPECT_EQ(object->GetOwner(), figure);
        page->AttachFormula(&record);
        EXPECT_EQ(figure->GetTechAnalysisObj(), nullptr) << "the same formula again takes it off";
    }
}

} // namespace stocktrendtest_local

// The stand-in quote server keeps one consistent market: quotes around each instrument's own
// previous close, best prices around the latest, pushes of the instruments that changed, and a
// history whose day and minute bars run into today's without a jump.
#include "tools/quoteserver/QuoteServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/base/Text.h"
#include "tools/common/StandInClock.h"
#include "tools/quoteserver/DetailAnswers.h"
#include "tools/quoteserver/FinanceAnswers.h"
#include "tools/quoteserver/IntradayAnswers.h"
#include "tools/quoteserver/KLineAnswers.h"
#include "tools/quoteserver/LiveQuotes.h"
#include "tools/quoteserver/TickAnswers.h"

namespace livemarkettest_local {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint32_t kSeed = 7;

std::uint16_t U16(const Bytes& b, std::size_t at) { return std::uint16_t(b[at] | (b[at + 1] << 8)); }
std::int32_t I32(const Bytes& b, std::size_t at)
{
    return std::int32_t(std::uint32_t(b[at]) | (std::uint32_t(b[at + 1]) << 8) | (std::uint32_t(b[at + 2]) << 16) |
                        (std::uint32_t(b[at + 3]) << 24));
}
void Put16(Bytes& b, std::size_t at, std::uint16_t v)
{
    b[at] = std::uint8_t(v);
    b[at + 1] = std::uint8_t(v >> 8);
}
void Put32(Bytes& b, std::size_t at, std::int32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + std::size_t(i)] = std::uint8_t(std::uint32_t(v) >> (8 * i));
}

Bytes Code(std::uint16_t market, const std::string& code)
{
    Bytes image(8, 0);
    Put16(image, 0, market);
    std::copy(code.begin(), code.begin() + std::min<std::size_t>(code.size(), 6), image.begin() + 2);
    return image;
}

// The stock markets' instruments as the market initialisation lists them.
std::vector<Bytes> StockMarketCodes()
{
    std::vector<Bytes> codes;
    for (const std::uint16_t index : {0x110E, 0x120E})
        for (const char* code : {"000001", "1A0001", "1A0002", "399001", "2A01  ", "2A02  ", "2C01  "})
            if (quoteserver::IntradayDay(index, code, kSeed).minutes.size() == 240)
                codes.push_back(Code(index, code));
    for (int i = 0; i < 20; ++i) {
        char text[16];
        std::snprintf(text, sizeof text, "%06d", 600000 + i);
        codes.push_back(Code(0x1101, text));
        std::snprintf(text, sizeof text, "%06d", 1 + i);
        codes.push_back(Code(0x1201, text));
    }
    return codes;
}

Bytes QuoteListRequest(const std::vector<Bytes>& codes)
{
    Bytes request(20, 0);
    Put16(request, 0, 0x0201);
    Put16(request, 16, std::uint16_t(codes.size()));
    for (const Bytes& code : codes)
        request.insert(request.end(), code.begin(), code.end());
    return request;
}

// One real-time record of a list answer or a push, read where its class puts the fields.
struct Record {
    std::string code;
    std::uint16_t market = 0;
    std::int32_t deal = 0, prevClose = 0;
    std::int32_t open = 0, high = 0, low = 0, last = 0;
    std::uint32_t volume = 0;
    std::int32_t bid = 0, ask = 0;
    std::int32_t bid2 = 0, ask2 = 0;
    std::int32_t bids[5] = {}, asks[5] = {};
    std::int32_t bidVolumes[5] = {}, askVolumes[5] = {};
    int minute = 0;
    std::uint32_t outside = 0, inside = 0;
};

bool IsIndex(std::uint16_t market) { return !quoteserver::HasStockBody(market); }

std::vector<Record> Records(const Bytes& answer, std::size_t first, std::size_t count)
{
    std::vector<Record> out;
    std::size_t at = first;
    for (std::size_t i = 0; i < count && at + 32 <= answer.size(); ++i) {
        Record r;
        r.market = U16(answer, at);
        r.code = std::string(answer.begin() + std::ptrdiff_t(at + 2), answer.begin() + std::ptrdiff_t(at + 8));
        r.deal = I32(answer, at + 12);
        r.prevClose = I32(answer, at + 24);
        r.minute = U16(answer, at + 8);
        r.outside = std::uint32_t(I32(answer, at + 16));
        r.inside = std::uint32_t(I32(answer, at + 20));
        const std::size_t body = at + 32;
        r.open = I32(answer, body);
        r.high = I32(answer, body + 4);
        r.low = I32(answer, body + 8);
        r.last = I32(answer, body + 12);
        r.volume = std::uint32_t(I32(answer, body + 16));
        if (!IsIndex(r.market)) {
            r.bid = I32(answer, body + 24);
            r.ask = I32(answer, body + 64);
            r.bid2 = I32(answer, body + 32);
            r.ask2 = I32(answer, body + 72);
            for (std::size_t k = 0; k < 5; ++k) {
                r.bids[k] = I32(answer, body + 24 + 8 * k);
                r.bidVolumes[k] = I32(answer, body + 28 + 8 * k);
                r.asks[k] = I32(answer, body + 64 + 8 * k);
                r.askVolumes[k] = I32(answer, body + 68 + 8 * k);
            }
        }
        out.push_back(r);
        at = body + (IsIndex(r.market) ? 80 : 112);
    }
    return out;
}

TEST(LiveMarket, EveryQuoteMovesFromItsOwnPreviousCloseWithItsBestPricesAroundTheLatest)
{
    const standin::MinuteStartClock clock;  // the seeded day stays one day
    const std::vector<Bytes> codes = StockMarketCodes();
    const Bytes answer = quoteserver::QuoteListAnswer(QuoteListRequest(codes), kSeed);
    ASSERT_EQ(U16(answer, 16), codes.size());
    const std::vector<Record> records = Records(answer, 20, codes.size());
    ASSERT_EQ(records.size(), codes.size());
    std::set<std::int32_t> deals;
    std::set<std::uint32_t> splits;
    for (const Record& r : records) {
        SCOPED_TRACE(r.code);
        ASSERT_GT(r.prevClose, 0);
        // Within the day's limits of its own previous close, never a placeholder.
        EXPECT_LT(std::abs(r.last - r.prevClose), r.prevClose / 10);
        EXPECT_LT(std::abs(r.open - r.prevClose), r.prevClose / 10);
        EXPECT_LE(r.low, std::min(r.open, r.last));
        EXPECT_GE(r.high, std::max(r.open, r.last));
        EXPECT_GT(r.volume, 0u);
        EXPECT_GT(r.deal, 0);
        deals.insert(r.deal);
        if (!IsIndex(r.market)) {
            EXPECT_LT(r.bid, r.ask);
            EXPECT_LE(r.bid, r.last);
            EXPECT_GE(r.ask, r.last);
            EXPECT_EQ(r.last % 10, 0) << "whole cents";
            EXPECT_EQ(r.bid2, r.bid - 10) << "the second bid a cent below the best";
            EXPECT_EQ(r.ask2, r.ask + 10) << "the second ask a cent above the best";
            // All five levels a side, a cent apart, each with a volume.
            for (int k = 0; k < 5; ++k) {
                EXPECT_EQ(r.bids[k], r.bid - 10 * k) << "bid " << k + 1;
                EXPECT_EQ(r.asks[k], r.ask + 10 * k) << "ask " << k + 1;
                EXPECT_GT(r.bidVolumes[k], 0) << "bid " << k + 1;
                EXPECT_GT(r.askVolumes[k], 0) << "ask " << k + 1;
            }
            // The quote stands at the seeded day's last minute, its volume split between the
            // deals at the ask (outside) and at the bid (inside): by the tick rule over the deals
            // the tick answer lists, a deal above the one before bought, below it sold, at the
            // same price on the side of the one before (a fixed share of the volume split a
            // falling share as evenly as a rising one).
            EXPECT_EQ(r.minute, 239);
            EXPECT_EQ(r.outside + r.inside, r.volume);
            const std::vector<std::uint8_t> ticks = quoteserver::DayTicks(
                quoteserver::IntradayDay(r.market, r.code, kSeed));
            std::uint32_t bought = 0, before = 0;
            std::int32_t price = r.prevClose;
            bool up = true;
            for (std::size_t at = 0; at + quoteserver::kTickSize <= ticks.size(); at += quoteserver::kTickSize) {
                const std::int32_t p = I32(ticks, at + 4);
                const std::uint32_t total = std::uint32_t(I32(ticks, at + 8));
                up = p > price || (p == price && up);
                if (up) bought += total - before;
                before = total;
                price = p;
            }
            EXPECT_EQ(before, r.volume);
            EXPECT_EQ(r.outside, bought);
            splits.insert(r.volume ? r.outside * 1000 / r.volume : 0);
        }
    }
    EXPECT_GT(deals.size(), records.size() / 2) << "the latest deals differ from one instrument to the next";
    EXPECT_GT(splits.size(), 5u) << "the outside shares differ from one share to the next";
}

// A short code comes padded in its field: the Hong Kong shares quote their own day as the
// currency pairs do, with the best bid and ask of their record's places.
TEST(LiveMarket, HongKongSharesAndCurrencyPairsQuoteFromTheTablesPreviousClose)
{
    struct Case {
        std::uint16_t market;
        const char* code;
        std::size_t bidAt, askAt;
    };
    for (const Case c : {Case{0x2101, "00001", 24, 28}, Case{0x2101, "00011", 24, 28}, Case{0x8101, "USDJPY", 16, 20},
                         Case{0x8101, "EURUSD", 16, 20}, Case{0x8101, "GBPUSD", 16, 20}, Case{0x8101, "USDCHF", 16, 20},
                         Case{0x8101, "AUDUSD", 16, 20}}) {
        SCOPED_TRACE(c.code);
        const Bytes code = Code(c.market, c.code);
        const quoteserver::SeededDay day =
            quoteserver::IntradayDay(c.market, std::string(code.begin() + 2, code.end()), kSeed);
        ASSERT_EQ(day.minutes.size(), 240u);
        for (const std::uint32_t tick : {0u, 40u}) {
            const Bytes answer = quoteserver::QuoteListAnswer(QuoteListRequest({code}), kSeed, tick);
            ASSERT_EQ(U16(answer, 16), 1u);
            constexpr std::size_t kBody = 20 + 32;
            const std::int32_t prevClose = I32(answer, 20 + 24), last = I32(answer, kBody + 12);
            EXPECT_EQ(prevClose, day.prevClose);
            // A currency pair's day moves by parts of a percent.
            EXPECT_LT(std::abs(last - prevClose), prevClose / (c.market == 0x8101 ? 100 : 10));
            EXPECT_LT(I32(answer, kBody + c.bidAt), I32(answer, kBody + c.askAt));
            EXPECT_LE(I32(answer, kBody + c.bidAt), last);
            EXPECT_GE(I32(answer, kBody + c.askAt), last);
        }
    }
}

// A Hong Kong share trades in the exchange's steps of its price: every minute, trade and quote
// of the seeded day and the running market on the step at its price, the best bid and ask one
// step apart, as the terminal's book derives its other levels by that step.
TEST(LiveMarket, HongKongSharesTradeInTheStepsOfTheirPrice)
{
    const struct {
        std::int64_t price;
        std::int32_t step;
    } table[] = {{200, 1},      {250, 1},      {251, 5},          {1990, 10},      {4000, 25},      {29950, 50},
                 {39700, 100},  {50000, 100},  {75000, 250},      {150000, 500},   {400000, 1000},  {9995000, 2500}};
    for (const auto& t : table) EXPECT_EQ(quoteserver::SeededPriceTickAt(0x2101, t.price), t.step) << t.price;
    EXPECT_EQ(quoteserver::SeededPriceTickAt(0x2103, 39700), 50);
    EXPECT_EQ(quoteserver::SeededPriceTickAt(0x1101, 39700), quoteserver::SeededPriceTick(0x1101));
    const auto onStep = [](std::int32_t price) { return price % quoteserver::SeededPriceTickAt(0x2101, price) == 0; };
    for (const char* name : {"00001", "00002", "00003", "00005", "00011"}) {
        SCOPED_TRACE(name);
        const Bytes code = Code(0x2101, name);
        const quoteserver::SeededDay day = quoteserver::IntradayDay(0x2101, name, kSeed);
        ASSERT_EQ(day.minutes.size(), 240u);
        EXPECT_TRUE(onStep(day.prevClose)) << day.prevClose;
        for (const quoteserver::DayMinute& m : day.minutes) ASSERT_TRUE(onStep(m.price)) << m.price;
        for (const quoteserver::DayTrade& t : day.trades) ASSERT_TRUE(onStep(t.price)) << t.price;
        for (const std::uint32_t tick : {0u, 17u, 40u}) {
            const Bytes answer = quoteserver::QuoteListAnswer(QuoteListRequest({code}), kSeed, tick);
            constexpr std::size_t kBody = 20 + 32;
            const std::int32_t last = I32(answer, kBody + 12), bid = I32(answer, kBody + 24), ask = I32(answer, kBody + 28);
            EXPECT_TRUE(onStep(last)) << last;
            EXPECT_TRUE(onStep(bid)) << bid;
            EXPECT_EQ(ask - bid, quoteserver::SeededPriceTickAt(0x2101, bid)) << bid << " " << ask;
        }
    }
}

// A currency pair trades in the steps of the decimals it is shown in: the yen pair in 0.001 (its
// bid and ask would read alike to three decimals a 0.0001 apart), the others in 0.0001.
TEST(LiveMarket, CurrencyPairsTradeInTheStepsOfTheirDecimals)
{
    const struct {
        const char* code;
        std::int32_t step;  // in the market's ten-thousandths
    } table[] = {{"USDJPY", 10}, {"EURUSD", 1}, {"GBPUSD", 1}, {"USDCHF", 1}, {"AUDUSD", 1}};
    for (const auto& t : table) {
        SCOPED_TRACE(t.code);
        EXPECT_EQ(quoteserver::SeededPriceTickAt(0x8101, 1500000, t.code), t.step);
        const Bytes code = Code(0x8101, t.code);
        const quoteserver::SeededDay day = quoteserver::IntradayDay(0x8101, t.code, kSeed);
        ASSERT_EQ(day.minutes.size(), 240u);
        EXPECT_EQ(day.prevClose % t.step, 0) << day.prevClose;
        for (const quoteserver::DayMinute& m : day.minutes) ASSERT_EQ(m.price % t.step, 0) << m.price;
        for (const quoteserver::DayTrade& d : day.trades) ASSERT_EQ(d.price % t.step, 0) << d.price;
        for (const std::uint32_t tick : {0u, 17u, 40u}) {
            const Bytes answer = quoteserver::QuoteListAnswer(QuoteListRequest({code}), kSeed, tick);
            constexpr std::size_t kBody = 20 + 32;
            const std::int32_t last = I32(answer, kBody + 12), bid = I32(answer, kBody + 16), ask = I32(answer, kBody + 20);
            EXPECT_EQ(last % t.step, 0) << last;
            EXPECT_EQ(bid % t.step, 0) << bid;
            EXPECT_EQ(ask - bid, t.step) << bid << " " << ask;
        }
        // A past day's intraday page (its quote block written from the seeded day, not the
        // live record) gives the two rates a step apart too.
        Bytes historyRequest(32, 0);
        Put16(historyRequest, 0, 0x0304);
        std::copy(code.begin(), code.end(), historyRequest.begin() + 20);
        Put32(historyRequest, 28, ~1);
        const Bytes history = quoteserver::IntradayAnswer(historyRequest, kSeed);
        ASSERT_GE(history.size(), 24u + 24u);
        const std::int32_t bid = I32(history, 24 + 16), ask = I32(history, 24 + 20);
        EXPECT_EQ(bid % t.step, 0) << bid;
        EXPECT_EQ(ask - bid, t.step) << bid << " " << ask;
    }
}

TEST(LiveMarket, IndicesStandAtTheirLevelsAndOneIndexUnderTwoCodesQuotesTheSame)
{
    struct Case {
        std::uint16_t market;
        const char* code;
        const char* alias;
        std::int32_t low, high;  // x 1000
    };
    for (const Case c : {Case{0x110E, "000001", "1A0001", 2500000, 3600000},
                         Case{0x120E, "399001", "2A01  ", 8500000, 12000000}}) {
        SCOPED_TRACE(c.code);
        const Bytes answer =
            quoteserver::QuoteListAnswer(QuoteListRequest({Code(c.market, c.code), Code(c.market, c.alias)}), kSeed);
        const std::vector<Record> records = Records(answer, 20, 2);
        ASSERT_EQ(records.size(), 2u);
        EXPECT_GT(records[0].prevClose, c.low);
        EXPECT_LT(records[0].prevClose, c.high);
        EXPECT_EQ(records[1].prevClose, records[0].prevClose);
        EXPECT_EQ(records[1].last, records[0].last);
    }
}

// A pushed deal is of the size of the instrument's own minutes, an index's too: the minute bars
// and the day bars of an index count its seeded minutes, so a deal of the whole market's size
// stood as one spike hundreds of times its other minutes in the volume panes.
TEST(LiveMarket, APushedDealIsNoLargerThanTheInstrumentsBusiestMinute)
{
    for (const Bytes& code : StockMarketCodes()) {
        const std::string text(code.begin() + 2, code.end());
        SCOPED_TRACE(text);
        const quoteserver::SeededDay day = quoteserver::IntradayDay(U16(code, 0), text.c_str(), kSeed);
        ASSERT_FALSE(day.minutes.empty());
        std::int32_t busiest = 0;
        for (const quoteserver::DayMinute& m : day.minutes)
            busiest = std::max(busiest, m.volume);
        for (const std::uint32_t tick : {20u, 200u, 2000u}) {
            const quoteserver::LiveQuote q = quoteserver::LiveQuoteAt(day, code.data(), kSeed, tick);
            ASSERT_GT(q.changes, 0u);
            EXPECT_LE(q.deal, busiest) << "tick " << tick;
            EXPECT_LE(q.volume - day.volume, std::uint32_t(busiest) * q.changes) << "tick " << tick;
        }
    }
}

TEST(LiveMarket, PushesCarryTheInstrumentsThatChangedOnABeatOfTheirOwn)
{
    const standin::MinuteStartClock clock;  // the seeded day stays one day
    const std::vector<Bytes> codes = StockMarketCodes();
    const std::vector<Record> listed =
        Records(quoteserver::QuoteListAnswer(QuoteListRequest(codes), kSeed), 20, codes.size());
    std::map<std::string, Record> seen;
    for (const Record& r : listed)
        seen[std::to_string(r.market) + r.code] = r;
    std::map<std::string, std::uint32_t> lastChange;
    std::set<std::int32_t> deals;
    constexpr std::uint32_t kTicks = 60;
    for (std::uint32_t tick = 1; tick <= kTicks; ++tick) {
        const std::vector<Bytes> changed = quoteserver::ChangingCodes(codes, kSeed, tick);
        EXPECT_LT(changed.size(), codes.size()) << "not every instrument at once, tick " << tick;
        const Bytes push = quoteserver::AskedCodesPush(changed, kSeed, tick);
        ASSERT_EQ(U16(push, 0), 0x0A01);
        ASSERT_EQ(std::size_t(I32(push, 16)), changed.size());
        for (const Record& r : Records(push, 20, changed.size())) {
            const std::string key = std::to_string(r.market) + r.code;
            SCOPED_TRACE(key + " at tick " + std::to_string(tick));
            const Record& before = seen[key];
            EXPECT_EQ(r.prevClose, before.prevClose);
            EXPECT_EQ(r.open, before.open);
            EXPECT_GE(r.high, before.high);
            EXPECT_LE(r.low, before.low);
            EXPECT_GT(r.volume, before.volume) << "a change is a deal";
            EXPECT_LT(std::abs(r.last - before.last), std::max(before.last / 200, 20)) << "a small step";
            EXPECT_LT(std::abs(r.last - r.prevClose), r.prevClose / 10);
            if (!IsIndex(r.market)) {
                EXPECT_LT(r.bid, r.ask);
            }
            deals.insert(r.deal);
            seen[key] = r;
            lastChange[key] = tick;
        }
        // Every instrument changes at least every six seconds.
        for (const Record& r : listed) {
            const std::string key = std::to_string(r.market) + r.code;
            EXPECT_LE(tick - lastChange[key], 6u) << key << " at tick " << tick;
        }
    }
    EXPECT_GT(deals.size(), 20u);
}

Bytes KLineRequest(std::uint16_t market, const std::string& code, std::uint16_t unit, std::uint16_t multiple,
                   std::int32_t offset, std::uint16_t wanted)
{
    Bytes request(44, 0);
    Put16(request, 0, 0x0E07);
    Put16(request, 8, market);
    std::copy(code.begin(), code.end(), request.begin() + 10);
    Put16(request, 16, 3);
    Put16(request, 18, 0xC0);
    Put16(request, 20, multiple);
    Put32(request, 24, offset);
    Put16(request, 28, wanted);
    Put16(request, 30, unit);
    return request;
}

struct Bar {
    std::uint32_t date = 0;
    std::int32_t open = 0, high = 0, low = 0, close = 0;
    std::uint32_t volume = 0;
    std::int32_t amount = 0;
};

std::vector<Bar> Bars(const Bytes& answer)
{
    std::vector<Bar> bars;
    if (answer.size() < 32 || U16(answer, 0) != 0x0E07)
        return bars;
    const std::size_t n = std::size_t(I32(answer, 16));
    for (std::size_t i = 0; i < n && 32 + 32 * (i + 1) <= answer.size(); ++i) {
        const std::size_t at = 32 + 32 * i;
        bars.push_back({std::uint32_t(I32(answer, at)), I32(answer, at + 4), I32(answer, at + 8), I32(answer, at + 12),
                        I32(answer, at + 16), std::uint32_t(I32(answer, at + 24)), I32(answer, at + 20)});
    }
    return bars;
}

// Every bar whole and in order, each opening near where the one before closed.
void ExpectOneSeries(const std::vector<Bar>& bars, std::int32_t jump)
{
    for (std::size_t i = 0; i < bars.size(); ++i) {
        SCOPED_TRACE("bar " + std::to_string(i));
        EXPECT_LE(bars[i].low, std::min(bars[i].open, bars[i].close));
        EXPECT_GE(bars[i].high, std::max(bars[i].open, bars[i].close));
        EXPECT_GT(bars[i].volume, 0u);
        if (i == 0)
            continue;
        EXPECT_GT(bars[i].date, bars[i - 1].date);
        EXPECT_LE(std::abs(bars[i].open - bars[i - 1].close), std::max(bars[i - 1].close * jump / 1000, 30))
            << bars[i - 1].close << " then " << bars[i].open;
    }
}

// 120 and 240 minutes come as one-minute bars: as many as the bars asked take, whole days up to
// a hundred of them (seventeen made 17 bars of 240 minutes), the newest closing at today's latest
// price (of a share without ex-rights events: those have their gaps).
TEST(LiveMarket, TheLongMinutePeriodsGetWeeksOfMinuteBars)
{
    const standin::MinuteStartClock clock;  // the seeded day stays one day
    const quoteserver::SeededDay today = quoteserver::IntradayDay(0x1101, "600003", kSeed);
    struct Case {
        std::uint16_t multiple, wanted;
        std::size_t bars;
    };
    for (const Case c : {Case{120, 10, 1200}, Case{120, 300, 100 * 240}, Case{240, 300, 100 * 240}, Case{1, 300, 300}}) {
        SCOPED_TRACE(c.multiple);
        const Bytes answer = quoteserver::KLineAnswer(KLineRequest(0x1101, "600003", 0xC0, c.multiple, 0, c.wanted), kSeed);
        const std::vector<Bar> bars = Bars(answer);
        ASSERT_EQ(bars.size(), c.bars);
        EXPECT_EQ(std::size_t(I32(answer, 24)), c.bars) << "the next offset counts minutes";
        EXPECT_EQ(bars.back().close, today.latest);
        ExpectOneSeries(bars, 12);
    }
}

// A period of days longer than one comes as the day bars its count of bars takes, up to the
// whole history (the page makes the weeks of them): 300 weeks asked as 300 days were 60 weeks.
TEST(LiveMarket, APeriodOfSeveralDaysGetsTheDaysItsBarsTake)
{
    struct Case {
        const char* name;
        std::uint16_t multiple, wanted;
        std::size_t days;
    };
    for (const Case c : {Case{"day", 1, 300, 300}, Case{"week", 7, 20, 140}, Case{"week, first page", 7, 300, 1000},
                         Case{"month", 30, 10, 300}, Case{"quarter", 90, 5, 450}, Case{"year", 360, 300, 1000},
                         Case{"ten days", 10, 30, 300}}) {
        SCOPED_TRACE(c.name);
        const std::vector<Bar> bars =
            Bars(quoteserver::KLineAnswer(KLineRequest(0x1101, "600000", 0x10, c.multiple, 0, c.wanted), kSeed));
        EXPECT_EQ(bars.size(), c.days);
    }
}

// Of a share without ex-rights events: those have their gaps (StandInMarketData).
TEST(LiveMarket, TheHistoryOfEveryPeriodRunsIntoTodaysBarsWithoutAJump)
{
    const standin::MinuteStartClock clock;  // the seeded day stays one day
    const std::string code = "600003";
    const quoteserver::SeededDay today = quoteserver::IntradayDay(0x1101, code, kSeed);
    ASSERT_EQ(today.minutes.size(), 240u);
    struct Case {
        const char* name;
        std::uint16_t unit, multiple, wanted;
        std::int32_t jump;   // the largest gap from one close to the next open, parts of 1,000
        std::size_t perDay;  // bars of a whole day
        std::size_t served, older;  // bars of the first page and of the next (50 asked)
    };
    // Weeks and months come as the day bars their count takes, 15 and 60 minutes as the
    // five-minute bars theirs takes.
    for (const Case c : {Case{"day", 0x10, 1, 300, 12, 1, 300, 50}, Case{"week", 0x10, 7, 40, 12, 1, 280, 350},
                         Case{"month", 0x10, 30, 10, 12, 1, 300, 700}, Case{"1 minute", 0xC0, 1, 600, 12, 240, 600, 50},
                         Case{"5 minutes", 0x30, 1, 300, 12, 48, 300, 50}, Case{"15 minutes", 0x30, 3, 300, 12, 48, 900, 150},
                         Case{"60 minutes", 0x30, 12, 300, 12, 48, 3600, 600}}) {
        SCOPED_TRACE(c.name);
        const Bytes answer = quoteserver::KLineAnswer(KLineRequest(0x1101, code, c.unit, c.multiple, 0, c.wanted), kSeed);
        const std::vector<Bar> bars = Bars(answer);
        ASSERT_EQ(bars.size(), c.served);
        EXPECT_EQ(std::size_t(I32(answer, 24)), c.served) << "the next offset";
        ExpectOneSeries(bars, c.jump);
        // The newest bar closes at today's latest price; the history reaches past today.
        EXPECT_EQ(bars.back().close, today.latest);
        EXPECT_GT(bars.size(), c.perDay);
        const Bar& yesterday = bars[bars.size() - 1 - c.perDay];
        EXPECT_EQ(yesterday.close, today.prevClose) << "yesterday closed at today's previous close";

        // The next page ends right before the first one begins.
        const std::vector<Bar> older = Bars(
            quoteserver::KLineAnswer(KLineRequest(0x1101, code, c.unit, c.multiple, std::uint16_t(c.served), 50), kSeed));
        ASSERT_EQ(older.size(), c.older);
        EXPECT_LT(older.back().date, bars.front().date);
        std::vector<Bar> joined = older;
        joined.insert(joined.end(), bars.begin(), bars.end());
        ExpectOneSeries(joined, c.jump);
    }
}

// A past day closes off the day before by what its market moves in a day, in the price steps
// its decimals give: a currency pair parts of a per cent, a Shanghai B share tenths of a cent.
TEST(LiveMarket, APastDayMovesAsItsMarketDoesInItsOwnPriceSteps)
{
    struct Case {
        std::uint16_t market;
        const char* code;
        std::int64_t reach;  // the largest close-to-close move, parts of 10,000
        std::int32_t tick;
    };
    for (const Case c : {Case{0x8101, "USDJPY", 53, 10}, Case{0x8101, "EURUSD", 53, 1}, Case{0x8101, "AUDUSD", 53, 1},
                         Case{0x1101, "600000", 340, 10}, Case{0x1102, "900901", 340, 1},
                         Case{0x1102, "900905", 340, 1}}) {
        SCOPED_TRACE(c.code);
        const std::vector<quoteserver::SeededDay> days = quoteserver::SeededHistory(c.market, c.code, kSeed, 300);
        ASSERT_EQ(days.size(), 300u);
        bool offCents = false;
        for (std::size_t k = 1; k < days.size(); ++k) {
            const quoteserver::SeededDay& day = days[k];
            ASSERT_GT(day.prevClose, 0);
            EXPECT_LE(std::abs(std::int64_t(day.latest) - day.prevClose) * 10000, c.reach * day.prevClose) << day.date;
            for (const quoteserver::DayMinute& m : day.minutes) {
                ASSERT_EQ(m.price % c.tick, 0) << day.date;
                offCents = offCents || m.price % 10 != 0;
            }
        }
        EXPECT_EQ(offCents, c.tick < 10) << "prices between the cents";
    }
}

// A bar's amount is its money in yuan: a share's lies between its low and high times its shares;
// an index's day is more than the field holds and is held at the largest it takes, never wrapped
// below zero.
TEST(LiveMarket, ABarsAmountIsItsMoneyAndAnIndexDayIsHeldAtTheFieldsLargest)
{
    const struct {
        std::uint16_t market;
        const char* code;
        std::uint16_t unit;
    } cases[] = {{0x1101, "600000", 0x10}, {0x1101, "600000", 0x30}, {0x1100, "000001", 0x10}, {0x1100, "000001", 0x30}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " unit " + std::to_string(c.unit));
        const std::vector<Bar> bars = Bars(quoteserver::KLineAnswer(KLineRequest(c.market, c.code, c.unit, 1, 0, 20), kSeed));
        ASSERT_FALSE(bars.empty());
        for (const Bar& bar : bars) {
            EXPECT_GT(bar.amount, 0);
            if (c.market == 0x1100)
                continue;
            const double shares = double(bar.volume) * 100.0;
            EXPECT_GE(double(bar.amount), bar.low / 1000.0 * shares * 0.99);
            EXPECT_LE(double(bar.amount), bar.high / 1000.0 * (shares + 100.0) * 1.01);
        }
    }
}

TEST(LiveMarket, WithTheMarketClockTodaysBarsEndAtItsMinute)
{
    const quoteserver::SeededDay today = quoteserver::IntradayDay(0x1201, "000002", kSeed);
    constexpr int kMinute = 32;
    // At the minute's last second, when all its trades are in.
    constexpr std::uint32_t kLastSecond = 59;
    const std::vector<Bar> days =
        Bars(quoteserver::KLineAnswer(KLineRequest(0x1201, "000002", 0x10, 1, 0, 5), kSeed, kMinute, kLastSecond));
    ASSERT_EQ(days.size(), 5u);
    EXPECT_EQ(days.back().close, today.minutes[kMinute].price);
    const std::vector<Bar> fives =
        Bars(quoteserver::KLineAnswer(KLineRequest(0x1201, "000002", 0x30, 1, 0, 60), kSeed, kMinute, kLastSecond));
    ASSERT_EQ(fives.size(), 60u);
    // 33 minutes: six whole bars and the open seventh, which opens at its first trade.
    EXPECT_EQ(fives.back().close, today.minutes[kMinute].price);
    EXPECT_EQ(fives.back().open, today.minutes[30].open);
    ExpectOneSeries(fives, 12);
}

// With the market clock running, every push of the asked codes stands at the clock's minute,
// the first one (tick 0) too: a push at the day's last minute would sort before the answered
// ticks of a tick list.
TEST(LiveMarket, WithTheMarketClockEveryPushOfTheAskedCodesStandsAtItsMinute)
{
    constexpr int kMinute = 32;
    for (const std::uint32_t tick : {0u, 1u, 75u}) {
        const Bytes push = quoteserver::AskedCodesPush({Code(0x1101, "600000")}, kSeed, tick, kMinute);
        ASSERT_EQ(I32(push, 16), 1) << tick;
        EXPECT_EQ(U16(push, 20 + 8), kMinute) << tick;
    }
}

// The minutes of one instrument's intraday chart as the pushes fill them: the answered day up to
// its last minute, then a cumulative quote's growth goes to the minute it names (or the newest
// one, for a minute already passed) and a minute push's volume to its own minute.
struct MinuteTally {
    std::vector<std::uint32_t> volumes;
    std::uint32_t total = 0;

    MinuteTally(const quoteserver::SeededDay& day, int lastMinute)
    {
        for (int i = 0; i <= lastMinute; ++i)
            volumes.push_back(std::uint32_t(day.minutes[std::size_t(i)].volume));
        total = day.minutes[std::size_t(lastMinute)].total;
        volumes.resize(day.minutes.size(), 0);
        filled = lastMinute + 1;
    }
    std::size_t Into(int minute)
    {
        if (minute >= filled)
            filled = minute + 1;
        return std::size_t(std::min(filled - 1, int(volumes.size()) - 1));
    }
    void Quote(int minute, std::uint32_t volume)
    {
        if (volume > total)
            volumes[Into(minute)] += volume - total;
        total = std::max(total, volume);
    }
    void MinuteVolume(int minute, std::uint32_t volume)
    {
        volumes[Into(minute)] += volume;
        total += volume;
    }

private:
    int filled = 0;
};

std::string CodeKey(const Bytes& code) { return std::to_string(U16(code, 0)) + std::string(code.begin() + 2, code.end()); }

// Without a clock the seeded day has traded to 14:59 and the pushes trade its last minute, one
// market second a tick, up to 15:00: then the day has closed and nothing changes. No minute gets
// more than its share: the last one less than twice the day's busiest (the old pushes piled
// thousands of lots on it, a new deal every few seconds without an end).
TEST(LiveMarket, WithoutAClockThePushesTradeTheLastMinuteUntilTheClose)
{
    const std::vector<Bytes> codes = StockMarketCodes();
    std::map<std::string, MinuteTally> tallies;
    std::map<std::string, quoteserver::SeededDay> days;
    for (const Bytes& code : codes) {
        const quoteserver::SeededDay day = quoteserver::IntradayDay(U16(code, 0), std::string(code.begin() + 2, code.end()), kSeed);
        days.emplace(CodeKey(code), day);
        tallies.emplace(CodeKey(code), MinuteTally(day, 239));
    }
    for (const Record& r : Records(quoteserver::QuoteListAnswer(QuoteListRequest(codes), kSeed), 20, codes.size())) {
        EXPECT_EQ(r.minute, 239) << r.code;
        EXPECT_EQ(r.volume, days.at(std::to_string(r.market) + r.code).volume) << r.code << ": the answered day, no more";
    }
    std::map<std::string, Record> last;
    for (std::uint32_t tick = 1; tick <= 600; ++tick) {
        const std::vector<Bytes> changed = quoteserver::ChangingCodes(codes, kSeed, tick);
        if (tick >= quoteserver::kClosingTick) {
            EXPECT_TRUE(changed.empty()) << "tick " << tick << ": after the close";
            continue;
        }
        const Bytes push = quoteserver::AskedCodesPush(changed, kSeed, tick);
        for (const Record& r : Records(push, 20, changed.size())) {
            const std::string key = std::to_string(r.market) + r.code;
            EXPECT_EQ(r.minute, 239) << key;
            tallies.at(key).Quote(r.minute, r.volume);
            last[key] = r;
        }
    }
    // After the close the quotes keep their closing figures, and a push's time stays at the end.
    const Bytes late = quoteserver::AskedCodesPush(codes, kSeed, 600);
    const std::vector<Record> closing = Records(late, 20, codes.size());
    ASSERT_EQ(closing.size(), codes.size());
    std::size_t at = 20;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const std::string key = CodeKey(codes[i]);
        SCOPED_TRACE(key);
        const quoteserver::SeededDay& day = days.at(key);
        EXPECT_EQ(closing[i].volume, last.at(key).volume);
        EXPECT_EQ(closing[i].last, last.at(key).last);
        EXPECT_EQ(closing[i].minute, 239);
        EXPECT_EQ(U16(late, at + 10), quoteserver::kClosingTick - 1) << "the last second of 14:59";
        at += IsIndex(U16(codes[i], 0)) ? 112 : 144;
        const MinuteTally& tally = tallies.at(key);
        std::uint32_t busiest = 0;
        for (int m = 0; m < 239; ++m) {
            EXPECT_EQ(tally.volumes[std::size_t(m)], std::uint32_t(day.minutes[std::size_t(m)].volume)) << "minute " << m;
            busiest = std::max(busiest, tally.volumes[std::size_t(m)]);
        }
        EXPECT_GT(tally.volumes[239], std::uint32_t(day.minutes[239].volume)) << "the pushes traded before the close";
        EXPECT_LT(tally.volumes[239], 2 * busiest);
    }
}

// Told to keep trading (the road checks), the last minute runs on past the close without a clock;
// a clock still closes its day.
TEST(LiveMarket, TheLastMinuteTradesOnWhenToldToKeepTrading)
{
    const std::vector<Bytes> codes = StockMarketCodes();
    quoteserver::KeepLastMinuteTrading(true);
    std::size_t late = 0, clocked = 0;
    for (std::uint32_t tick = quoteserver::kClosingTick; tick < quoteserver::kClosingTick + 30; ++tick) {
        late += quoteserver::ChangingCodes(codes, kSeed, tick).size();
        clocked += quoteserver::ChangingCodes(codes, kSeed, tick, quoteserver::kClosedMinute).size();
    }
    const quoteserver::SeededDay day = quoteserver::IntradayDay(U16(codes[0], 0), std::string(codes[0].begin() + 2, codes[0].end()), kSeed);
    const quoteserver::LiveQuote before = quoteserver::LiveQuoteAt(day, codes[0].data(), kSeed, quoteserver::kClosingTick - 1);
    const quoteserver::LiveQuote after = quoteserver::LiveQuoteAt(day, codes[0].data(), kSeed, quoteserver::kClosingTick + 30);
    quoteserver::KeepLastMinuteTrading(false);
    EXPECT_GT(late, 0u) << "no change after the closing tick";
    EXPECT_EQ(clocked, 0u) << "a clock's closed day traded";
    EXPECT_GT(after.volume, before.volume);
    EXPECT_EQ(quoteserver::LiveQuoteAt(day, codes[0].data(), kSeed, quoteserver::kClosingTick + 30).volume,
              quoteserver::LiveQuoteAt(day, codes[0].data(), kSeed, quoteserver::kClosingTick - 1).volume)
        << "closed again once no longer told";
}

// With the market clock the quotes of the asked codes run on from the clock's minute, the day's
// volume up to it (they gave the whole day's at any minute, piled on the running one). A minute
// opens with what it traded at its first second and grows by its own trades: a client that sums
// the minute push and the quote pushes of each second gets each minute's volume exactly (the old
// clock put a minute's whole volume at its start and the pushed deals on top), no minute after
// the clock's carries anything, and from 15:00 nothing trades: the quote's time stays at the
// day's last minute and a list asked then holds the last push's figures.
TEST(LiveMarket, WithTheMarketClockEveryMinuteCarriesItsShareAndNothingTradesAfterTheClose)
{
    const std::vector<Bytes> codes = {Code(0x1101, "600000"), Code(0x1101, "600003"), Code(0x1201, "000002"),
                                      Code(0x110E, "000001")};
    constexpr int kStart = 234;
    std::map<std::string, MinuteTally> tallies;
    std::map<std::string, quoteserver::SeededDay> days;
    for (const Bytes& code : codes) {
        const quoteserver::SeededDay day = quoteserver::IntradayDay(U16(code, 0), std::string(code.begin() + 2, code.end()), kSeed);
        days.emplace(CodeKey(code), day);
        tallies.emplace(CodeKey(code), MinuteTally(day, kStart - 1));
    }
    for (const Record& r : Records(quoteserver::QuoteListAnswer(QuoteListRequest(codes), kSeed, 0, kStart), 20, codes.size())) {
        quoteserver::SeededDay day = days.at(std::to_string(r.market) + r.code);
        quoteserver::CutDayAt(day, kStart, 0);
        EXPECT_EQ(r.minute, kStart) << r.code;
        EXPECT_EQ(r.volume, day.volume) << r.code << ": the minute's trades of its first second";
        EXPECT_EQ(r.last, day.latest) << r.code;
    }
    std::map<std::string, Record> pushed;
    for (int minute = kStart; minute < quoteserver::kClosedMinute; ++minute) {
        const Bytes opening = quoteserver::MinutePush(codes, kSeed, minute);
        ASSERT_EQ(std::size_t(I32(opening, 16)), codes.size());
        for (std::size_t i = 0; i < codes.size(); ++i) {
            const std::size_t at = 20 + 36 * i;
            MinuteTally& tally = tallies.at(CodeKey(codes[i]));
            for (std::size_t m = std::size_t(minute); m < tally.volumes.size(); ++m)
                ASSERT_EQ(tally.volumes[m], 0u) << CodeKey(codes[i]) << " minute " << m << " before the clock reached it";
            tally.MinuteVolume(U16(opening, at + 12), std::uint32_t(I32(opening, at + 20)));
        }
        for (std::uint32_t second = 0; second < 60; ++second) {
            for (const Record& r : Records(quoteserver::RunningQuotePush(codes, kSeed, minute, int(second), second), 20,
                                           codes.size()))
                tallies.at(std::to_string(r.market) + r.code).Quote(r.minute, r.volume);
            const std::vector<Bytes> changed = quoteserver::ChangingCodes(codes, kSeed, second, minute);
            for (const Record& r : Records(quoteserver::AskedCodesPush(changed, kSeed, second, minute), 20, changed.size())) {
                const std::string key = std::to_string(r.market) + r.code;
                EXPECT_EQ(r.minute, minute) << key;
                tallies.at(key).Quote(r.minute, r.volume);
                pushed[key] = r;
            }
        }
    }
    EXPECT_TRUE(quoteserver::ChangingCodes(codes, kSeed, 1, quoteserver::kClosedMinute).empty());
    // A list asked after the close (the pushes have stopped, and with them the ticks).
    const std::vector<Record> closed =
        Records(quoteserver::QuoteListAnswer(QuoteListRequest(codes), kSeed, 59, quoteserver::kClosedMinute), 20, codes.size());
    ASSERT_EQ(closed.size(), codes.size());
    for (const Record& r : closed) {
        const std::string key = std::to_string(r.market) + r.code;
        SCOPED_TRACE(key);
        const quoteserver::SeededDay& day = days.at(key);
        EXPECT_EQ(r.minute, 239);
        const MinuteTally& tally = tallies.at(key);
        EXPECT_EQ(r.volume, tally.total) << "no volume after the close";
        EXPECT_EQ(r.volume, day.volume);
        ASSERT_TRUE(pushed.count(key));
        EXPECT_EQ(pushed.at(key).minute, 239);
        EXPECT_EQ(r.volume, pushed.at(key).volume);
        EXPECT_EQ(r.last, pushed.at(key).last);
        for (std::size_t m = std::size_t(kStart); m < day.minutes.size(); ++m)
            EXPECT_EQ(tally.volumes[m], std::uint32_t(day.minutes[m].volume)) << "minute " << m;
    }
}

TEST(LiveMarket, APastDaysMinutesAgreeWithItsDayBar)
{
    const std::vector<Bar> days = Bars(quoteserver::KLineAnswer(KLineRequest(0x1101, "600003", 0x10, 1, 0, 10), kSeed));
    ASSERT_EQ(days.size(), 10u);
    const Bar& bar = days[4];
    const quoteserver::SeededDay day = quoteserver::IntradayDay(0x1101, "600003", kSeed, std::int32_t(bar.date));
    ASSERT_EQ(day.minutes.size(), 240u);
    EXPECT_EQ(day.open, bar.open);
    EXPECT_EQ(day.high, bar.high);
    EXPECT_EQ(day.low, bar.low);
    EXPECT_EQ(day.latest, bar.close);
    EXPECT_EQ(day.prevClose, days[3].close);
}

// A multi-day page asks its days back as ~i: the i-th of the days the exchange has closed, each
// with its own date, trading days only. While the session runs ~0 is the day before the trading
// date; once it is over (the page then asks a day more) the trading date itself, so that the
// page's days end on it (the oldest of its days was dropped for one older still).
TEST(LiveMarket, TheDaysBackOfAHistoryRequestAreTradingDays)
{
    const struct {
        const char* moment;  // UTC
        std::vector<std::int32_t> back;  // ~0, ~1, ~2
    } cases[] = {
        {"2026-12-29 02:00:00", {20261228, 20261225, 20261224}},  // Tuesday 10:00
        {"2026-12-29 09:00:00", {20261229, 20261228, 20261225}},  // Tuesday 17:00
        {"2026-12-31 16:30:00", {20261231, 20261230, 20261229}},  // New Year's Day 00:30
        {"2027-01-02 03:00:00", {20261231, 20261230, 20261229}},  // Saturday 11:00
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.moment);
        ASSERT_TRUE(standin::SetClock(c.moment));
        std::vector<std::int32_t> answered;
        for (int i = 0; i < 3; ++i) {
            Bytes request(40, 0);
            Put16(request, 0, 0x0304);
            Put16(request, 20, 0x1101);
            std::memcpy(request.data() + 22, "600000", 6);
            Put32(request, 28, ~i);
            const Bytes answer = quoteserver::IntradayAnswer(request, kSeed);
            ASSERT_GE(answer.size(), 20u) << i;
            answered.push_back(I32(answer, 16));
        }
        EXPECT_EQ(answered, c.back);
    }
    standin::Clock() = {};
}

// The trading date asked as a day back (~0 once the session is over on the clock) is the day as
// the running session stands, as day 0 is: a session at its second minute gives two minutes.
// (The whole seeded day beside a session just begun had the pushes land on its 15:00.)
TEST(LiveMarket, TheTradingDateAskedAsADayBackStandsAsTheSessionDoes)
{
    ASSERT_TRUE(standin::SetClock("2026-12-29 09:00:00"));  // Tuesday 17:00
    const auto minutes = [](std::int32_t day, int lastMinute) {
        Bytes request(40, 0);
        Put16(request, 0, 0x0304);
        Put16(request, 20, 0x1101);
        std::memcpy(request.data() + 22, "600000", 6);
        Put32(request, 28, std::uint32_t(day));
        const Bytes answer = quoteserver::IntradayAnswer(request, kSeed, lastMinute);
        EXPECT_GE(answer.size(), 140u);
        return answer.size() < 140 ? std::pair<std::int32_t, int>{0, -1}
                                   : std::pair<std::int32_t, int>{I32(answer, 16), int(U16(answer, 136))};
    };
    EXPECT_EQ(minutes(~0, 1), std::make_pair(std::int32_t(20261229), 2));
    EXPECT_EQ(minutes(0, 1).second, 2);
    EXPECT_EQ(minutes(~1, 1), std::make_pair(std::int32_t(20261228), 240)) << "an earlier day stays whole";
    standin::Clock() = {};
}

// The statements of one report hold together as a company's do; `value` gives figure 1 to 39.
// A year's report puts the share price at 12 to 35 times the earnings; a half-year's at twice that.
template <typename Value>
void ExpectStatementsAddUp(const Value& value, double price, bool yearReport)
{
    const double shares = value(3) * 10.0;  // ten thousands of shares, in thousands of yuan per yuan
    const auto near = [](double a, double b) { return std::abs(a - b) <= std::abs(b) * 1e-4 + 1e-3; };
    EXPECT_TRUE(near(value(35), value(32) / shares)) << "每股收益 " << value(35) << " 净利润 " << value(32);
    EXPECT_TRUE(near(value(36), value(21) / shares)) << "每股净资产 " << value(36) << " 股东权益 " << value(21);
    EXPECT_TRUE(near(value(20), value(19) / shares)) << "每股公积金";
    EXPECT_TRUE(near(value(34), value(33) / shares)) << "每股未分配";
    EXPECT_TRUE(near(value(39), value(32) / value(21) * 100.0)) << "净资收益率 " << value(39);
    EXPECT_TRUE(near(value(38), value(21) / value(12) * 100.0)) << "股东权益比 " << value(38);
    EXPECT_TRUE(near(value(12), value(21) + value(17) + value(18))) << "总资产 = 股东权益 + 负债";
    EXPECT_LT(value(13) + value(14) + value(15) + value(16), value(12)) << "the assets' parts";
    EXPECT_LT(value(1), value(13)) << "应收款 inside the current assets";
    EXPECT_TRUE(near(value(30), value(25) + value(26) + value(27) + value(28) + value(29))) << "利润总额";
    EXPECT_LT(value(31), value(30)) << "税后利润 under 利润总额";
    EXPECT_LE(value(32), value(31)) << "净利润 at most 税后利润";
    EXPECT_LT(value(23), value(22)) << "主营利润 under 主营收入";
    EXPECT_LT(value(25), value(23)) << "营业利润 under 主营利润";
    EXPECT_LT(value(37), value(36) * 1.0001) << "调整每股净资";
    EXPECT_GE(value(38), 20.0);
    EXPECT_LE(value(38), 80.0);
    ASSERT_GT(price, 0.0);
    const double multiple = price / value(35);
    EXPECT_GE(multiple, yearReport ? 12.0 * 0.8 : 12.0 * 1.7) << "市盈率";
    EXPECT_LE(multiple, yearReport ? 35.0 * 1.3 : 35.0 * 2.6) << "市盈率";
    EXPECT_GE(price / value(36), 0.7) << "市净率";
    EXPECT_LE(price / value(36), 9.0) << "市净率";
}

// The latest finance records sent after a login name every listed share (no index) and every
// Hong Kong share (whose 财 tab listed its rows without values), each with circulating shares
// that a seeded day's volume turns between 1% and 3% of (a Hong Kong day counts ten times the
// shares: its lot is 1,000), inside a total share capital made of its parts (a float ratio over
// 100% showed in the linked analysis). The parts are drawn apart from each other: the B and H
// shares of a company came out alike.
TEST(LiveMarket, TheLatestFinanceRecordsGiveEveryShareItsCirculatingShares)
{
    // 4 January 2027: the newest report out is the half-year's of 2026.
    ASSERT_TRUE(standin::SetClock("2027-01-04 02:00"));
    const std::vector<Bytes> shares = quoteserver::FinanceShareCodes();
    ASSERT_FALSE(shares.empty());
    const std::vector<Bytes> listed = quoteserver::ListedShareCodes();
    ASSERT_TRUE(std::equal(listed.begin(), listed.end(), shares.begin())) << "the listed shares first";
    std::set<std::uint16_t> markets;
    for (const Bytes& share : shares) markets.insert(U16(share, 0));
    for (const std::uint16_t hongKong : {0x2101, 0x2201})
        EXPECT_TRUE(markets.count(hongKong)) << std::hex << hongKong;
    const Bytes records = quoteserver::LatestFinanceAnswer(shares, kSeed);
    standin::Clock() = {};
    ASSERT_EQ(U16(records, 0), 0x0801);
    ASSERT_EQ(U16(records, 16), shares.size());
    ASSERT_EQ(records.size(), 20 + 168 * shares.size());
    int alikeBAndH = 0;
    for (std::size_t i = 0; i < shares.size(); ++i) {
        const std::size_t at = 20 + 168 * i;
        EXPECT_EQ(Bytes(records.begin() + std::ptrdiff_t(at), records.begin() + std::ptrdiff_t(at + 8)), shares[i]);
        const std::uint16_t market = U16(records, at);
        EXPECT_TRUE(quoteserver::HasStockBody(market) || (market & 0xF000) == 0x2000);
        float tenThousands = 0;
        std::memcpy(&tenThousands, records.data() + at + 12 + 4 * 8, 4);
        const double dayShares = double(quoteserver::kSeededDayVolume) / 100.0 * quoteserver::SharesPerLot(market);
        const double turnover = dayShares / (double(tenThousands) * 10000.0);
        EXPECT_GE(turnover, 0.01) << i;
        EXPECT_LE(turnover, 0.031) << i;
        const auto value = [&](int number) {
            float v = 0;
            std::memcpy(&v, records.data() + at + 8 + 4 * std::size_t(number), 4);
            return double(v);
        };
        double parts = 0;
        for (int number = 4; number <= 11; ++number) {
            EXPECT_LT(value(number), value(3)) << i << " part " << number;
            parts += value(number);
        }
        EXPECT_NEAR(value(3), parts, parts * 1e-6) << i;
        constexpr int kBShares = 7, kHShares = 8;
        if (std::abs(value(kBShares) - value(kHShares)) < value(3) * 0.01) ++alikeBAndH;
        // The finance panel shows a figure past a 32-bit integer as an empty cell (00001's 总资产
        // did, 25157亿 in thousands of yuan).
        for (int number = 1; number <= 39; ++number)
            EXPECT_LT(std::abs(value(number)), 2147483647.0) << i << " figure " << number;
        // Per-share figures in yuan and the two ratios in per cent (the finance panel showed a
        // return on equity of 40483.80%), each the company's totals over its share capital: the
        // panel read 每股收益 6.13, 每股净资产 2.84 beside 净资产收益率 6.58%, and 7.61 undistributed a
        // share of a company whose main income was 1.06亿.
        for (const int perShare : {20, 34, 35, 36, 37})
            EXPECT_GT(value(perShare), 0.0) << i << " per share " << perShare;
        const std::string code = quoteserver::UnpaddedCode(std::string(shares[i].begin() + 2, shares[i].begin() + 8));
        ExpectStatementsAddUp(value, quoteserver::TablePriceOf(market, code, kSeed), false);
    }
    EXPECT_LE(alikeBAndH, int(shares.size()) / 2) << "B and H within 1% of the total at most of the shares";
}

// The finance history answers the reports published by the market clock's date (a half-year's by
// the end of August, a year's by the end of April after it), not four years long past; a report
// reads the same whenever it is asked, each adds up, and a half-year earns about half its year.
TEST(LiveMarket, TheFinanceHistoryIsTheLastFourYearsOfReportsTheClockHasSeen)
{
    const Bytes share = quoteserver::ListedShareCodes().front();
    const std::string code(share.begin() + 2, share.begin() + 8);
    Bytes request(28, 0);
    Put16(request, 0, 0x0802);
    std::copy(share.begin(), share.end(), request.begin() + 20);
    std::copy(share.begin(), share.end(), request.begin() + 8);
    const struct {
        const char* moment;  // UTC
        std::int32_t oldest, newest;
    } cases[] = {
        {"2027-01-04 02:00", 20221231, 20260630},
        {"2027-04-30 08:00", 20221231, 20260630},
        {"2027-04-30 17:00", 20230630, 20261231},  // 1 May in market time
        {"2027-08-31 10:00", 20230630, 20261231},
        {"2027-09-01 02:00", 20231231, 20270630},
    };
    std::map<std::int32_t, Bytes> seen;  // a report's record by its date
    for (const auto& c : cases) {
        SCOPED_TRACE(c.moment);
        ASSERT_TRUE(standin::SetClock(c.moment));
        const Bytes answer = quoteserver::FinanceAnswer(request, kSeed);
        standin::Clock() = {};
        ASSERT_EQ(U16(answer, 16), 8);
        ASSERT_EQ(answer.size(), 20u + 8 * 160);
        EXPECT_EQ(I32(answer, 20), c.oldest);
        EXPECT_EQ(I32(answer, 20 + 7 * 160), c.newest);
        std::map<int, double> yearProfit;
        for (std::size_t r = 0; r < 8; ++r) {
            const std::size_t at = 20 + 160 * r;
            const std::int32_t date = I32(answer, at);
            SCOPED_TRACE(date);
            EXPECT_TRUE(date % 10000 == 630 || date % 10000 == 1231);
            if (r > 0) {
                // Half-years in turn: 30 June after 31 December and 31 December after 30 June.
                const std::int32_t before = I32(answer, at - 160);
                EXPECT_EQ(date, before % 10000 == 630 ? before + 601 : before + 10000 - 601);
            }
            const auto value = [&](int number) {
                float v = 0;
                std::memcpy(&v, answer.data() + at + 4 * std::size_t(number), 4);
                return double(v);
            };
            ExpectStatementsAddUp(value, quoteserver::TablePriceOf(U16(share, 0), code, kSeed), date % 10000 == 1231);
            // A year's profit under its year, a half-year's under the year negated.
            yearProfit[date % 10000 == 1231 ? date / 10000 : -(date / 10000)] = value(32);
            const Bytes record(answer.begin() + std::ptrdiff_t(at), answer.begin() + std::ptrdiff_t(at + 160));
            if (const auto before = seen.find(date); before != seen.end()) {
                EXPECT_EQ(before->second, record) << "a published report changed";
            }
            seen[date] = record;
        }
        for (const auto& [year, profit] : yearProfit)
            if (year < 0 && yearProfit.count(-year)) {
                EXPECT_GT(profit / yearProfit[-year], 0.4) << "half-year of " << -year;
                EXPECT_LT(profit / yearProfit[-year], 0.6) << "half-year of " << -year;
            }
    }
}

// A request of the code's ticks of one of the tick answers' types (0x0603, 0x0B08, 0x0601).
Bytes TickRequest(std::uint16_t type, const Bytes& code)
{
    Bytes request(20, 0);
    Put16(request, 0, type);
    request.insert(request.end(), code.begin(), code.end());
    request.resize(40, 0);
    return request;
}

struct Trade {
    int minute = 0, second = 0;
    std::int32_t price = 0;
    std::uint32_t volume = 0;
};

std::vector<Trade> Trades(const Bytes& answer)
{
    std::vector<Trade> out;
    const std::size_t n = answer.size() >= 20 ? std::size_t(I32(answer, 16)) : 0;
    for (std::size_t i = 0; i < n && 20 + quoteserver::kTickSize * (i + 1) <= answer.size(); ++i) {
        const std::size_t at = 20 + quoteserver::kTickSize * i;
        out.push_back({U16(answer, at), answer[at + 3], I32(answer, at + 4), std::uint32_t(I32(answer, at + 8))});
    }
    return out;
}


// At a share-clock moment a future (09:00-11:30, 13:30-15:00) and a Hong Kong share (10:00-12:30,
// 14:30-16:00) answer at their own sessions' minute: the intraday page's minutes and the tick
// list's trades go as far as that minute and second, no further and no shorter.
TEST(LiveMarket, AFutureAndAHongKongShareAnswerAtTheirOwnMinute)
{
    struct Own {
        int minute, second;  // -1: not yet open
    };
    struct Case {
        int clockMinute, second;
        Own share, future, hongKong;
    } cases[] = {
        {10, 30, {10, 30}, {40, 30}, {-1, 0}},      // 09:40:30, before Hong Kong's opening
        {30, 0, {30, 0}, {60, 0}, {0, 0}},          // 10:00:00, Hong Kong's first minute
        {119, 59, {119, 59}, {149, 59}, {89, 59}},  // the share lunch: the future's too
        {150, 20, {150, 20}, {150, 20}, {149, 59}}, // 13:30:20: Hong Kong's lunch
        {239, 59, {239, 59}, {239, 59}, {179, 59}}, // 14:59:59, the share and future's last minute
    };
    const Bytes codes[] = {Code(0x1101, "600000"), Code(0x4001, "CU0000"), Code(0x2101, "00001")};
    for (const Case& c : cases) {
        const Own* owns[] = {&c.share, &c.future, &c.hongKong};
        for (std::size_t k = 0; k < 3; ++k) {
            SCOPED_TRACE(std::to_string(c.clockMinute) + ":" + std::to_string(c.second) + " " +
                         std::string(codes[k].begin() + 2, codes[k].end()));
            const Own own = *owns[k];
            Bytes trend(28, 0);
            Put16(trend, 0, 0x0301);
            std::copy(codes[k].begin(), codes[k].end(), trend.begin() + 20);
            const Bytes answer = quoteserver::IntradayAnswer(trend, kSeed, c.clockMinute, std::uint32_t(c.second));
            ASSERT_GE(answer.size(), 18u);
            // Before its opening a code stands in its first minute with nothing traded.
            EXPECT_EQ(U16(answer, 16), std::max(own.minute, 0) + 1);
            const quoteserver::SeededDay day = quoteserver::DayOfCodeImage(codes[k].data(), kSeed);
            const std::size_t traded = std::size_t(std::count_if(day.trades.begin(), day.trades.end(), [&](const auto& t) {
                return int(t.minute) < own.minute || (int(t.minute) == own.minute && int(t.second) <= own.second);
            }));
            const std::vector<Trade> ticks =
                Trades(quoteserver::TickListAnswer(TickRequest(0x0603, codes[k]), kSeed, c.clockMinute, std::uint32_t(c.second)));
            EXPECT_EQ(ticks.size(), traded);
            if (!ticks.empty()) {
                EXPECT_LE(ticks.back().minute, own.minute);
            }
        }
    }
}

// On the server's clock (its time of day) every code stands where its own session has traded by
// then: the live quote, its record, the intraday minutes, the tick list, the day's trades and
// today's bar. Hong Kong trades on over the share lunch break and after the share close (the
// share minute index stood at 11:29:59 and closed there); a share's answers are its share-minute
// answers byte for byte.
TEST(LiveMarket, OnTheClocksTimeOfDayEachCodeStandsAtItsOwnSessionsMinute)
{
    constexpr int kNot = -1, kShut = quoteserver::kClosedMinute;
    struct Own {
        int minute, second;  // kNot: not yet open; kShut: closed, the whole day
    };
    struct Case {
        int hhmmss;
        Own share, future, hongKong;
    } cases[] = {
        {85900, {kNot, 0}, {kNot, 0}, {kNot, 0}},     {90010, {kNot, 0}, {0, 10}, {kNot, 0}},
        {93000, {0, 0}, {30, 0}, {kNot, 0}},          {100000, {30, 0}, {60, 0}, {0, 0}},
        {112959, {119, 59}, {149, 59}, {89, 59}},     {113000, {119, 59}, {149, 59}, {90, 0}},
        {121020, {119, 59}, {149, 59}, {130, 20}},    {124500, {119, 59}, {149, 59}, {149, 59}},
        {133020, {150, 20}, {150, 20}, {149, 59}},    {145959, {239, 59}, {239, 59}, {179, 59}},
        {150000, {kShut, 0}, {kShut, 0}, {180, 0}},   {153045, {kShut, 0}, {kShut, 0}, {210, 45}},
        {155959, {kShut, 0}, {kShut, 0}, {239, 59}},  {160500, {kShut, 0}, {kShut, 0}, {kShut, 0}},
    };
    const Bytes codes[] = {Code(0x1101, "600000"), Code(0x4001, "CU0000"), Code(0x2101, "00001")};
    for (const Case& c : cases) {
        const long long t = c.hhmmss / 10000 * 3600LL + c.hhmmss / 100 % 100 * 60 + c.hhmmss % 100;
        const int clock = quoteserver::DayClock(t);
        // The server's tick is the share clock's second, 59 over its lunch break and closed.
        const quoteserver::CodeClock share = quoteserver::ShareClockAt(clock, 0);
        const std::uint32_t tick = share.tick == quoteserver::kBeforeOpenTick ? 0 : share.tick;
        const Own* owns[] = {&c.share, &c.future, &c.hongKong};
        for (std::size_t k = 0; k < 3; ++k) {
            const Bytes& code = codes[k];
            SCOPED_TRACE(std::to_string(c.hhmmss) + " " + std::string(code.begin() + 2, code.end()));
            const Own own = *owns[k];
            const quoteserver::SeededDay day = quoteserver::DayOfCodeImage(code.data(), kSeed);
            const auto tradedBy = [&](const quoteserver::DayTrade& d) {
                return own.minute == kShut || int(d.minute) < own.minute ||
                       (int(d.minute) == own.minute && int(d.second) <= own.second);
            };
            const std::size_t traded = std::size_t(std::count_if(day.trades.begin(), day.trades.end(), tradedBy));
            Bytes trend(28, 0);
            Put16(trend, 0, 0x0301);
            std::copy(code.begin(), code.end(), trend.begin() + 20);
            const Bytes intraday = quoteserver::IntradayAnswer(trend, kSeed, clock, tick);
            ASSERT_GE(intraday.size(), 18u);
            EXPECT_EQ(U16(intraday, 16), own.minute == kShut ? 240 : std::max(own.minute, 0) + 1);
            const Bytes ticks = quoteserver::TickListAnswer(TickRequest(0x0603, code), kSeed, clock, tick);
            EXPECT_EQ(Trades(ticks).size(), traded);
            EXPECT_EQ(Trades(quoteserver::DetailAnswer(TickRequest(0x0601, code), kSeed, clock, tick)).size(), traded);
            // The quote is its latest trade, the record at its minute.
            const quoteserver::LiveQuote q = quoteserver::LiveQuoteAt(day, code.data(), kSeed, tick, clock);
            EXPECT_EQ(q.last, traded ? day.trades[traded - 1].price : day.prevClose);
            EXPECT_EQ(q.volume, traded ? day.trades[traded - 1].total : 0u);
            const Bytes push = quoteserver::AskedCodesPush({code}, kSeed, tick, clock);
            ASSERT_EQ(I32(push, 16), 1);
            EXPECT_EQ(U16(push, 28), std::clamp(own.minute, 0, 239));
            const Bytes kline = quoteserver::KLineAnswer(
                KLineRequest(U16(code, 0), std::string(code.begin() + 2, code.end()), 0x10, 1, 0, 2), kSeed, clock, tick);
            const std::vector<Bar> days = Bars(kline);
            ASSERT_FALSE(days.empty());
            if (traded) {
                EXPECT_EQ(days.back().close, q.last);
            }
            // A share reads the clock as the share minute index said it, inside the clock's day.
            if (k == 0 && own.minute != kNot) {
                const int minute = share.minute;
                EXPECT_EQ(intraday, quoteserver::IntradayAnswer(trend, kSeed, minute, tick));
                EXPECT_EQ(ticks, quoteserver::TickListAnswer(TickRequest(0x0603, code), kSeed, minute, tick));
                EXPECT_EQ(push, quoteserver::AskedCodesPush({code}, kSeed, tick, minute));
                EXPECT_EQ(kline, quoteserver::KLineAnswer(KLineRequest(0x1101, "600000", 0x10, 1, 0, 2), kSeed, minute, tick));
            }
        }
    }
}

// The clock's pushes at its time of day: a minute opens (0x0A06) for the codes whose market
// trades in it, at their own minute; the running quotes (0x0A01) carry each code at its own minute
// until its close; a Hong Kong code's tick push is its latest trade by then.
TEST(LiveMarket, TheClocksPushesCarryEachCodeAtItsOwnMinute)
{
    const Bytes share = Code(0x1101, "600000"), future = Code(0x4001, "CU0000"), hongKong = Code(0x2101, "00001");
    struct Case {
        int hhmmss;
        std::vector<std::pair<Bytes, int>> opened, running;  // code and its own minute
    };
    const Case cases[] = {
        {121020, {{hongKong, 130}}, {{share, 119}, {future, 149}, {hongKong, 130}}},
        {153045, {{hongKong, 210}}, {{hongKong, 210}}},
        {110000, {{share, 90}, {future, 120}, {hongKong, 60}}, {{share, 90}, {future, 120}, {hongKong, 60}}},
        {160500, {}, {}},
    };
    const std::vector<Bytes> all = {share, future, hongKong};
    const auto entries = [](const Bytes& push, std::size_t head, std::size_t size) {
        std::vector<std::pair<Bytes, int>> out;
        for (std::size_t at = 20, i = 0; i < std::size_t(I32(push, 16)) && at + head <= push.size(); ++i, at += size)
            out.emplace_back(Bytes(push.begin() + std::ptrdiff_t(at), push.begin() + std::ptrdiff_t(at + 8)),
                             U16(push, at + head - 12));
        return out;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hhmmss);
        const long long t = c.hhmmss / 10000 * 3600LL + c.hhmmss / 100 % 100 * 60 + c.hhmmss % 100;
        const int second = int(t % 60);
        const std::uint32_t tick = quoteserver::ShareClockAt(quoteserver::DayClock(t), 0).tick;
        // The minute push at the minute's first second; its entries are 36 bytes, the minute at 12.
        EXPECT_EQ(entries(quoteserver::MinutePush(all, kSeed, quoteserver::DayClock(t - second)), 24, 36), c.opened);
        // A running record is the code, its minute at 8 and its body: read one code at a time.
        std::vector<std::pair<Bytes, int>> running;
        for (const Bytes& code : all) {
            const Bytes push = quoteserver::RunningQuotePush({code}, kSeed, quoteserver::DayClock(t), second, tick);
            if (I32(push, 16) == 1)
                running.emplace_back(code, U16(push, 28));
        }
        EXPECT_EQ(running, c.running);
        const Bytes ticked = quoteserver::HongKongTickPush({hongKong}, kSeed, quoteserver::DayClock(t), second);
        const bool trading = c.hhmmss < 160000;
        ASSERT_EQ(I32(ticked, 16), trading ? 1 : 0);
        if (trading) {
            const quoteserver::SeededDay day = quoteserver::DayOfCodeImage(hongKong.data(), kSeed);
            const int own = c.running.back().second;
            const auto last = std::find_if(day.trades.rbegin(), day.trades.rend(), [&](const quoteserver::DayTrade& d) {
                return int(d.minute) < own || (int(d.minute) == own && int(d.second) <= second);
            });
            ASSERT_NE(last, day.trades.rend());
            EXPECT_EQ(U16(ticked, 20 + 12), last->minute);
            EXPECT_EQ(ticked[20 + 12 + 3], last->second);
            EXPECT_EQ(I32(ticked, 20 + 12 + 4), last->price);
        }
    }
}

// The tick list, the day's trades and the detail table answer today as the pushes left it: after
// the day's own trades one per push of the code, at the push's time, price and volume, so that a
// list asked after some pushes shows what a list asked before them grew to (it showed the seeded
// day and then jumped). The value panel's figures hold the pushed volume too.
TEST(LiveMarket, TheTickAnswersHoldTheDealsAlreadyPushed)
{
    // Without a clock the pushes trade every few ticks; on a clock the day's own trades, four a
    // minute, are the deals, so a minute's last second has seen three after its first.
    struct Case {
        const char* name;
        Bytes code;
        int clockMinute;
        std::uint32_t tick;
        std::size_t pushes;
    };
    const Case cases[] = {
        {"a Shanghai share without a clock", Code(0x1101, "600003"), -1, 40, 5},
        {"a Shenzhen share without a clock", Code(0x1201, "000004"), -1, 40, 5},
        {"a share at a clock's minute", Code(0x1101, "600007"), 95, 59, 3},
        {"a share at a clock's first minute", Code(0x1201, "000004"), 0, 59, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::uint32_t kTick = c.tick;
        std::vector<Trade> pushed;
        for (std::uint32_t tick = 1; tick <= kTick; ++tick) {
            if (!quoteserver::LiveQuoteChanges(c.code.data(), kSeed, tick, c.clockMinute))
                continue;
            const Bytes push = quoteserver::AskedCodesPush({c.code}, kSeed, tick, c.clockMinute);
            const std::vector<Record> records = Records(push, 20, 1);
            ASSERT_EQ(records.size(), 1u);
            pushed.push_back({records[0].minute, U16(push, 20 + 10), records[0].last, records[0].volume});
        }
        ASSERT_GE(pushed.size(), c.pushes) << "the code hardly changed";
        const std::vector<Trade> before = Trades(quoteserver::TickListAnswer(TickRequest(0x0603, c.code), kSeed, c.clockMinute));
        ASSERT_FALSE(before.empty());
        for (const std::uint16_t type : {0x0603, 0x0B08, 0x0601}) {
            SCOPED_TRACE(type);
            const Bytes request = TickRequest(type, c.code);
            const Bytes answer = type == 0x0601 ? quoteserver::DetailAnswer(request, kSeed, c.clockMinute, kTick)
                                                : quoteserver::TickListAnswer(request, kSeed, c.clockMinute, kTick);
            const std::vector<Trade> trades = Trades(answer);
            ASSERT_EQ(trades.size(), before.size() + pushed.size());
            if (type == 0x0601) {
                EXPECT_EQ(answer, quoteserver::DayTradesAnswer(request, kSeed, c.clockMinute, kTick));
            }
            for (std::size_t i = 0; i < before.size(); ++i)
                EXPECT_EQ(trades[i].volume, before[i].volume) << "the day's own trade " << i;
            for (std::size_t i = 0; i < pushed.size(); ++i) {
                const Trade& t = trades[before.size() + i];
                EXPECT_EQ(t.minute, pushed[i].minute) << i;
                EXPECT_EQ(t.second, pushed[i].second) << i;
                EXPECT_EQ(t.price, pushed[i].price) << i;
                EXPECT_EQ(t.volume, pushed[i].volume) << i;
            }
            EXPECT_GT(trades.back().volume, before.back().volume);
        }
        // A past day's list (0x0604) has nothing pushed into it.
        Bytes dated = TickRequest(0x0604, c.code);
        const std::int32_t yesterday = quoteserver::SeededHistoryDates(2)[1];
        Put32(dated, 32, yesterday);
        EXPECT_EQ(quoteserver::TickListAnswer(dated, kSeed, c.clockMinute, kTick), quoteserver::TickListAnswer(dated, kSeed));
        // The value panel's day volume (0x0606) is the last push's.
        Bytes value(28, 0);
        Put16(value, 0, 0x0606);
        std::copy(c.code.begin(), c.code.end(), value.begin() + 8);
        const Bytes figures = quoteserver::DetailAnswer(value, kSeed, c.clockMinute, kTick);
        ASSERT_GE(figures.size(), 24u);
        EXPECT_EQ(std::uint32_t(I32(figures, 20)), pushed.back().volume);
    }
}

// On the market clock a minute is made of its own trades, whoever asks: the ticks answered up to
// the clock's second are the deals pushed at those seconds, each minute's trend point and
// one-minute bar close at its last trade, cover its trades' range and count their volume, and the
// running quote is the latest trade with the day's range of them all. Before a minute's first
// trade it stands at the minute before's close with nothing traded. (The old clock gave a minute
// its whole seeded volume at its first second and four seeded ticks that were not its deals.)
TEST(LiveMarket, OnTheClockAMinutesTicksPushesBarAndQuoteAreItsOwnTrades)
{
    struct Case {
        std::uint16_t market;
        const char* code;
        int minute, second;
    };
    const Case cases[] = {
        {0x1101, "600000", 0, 0},   {0x1101, "600000", 0, 30},  {0x1201, "000002", 95, 17},
        {0x1201, "000002", 95, 59}, {0x110E, "000001", 200, 44}, {0x1101, "600003", 239, 59},
        {0x1201, "000004", 120, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " at " + std::to_string(c.minute) + ":" + std::to_string(c.second));
        const Bytes code = Code(c.market, c.code);
        const std::uint32_t lot = quoteserver::SharesPerLot(c.market);
        const std::vector<Trade> ticks = Trades(
            quoteserver::TickListAnswer(TickRequest(0x0603, code), kSeed, c.minute, std::uint32_t(c.second)));
        ASSERT_FALSE(ticks.empty());
        EXPECT_EQ(ticks.front().minute, 0);
        EXPECT_EQ(ticks.front().second, 0) << "the day opens with a trade";
        EXPECT_LE(ticks.back().minute * 60 + ticks.back().second, c.minute * 60 + c.second) << "a trade to come";

        // The trend's minutes and today's one-minute bars.
        Bytes trendRequest(28, 0);
        Put16(trendRequest, 0, 0x0301);
        std::copy(code.begin(), code.end(), trendRequest.begin() + 20);
        const Bytes trend = quoteserver::IntradayAnswer(trendRequest, kSeed, c.minute, std::uint32_t(c.second));
        ASSERT_EQ(U16(trend, 16), c.minute + 1);
        const std::vector<Bar> bars = Bars(quoteserver::KLineAnswer(KLineRequest(c.market, c.code, 0xC0, 1, 0, 240), kSeed,
                                                                    c.minute, std::uint32_t(c.second)));
        ASSERT_GE(bars.size(), std::size_t(c.minute + 1));
        const std::size_t firstBar = bars.size() - std::size_t(c.minute + 1);
        std::int32_t close = 0, high = 0, low = 0;
        std::uint32_t total = 0;
        std::size_t next = 0;
        for (int m = 0; m <= c.minute; ++m) {
            SCOPED_TRACE("minute " + std::to_string(m));
            const std::uint32_t before = total;
            std::int32_t first = 0, top = 0, bottom = 0;
            for (; next < ticks.size() && ticks[next].minute == m; ++next) {
                const Trade& t = ticks[next];
                first = first ? first : t.price;
                top = std::max(top ? top : t.price, t.price);
                bottom = std::min(bottom ? bottom : t.price, t.price);
                high = std::max(high ? high : t.price, t.price);
                low = std::min(low ? low : t.price, t.price);
                close = t.price;
                total = t.volume;
            }
            EXPECT_EQ(I32(trend, 156 + 8 * std::size_t(m)), close);
            EXPECT_EQ(std::uint32_t(I32(trend, 160 + 8 * std::size_t(m))), total);
            const Bar& bar = bars[firstBar + std::size_t(m)];
            EXPECT_EQ(bar.close, close);
            EXPECT_EQ(bar.volume, (total - before) / lot);
            if (first) {
                EXPECT_EQ(bar.open, first);
                EXPECT_EQ(bar.high, top);
                EXPECT_EQ(bar.low, bottom);
            } else {
                EXPECT_EQ(m, c.minute) << "only the clock's minute may not have traded yet";
                EXPECT_EQ(bar.high, close);
                EXPECT_EQ(bar.low, close);
            }
        }
        EXPECT_EQ(next, ticks.size());

        // The running quote is the latest trade, the day's range theirs, its count theirs.
        const Bytes push = quoteserver::AskedCodesPush({code}, kSeed, std::uint32_t(c.second), c.minute);
        const std::vector<Record> quote = Records(push, 20, 1);
        ASSERT_EQ(quote.size(), 1u);
        EXPECT_EQ(quote[0].minute, c.minute);
        EXPECT_EQ(quote[0].last, ticks.back().price);
        EXPECT_EQ(quote[0].volume, ticks.back().volume);
        EXPECT_EQ(quote[0].high, high);
        EXPECT_EQ(quote[0].low, low);
        EXPECT_EQ(std::size_t(I32(push, 20 + 28)), ticks.size()) << "the day's deal count";
        if (ticks.back().minute == c.minute) {
            EXPECT_EQ(push[30], ticks.back().second);
        }

        // The pushes of the minute's seconds are its trades at them.
        std::vector<Trade> minuteTicks;
        for (const Trade& t : ticks)
            if (t.minute == c.minute && t.second > 0)
                minuteTicks.push_back(t);
        std::vector<Trade> pushed;
        for (std::uint32_t second = 1; second <= std::uint32_t(c.second); ++second) {
            if (quoteserver::ChangingCodes({code}, kSeed, second, c.minute).empty())
                continue;
            const Bytes at = quoteserver::AskedCodesPush({code}, kSeed, second, c.minute);
            const Record r = Records(at, 20, 1).at(0);
            pushed.push_back({r.minute, at[30], r.last, r.volume});
        }
        ASSERT_EQ(pushed.size(), minuteTicks.size());
        for (std::size_t i = 0; i < pushed.size(); ++i) {
            EXPECT_EQ(pushed[i].minute, minuteTicks[i].minute) << i;
            EXPECT_EQ(pushed[i].second, minuteTicks[i].second) << i;
            EXPECT_EQ(pushed[i].price, minuteTicks[i].price) << i;
            EXPECT_EQ(pushed[i].volume, minuteTicks[i].volume) << i;
        }
    }
}

// A whole day's range holds every one of its trades (a trade on the way to a minute's price
// could stand a step outside the day's high and low).
TEST(LiveMarket, TheDaysHighAndLowHoldEveryTrade)
{
    for (const auto& [market, code] : {std::pair<std::uint16_t, const char*>{0x1101, "600000"}, {0x1201, "000002"},
                                      {0x110E, "000001"}, {0x1101, "600011"}, {0x1201, "000017"}}) {
        SCOPED_TRACE(code);
        const std::vector<Trade> ticks = Trades(quoteserver::TickListAnswer(TickRequest(0x0603, Code(market, code)), kSeed));
        ASSERT_FALSE(ticks.empty());
        const std::vector<Record> quote = Records(quoteserver::QuoteListAnswer(QuoteListRequest({Code(market, code)}), kSeed), 20, 1);
        ASSERT_EQ(quote.size(), 1u);
        for (const Trade& t : ticks) {
            EXPECT_LE(t.price, quote[0].high) << t.minute << ':' << t.second;
            EXPECT_GE(t.price, quote[0].low) << t.minute << ':' << t.second;
        }
    }
}

// An index's record counts its amount in hundreds of yuan wherever it comes (the list, the quote
// push, the index day answers and the history day's record), a share's in yuan: the right
// panel's form, the strip and the lists show one 金额 (the history day's record of an index once
// came in yuan).
TEST(LiveMarket, AnIndexsRecordCountsItsAmountInHundredsInEveryAnswer)
{
    struct Case {
        std::uint16_t market;
        const char* code;
        double unit;  // yuan a unit of the record's amount
    };
    constexpr int kMinute = 100;
    constexpr std::uint32_t kSecond = 30;
    const auto floatAt = [](const Bytes& b, std::size_t at) {
        const std::uint32_t bits = std::uint32_t(I32(b, at));
        float f = 0;
        std::memcpy(&f, &bits, 4);
        return f;
    };
    for (const Case& c : {Case{0x110E, "000001", 100.0}, Case{0x120E, "399001", 100.0}, Case{0x1101, "600000", 1.0}}) {
        SCOPED_TRACE(c.code);
        const Bytes code = Code(c.market, c.code);
        quoteserver::SeededDay day = quoteserver::IntradayDay(c.market, c.code, kSeed);
        quoteserver::CutDayAt(day, kMinute, int(kSecond));
        const float money = float(day.amount / 1000.0 / c.unit);
        const Bytes list = quoteserver::QuoteListAnswer(QuoteListRequest({code}), kSeed, kSecond, kMinute);
        EXPECT_FLOAT_EQ(floatAt(list, 20 + 32 + 20), money) << "the list";
        const Bytes push = quoteserver::RunningQuotePush({code}, kSeed, kMinute, int(kSecond), kSecond);
        EXPECT_FLOAT_EQ(floatAt(push, 20 + 32 + 20), money) << "the quote push";
        Bytes request(32, 0);
        std::copy(code.begin(), code.end(), request.begin() + 20);
        Put16(request, 0, 0x0304);
        const Bytes history = quoteserver::IntradayAnswer(request, kSeed, kMinute, kSecond);
        EXPECT_FLOAT_EQ(floatAt(history, 24 + 20), money) << "the history day";
        if (c.unit > 1) {
            Put16(request, 0, 0x0702);
            const Bytes lead = quoteserver::IntradayAnswer(request, kSeed, kMinute, kSecond);
            EXPECT_FLOAT_EQ(floatAt(lead, 16 + 20), money) << "the index day";
        }
    }
}

// Today's tick list runs forward in time: the pushes' deals come after the day's own trades (the
// seed's last minute read 14:59:45 and the first deal after it 14:59:01), and a last minute that
// keeps trading past its 60th tick (the road checks) stays at its 59th second, never at its 1st
// again. Each deal keeps the time its push showed.
TEST(LiveMarket, TodaysTradesNeverGoBackInTime)
{
    struct Case {
        const char* name;
        Bytes code;
        int clockMinute;
        std::uint32_t tick;
        bool keepTrading;
    };
    const Case cases[] = {
        {"no clock, before the close", Code(0x1101, "600003"), -1, 40, false},
        {"no clock, the close reached", Code(0x1201, "000004"), -1, 200, false},
        {"no clock, a last minute that keeps trading", Code(0x1101, "600000"), -1, 200, true},
        {"a clock's minute", Code(0x1101, "600007"), 95, 59, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        quoteserver::KeepLastMinuteTrading(c.keepTrading);
        const std::vector<Trade> seeded =
            Trades(quoteserver::TickListAnswer(TickRequest(0x0603, c.code), kSeed, c.clockMinute));
        const std::vector<Trade> trades =
            Trades(quoteserver::TickListAnswer(TickRequest(0x0603, c.code), kSeed, c.clockMinute, c.tick));
        std::vector<int> pushedSeconds;
        for (std::uint32_t tick = 1; tick <= c.tick; ++tick)
            if (quoteserver::LiveQuoteChanges(c.code.data(), kSeed, tick, c.clockMinute))
                pushedSeconds.push_back(U16(quoteserver::AskedCodesPush({c.code}, kSeed, tick, c.clockMinute), 30));
        quoteserver::KeepLastMinuteTrading(false);
        ASSERT_FALSE(seeded.empty());
        ASSERT_EQ(trades.size(), seeded.size() + pushedSeconds.size());
        // On a clock the deals are the minute's own trades, four a minute.
        ASSERT_GE(pushedSeconds.size(), c.clockMinute >= 0 ? 3u : 5u);
        const auto at = [](const Trade& t) { return t.minute * 60 + t.second; };
        EXPECT_LT(at(seeded.back()), at(trades[seeded.size()])) << "the first deal after the seed";
        for (std::size_t i = 1; i < trades.size(); ++i)
            EXPECT_LE(at(trades[i - 1]), at(trades[i]))
                << "trade " << i << " at " << trades[i].minute << ':' << trades[i].second << " after "
                << trades[i - 1].minute << ':' << trades[i - 1].second;
        for (std::size_t i = 0; i < pushedSeconds.size(); ++i)
            EXPECT_EQ(trades[seeded.size() + i].second, pushedSeconds[i] & 0xFF) << "deal " << i;
    }
}

}  // namespace livemarkettest_local

namespace livemarkettest_local {

// The block report asks its members' open, latest, volume and amount in one list request: the
// words are those of the running quote the table shows (they were a fixed quote of the day, so
// a block's change disagreed with its members' rows).
TEST(LiveMarket, ABlocksMemberListAnswersTheRunningQuotes)
{
    const std::vector<Bytes> codes{Code(0x1101, "600002"), Code(0x1201, "000003")};
    Bytes request(32 + 8 * codes.size(), 0);
    Put16(request, 0, 0x0202);
    request[20] = 57;  // words 0, 3, 4 and 5
    Put16(request, 28, 0x0800);
    Put16(request, 30, std::uint16_t(codes.size()));
    for (std::size_t i = 0; i < codes.size(); ++i) std::copy(codes[i].begin(), codes[i].end(), request.begin() + 32 + 8 * i);
    request.resize(std::max<std::size_t>(request.size(), 44), 0);
    const struct {
        std::uint32_t tick;
        int minute;
    } moments[] = {{0, 30}, {40, 30}, {90, 200}, {5, -1}};
    for (const auto& at : moments) {
        SCOPED_TRACE(testing::Message() << "tick " << at.tick << " minute " << at.minute);
        const Bytes answer = quoteserver::StarFieldAnswer(request, kSeed, at.tick, at.minute);
        ASSERT_EQ(I32(answer, 24), std::int32_t(codes.size() * 24));
        for (std::size_t i = 0; i < codes.size(); ++i) {
            const Bytes live = quoteserver::LiveQuoteRecord(codes[i].data(), kSeed, at.tick, at.minute);
            const std::size_t record = 28 + 24 * i;
            EXPECT_EQ(I32(answer, record + 8), I32(live, 32)) << "open " << i;
            EXPECT_EQ(I32(answer, record + 12), I32(live, 32 + 12)) << "latest " << i;
            EXPECT_EQ(I32(answer, record + 16), I32(live, 32 + 16)) << "volume " << i;
        }
    }
}

// The commentary says what the market it stands beside did: the session's phase at the clock's
// minute, the Shanghai index's direction, change and level as its own record gives them, the
// breadth that record carries and the share that rose most; stamped at the clock's time when it
// runs. Opened, each line's item goes on as its direction says.
TEST(LiveMarket, TheCommentarySaysWhatTheIndexAndItsSharesDid)
{
    struct Moment {
        int minute;
        std::uint32_t tick;
        const char* phase;
        std::int32_t time;  // hhmmss, 0: the stamp is the moment's own
    };
    const Moment moments[] = {{-1, 3, "尾盘", 0},       {0, 5, "早盘", 93005},     {60, 30, "早盘", 103030},
                              {150, 12, "午后", 133012}, {225, 40, "尾盘", 144540}, {240, 59, "收盘", 150000}};
    constexpr std::int64_t kNow = 1709602260;  // 2024-03-05 09:31 market time
    // The seeded day is the day of the stand-in's clock: pinned, so the moments see one day
    // whatever the date the test runs on.
    const standin::ClockStart saved = standin::Clock();
    ASSERT_TRUE(standin::SetClock("2024-03-05 01:31"));
    const auto fixed = [](double v) {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", v);
        return std::string(text);
    };
    std::set<std::string> directions;
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.minute);
        const Bytes push = quoteserver::CommentaryPush(258, kSeed, m.tick, m.minute, kNow);
        ASSERT_GE(push.size(), 20u + 77 + 76);
        EXPECT_EQ(U16(push, 0), 0x0A08);
        EXPECT_EQ(I32(push, 20), 20240305);
        EXPECT_EQ(I32(push, 24), m.time ? m.time : 93100);
        const std::string summary(reinterpret_cast<const char*>(&push[28]));
        const std::string text(reinterpret_cast<const char*>(&push[20 + 77 + 76]));

        const Bytes index = quoteserver::LiveQuoteRecord(Code(0x110E, "000001").data(), kSeed, m.tick, m.minute);
        ASSERT_GE(index.size(), 32u + 28);
        const std::int32_t close = I32(index, 24), last = I32(index, 32 + 12);
        const std::string direction = last == close ? "平盘" : last > close ? "上涨" : "下跌";
        directions.insert(direction);
        std::string expected = std::string(m.phase) + "沪指" + direction;
        if (last != close) expected += fixed(std::abs(last - close) * 100.0 / close) + "%";
        expected += "，报" + fixed(last / 1000.0) + "点";
        EXPECT_EQ(plat::fromGbk(summary), expected);

        std::string best;
        double most = 0;
        for (int i = 0; i < 20; ++i) {
            const Bytes code = Code(0x1101, std::to_string(600000 + i));
            const Bytes r = quoteserver::LiveQuoteRecord(code.data(), kSeed, m.tick, m.minute);
            const double pct = (I32(r, 32 + 12) - I32(r, 24)) * 100.0 / I32(r, 24);
            if (pct > most) {
                most = pct;
                best = "股票" + std::to_string(600000 + i).substr(3) + "涨" + fixed(pct) + "%领涨";
            }
        }
        const std::string breadth =
            "沪市A股" + std::to_string(U16(index, 32 + 24)) + "家上涨，" + std::to_string(U16(index, 32 + 26)) + "家下跌";
        EXPECT_EQ(plat::fromGbk(text), best.empty() ? breadth : breadth + "，" + best);

        const std::string item = plat::fromGbk(quoteserver::CommentaryItemText(summary));
        EXPECT_EQ(item.rfind("<p>" + expected + "</p>", 0), 0u);
        EXPECT_NE(item.find(direction == "上涨" ? "走高" : direction == "下跌" ? "走低" : "窄幅"), std::string::npos) << item;
        EXPECT_FALSE(quoteserver::CommentaryItemText(text).empty());
    }
    standin::Clock() = saved;
    EXPECT_GE(directions.size(), 2u) << "the seeded day moves the index both ways over these moments";
}

// On a day off the demo's clock runs a session of the last trading day, as the news does: the
// commentary is dated that day, never the weekend or the holiday it is pushed on.
TEST(LiveMarket, TheCommentaryOfADayOffIsDatedTheLastTradingDay)
{
    struct Moment {
        const char* utc;
        std::int32_t date;
    };
    const Moment moments[] = {{"2027-01-02 03:00", 20261231},   // a Saturday after the New Year holiday
                              {"2027-01-01 01:00", 20261231},   // New Year's Day, a Friday
                              {"2027-02-28 12:30", 20270226},   // a Sunday evening
                              {"2026-12-29 02:00", 20261229},   // a Tuesday in trading hours
                              {"2026-12-28 17:30", 20261229}};  // 01:30 of a trading day, before its session
    const standin::ClockStart saved = standin::Clock();
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.utc);
        ASSERT_TRUE(standin::SetClock(m.utc));
        std::time_t now = 0;
        ASSERT_TRUE(standin::ParseMoment(m.utc, now));
        for (const int minute : {-1, 1}) {
            const Bytes push = quoteserver::CommentaryPush(258, kSeed, 3, minute, std::int64_t(now));
            ASSERT_GE(push.size(), 20u + 77 + 8);
            EXPECT_EQ(I32(push, 20), m.date) << minute;
            EXPECT_EQ(I32(push, 20 + 77), m.date) << minute;
        }
    }
    standin::Clock() = saved;
}

}  // namespace livemarkettest_local

// The stand-in's figures agree with themselves: the downloaded day file and the K-line answer
// count one unit, today's answers hold what the pushes traded before them, every connection sees
// one running market, and each market's volumes are of its own kind (whole lots, none for a pair).
#include "tools/quoteserver/QuoteServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/quoteserver/FramedClient.h"
#include "tools/quoteserver/IntradayAnswers.h"
#include "tools/quoteserver/KLineAnswers.h"
#include "tools/quoteserver/LiveQuotes.h"

namespace onemarkettest_local {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint32_t kSeed = 7;

std::uint16_t U16(const Bytes& b, std::size_t at) { return std::uint16_t(b[at] | (b[at + 1] << 8)); }
std::uint32_t U32(const Bytes& b, std::size_t at)
{
    return std::uint32_t(b[at]) | (std::uint32_t(b[at + 1]) << 8) | (std::uint32_t(b[at + 2]) << 16) |
           (std::uint32_t(b[at + 3]) << 24);
}
void Put16(Bytes& b, std::size_t at, std::uint16_t v)
{
    b[at] = std::uint8_t(v);
    b[at + 1] = std::uint8_t(v >> 8);
}
void Put32(Bytes& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
}

Bytes Code(std::uint16_t market, const std::string& code)
{
    Bytes image(8, 0);
    Put16(image, 0, market);
    std::copy(code.begin(), code.begin() + std::ptrdiff_t(std::min<std::size_t>(code.size(), 6)), image.begin() + 2);
    return image;
}
std::string Text(const Bytes& code) { return std::string(code.begin() + 2, code.end()); }

Bytes QuoteListRequest(const Bytes& code)
{
    Bytes request(20, 0);
    Put16(request, 0, 0x0201);
    Put16(request, 16, 1);
    request.insert(request.end(), code.begin(), code.end());
    return request;
}

// The quote record's latest price and day volume (the body from 32 of the record at 20).
struct Quote {
    std::int32_t last = 0;
    std::uint32_t volume = 0;
};
Quote QuoteOf(const Bytes& answer)
{
    return {std::int32_t(U32(answer, 20 + 32 + 12)), U32(answer, 20 + 32 + 16)};
}

Bytes KLineRequest(const Bytes& code, std::uint16_t unit, std::uint16_t wanted)
{
    Bytes request(44, 0);
    Put16(request, 0, 0x0E07);
    std::copy(code.begin(), code.end(), request.begin() + 8);
    Put16(request, 16, 3);
    Put16(request, 18, 0xC0);
    Put16(request, 20, 1);
    Put16(request, 28, wanted);
    Put16(request, 30, unit);
    return request;
}

struct Bar {
    std::uint32_t date = 0;
    std::int32_t high = 0, low = 0, close = 0;
    std::uint32_t volume = 0;
    std::int32_t amount = 0;
};
// Bars of `size` bytes from `at`, oldest first.
std::vector<Bar> BarsAt(const Bytes& b, std::size_t at, std::size_t count, std::size_t size)
{
    std::vector<Bar> bars;
    for (std::size_t i = 0; i < count && at + size * (i + 1) <= b.size(); ++i) {
        const std::size_t p = at + size * i;
        bars.push_back({U32(b, p), std::int32_t(U32(b, p + 8)), std::int32_t(U32(b, p + 12)),
                        std::int32_t(U32(b, p + 16)), U32(b, p + 24), std::int32_t(U32(b, p + 20))});
    }
    return bars;
}
std::vector<Bar> KLineBars(const Bytes& answer) { return BarsAt(answer, 32, U32(answer, 16), 32); }

// The operator download of an instrument's day history: the whole of it as one file of 40-byte
// bars, or from a date on as bars to merge.
std::vector<Bar> DownloadedDays(const Bytes& code, std::uint32_t tick, std::uint32_t from = 0xFFFFFFFFu)
{
    Bytes request(62, 0);
    Put16(request, 0, 0x0403);
    Put16(request, 20, 1);            // download
    Put32(request, 22, 16);           // day bars
    Put32(request, 26, from);         // all ones: the whole history
    Put32(request, 42, 1);
    std::copy(code.begin(), code.end(), request.begin() + 46);
    const std::uint16_t kind = from == 0xFFFFFFFFu ? 1 : 8;
    for (const Bytes& answer : quoteserver::OperatorAnswers(request, kSeed, tick))
        if (answer.size() >= 26 && U16(answer, 16) == kind)
            return BarsAt(answer, 26, U32(answer, 22) / 40, 40);
    return {};
}

struct Case {
    std::uint16_t market;
    const char* code;
    std::uint32_t lot;  // shares of a lot, 1 for a pair: it has no volume at all
    std::uint32_t hand; // shares of a bar's unit, the pages' hand: a Hong Kong page counts shares
};
const Case kCases[] = {{0x1101, "600000", 100, 100}, {0x1201, "000002", 100, 100}, {0x110E, "000001", 100, 100},
                       {0x2101, "00001", 1000, 1},   {0x8101, "USDJPY", 1, 1}};

// The day bar the terminal downloads into its local day file and the K-line answer's day bar
// count one unit, the pages' hands (the file counted shares: the first local bar showed a hundred
// times the day; a Hong Kong bar counted lots of 1,000 and its page's newest bar, of shares, stood
// a thousand times its history); both take the pushed deals of today as the quote does.
TEST(OneMarket, TheDownloadedDayFileAndTheKLineAnswerCountLotsOfTheQuotesVolume)
{
    for (const Case& c : kCases) {
        for (const std::uint32_t tick : {0u, 30u}) {
            SCOPED_TRACE(std::string(c.code) + " tick " + std::to_string(tick));
            const Bytes code = Code(c.market, c.code);
            const Quote quote = QuoteOf(quoteserver::QuoteListAnswer(QuoteListRequest(code), kSeed, tick));
            const std::vector<Bar> file = DownloadedDays(code, tick);
            const std::vector<Bar> answered = KLineBars(quoteserver::KLineAnswer(KLineRequest(code, 0x10, 5), kSeed, -1, tick));
            ASSERT_FALSE(file.empty());
            ASSERT_EQ(answered.size(), 5u);
            EXPECT_EQ(file.back().date, answered.back().date);
            EXPECT_EQ(file.back().volume, answered.back().volume);
            EXPECT_EQ(file[file.size() - 2].volume, answered[3].volume) << "yesterday";
            EXPECT_EQ(answered.back().volume, c.lot == 1 ? 0u : quote.volume / c.hand);
            EXPECT_EQ(answered.back().close, quote.last);
            EXPECT_EQ(file.back().close, quote.last);
        }
    }
}

// The bar detail's history (0x0402) ends with today as the running market stands, the day the
// K-line's newest bar and the quote show: it gave the whole seeded day, its high, low and close
// hours ahead of the market clock. Its bars are the K-line's, volume and amount too: the detail
// counted shares, a hundred times the day file's hands of the same day.
TEST(OneMarket, TheBarDetailsTodayIsTheDayTheKLineAndTheQuoteShow)
{
    struct Clock {
        int minute;
        std::uint32_t tick;
    };
    for (const Case& c : kCases) {
        for (const Clock clock : {Clock{-1, 0}, Clock{-1, 30}, Clock{15, 30}, Clock{120, 200}}) {
            SCOPED_TRACE(std::string(c.code) + " minute " + std::to_string(clock.minute) + " tick " +
                         std::to_string(clock.tick));
            const Bytes code = Code(c.market, c.code);
            const Quote quote =
                QuoteOf(quoteserver::QuoteListAnswer(QuoteListRequest(code), kSeed, clock.tick, clock.minute));
            const std::vector<Bar> kline =
                KLineBars(quoteserver::KLineAnswer(KLineRequest(code, 0x10, 5), kSeed, clock.minute, clock.tick));
            Bytes request(44, 0);
            Put16(request, 0, 0x0402);
            std::copy(code.begin(), code.end(), request.begin() + 8);
            Put16(request, 16, 3);
            Put16(request, 28, 5);
            const Bytes answer = quoteserver::DetailAnswer(request, kSeed, clock.minute, clock.tick);
            ASSERT_GE(answer.size(), 20u);
            const std::vector<Bar> detail = BarsAt(answer, 20, U32(answer, 16), 32);
            ASSERT_EQ(detail.size(), 5u);
            ASSERT_EQ(kline.size(), 5u);
            for (std::size_t i = 0; i < detail.size(); ++i) {
                SCOPED_TRACE(i);
                EXPECT_EQ(detail[i].date, kline[i].date);
                EXPECT_EQ(detail[i].high, kline[i].high);
                EXPECT_EQ(detail[i].low, kline[i].low);
                EXPECT_EQ(detail[i].close, kline[i].close);
                EXPECT_EQ(detail[i].volume, kline[i].volume);
                EXPECT_EQ(detail[i].amount, kline[i].amount);
            }
            EXPECT_EQ(detail.back().close, quote.last);
        }
    }
}

// The stand-in keeps an instrument's walked days for the trading date: a download from a date on
// is the tail of the whole history, and the days before today stay the same while today's bar
// follows the pushes.
TEST(OneMarket, ADownloadFromADateIsTheTailOfTheWholeHistory)
{
    const Bytes code = Code(0x1201, "000003");
    const std::vector<Bar> whole = DownloadedDays(code, 0);
    ASSERT_GT(whole.size(), 20u);
    const std::uint32_t from = whole[whole.size() - 10].date;
    for (const std::uint32_t tick : {0u, 40u}) {
        SCOPED_TRACE("tick " + std::to_string(tick));
        const std::vector<Bar> again = DownloadedDays(code, tick);
        const std::vector<Bar> tail = DownloadedDays(code, tick, from);
        ASSERT_EQ(again.size(), whole.size());
        ASSERT_EQ(tail.size(), 10u);
        for (std::size_t i = 0; i + 1 < whole.size(); ++i) {
            EXPECT_EQ(again[i].date, whole[i].date);
            EXPECT_EQ(again[i].close, whole[i].close);
            EXPECT_EQ(again[i].volume, whole[i].volume);
        }
        for (std::size_t i = 0; i < tail.size(); ++i) {
            const Bar& kept = again[again.size() - tail.size() + i];
            EXPECT_EQ(tail[i].date, kept.date);
            EXPECT_EQ(tail[i].close, kept.close);
            EXPECT_EQ(tail[i].volume, kept.volume);
        }
    }
    EXPECT_EQ(DownloadedDays(code, 0, whole.back().date + 1).size(), 0u) << "nothing after today";
}

// Today's minutes (0x0E06) and minute bars answered after some pushes hold what those pushes
// traded: the first paint showed the seeded day and the next push jumped.
TEST(OneMarket, TodaysMinutesAndBarsHoldTheDealsPushedBeforeThem)
{
    for (const Case& c : kCases) {
        for (const std::uint32_t tick : {0u, 12u, 59u, 400u}) {
            SCOPED_TRACE(std::string(c.code) + " tick " + std::to_string(tick));
            const Bytes code = Code(c.market, c.code);
            const Quote quote = QuoteOf(quoteserver::AskedCodesPush({code}, kSeed, tick));
            Bytes request(28, 0);
            Put16(request, 0, 0x0E06);
            std::copy(code.begin(), code.end(), request.begin() + 20);
            const Bytes trend = quoteserver::IntradayAnswer(request, kSeed, -1, tick);
            ASSERT_GE(trend.size(), 156u + 8 * 240);
            ASSERT_EQ(U16(trend, 16), 240u);
            EXPECT_EQ(std::int32_t(U32(trend, 44 + 12)), quote.last) << "the quote part's latest";
            EXPECT_EQ(std::int32_t(U32(trend, 156 + 8 * 239)), quote.last) << "the last minute's price";
            // A pair's body holds its rates where a share's holds the volume: it has none.
            const std::uint32_t volume = c.lot == 1 ? 0u : quote.volume;
            // A Hong Kong day's minutes carry their own volumes, the others' the running total.
            std::uint32_t read = U32(trend, 156 + 8 * 239 + 4);
            if ((c.market & 0xF000) == 0x2000)
                for (std::size_t i = 0; i < 239; ++i)
                    read += U32(trend, 156 + 8 * i + 4);
            EXPECT_EQ(read, volume) << "the day's volume as the minutes give it";
            if (c.lot != 1) {
                EXPECT_EQ(U32(trend, 44 + 16), quote.volume) << "the quote part's volume";
            }
            const std::vector<Bar> minutes =
                KLineBars(quoteserver::KLineAnswer(KLineRequest(code, 0xC0, 240), kSeed, -1, tick));
            ASSERT_EQ(minutes.size(), 240u);
            std::uint32_t lots = 0;
            for (const Bar& m : minutes)
                lots += m.volume;
            EXPECT_EQ(lots, volume / c.hand) << "today's minute bars";
            EXPECT_EQ(minutes.back().close, quote.last);
            EXPECT_GE(minutes.back().high, quote.last);
            EXPECT_LE(minutes.back().low, quote.last);
        }
    }
}

// Today's trend, tick and history answers carry the quote the lists and pushes give at the same
// tick, book, latest deal and outside and inside volumes included: the panel beside the intraday
// page showed another book, 委比 and 现手 than beside the K-line page, which the list feeds.
TEST(OneMarket, TodaysMinuteAnswersCarryThePushedQuote)
{
    struct Answer {
        std::uint16_t type;
        std::size_t otherAt, otherFrom, quoteAt;  // the other block from otherFrom on, the quote block
    };
    const Answer kAnswers[] = {{0x0301, 20, 4, 44}, {0x0E06, 20, 4, 44}, {0x0305, 16, 0, 40}, {0x0304, 0, 24, 24}};
    for (const Case& c : kCases) {
        for (const std::uint32_t tick : {0u, 12u, 59u, 400u}) {
            for (const int minute : {-1, 120}) {
                const Bytes code = Code(c.market, c.code);
                const Bytes push = quoteserver::AskedCodesPush({code}, kSeed, tick, minute);
                ASSERT_GE(push.size(), 20u + 32u + 24u);
                const Bytes record(push.begin() + 20, push.end());
                const std::size_t body = std::min<std::size_t>(record.size() - 32, 112);
                for (const Answer& a : kAnswers) {
                    SCOPED_TRACE(std::string(c.code) + " tick " + std::to_string(tick) + " minute " +
                                 std::to_string(minute) + " type " + std::to_string(a.type));
                    Bytes request(a.type == 0x0304 ? 36 : 28, 0);
                    Put16(request, 0, a.type);
                    std::copy(code.begin(), code.end(), request.begin() + 20);
                    const Bytes answer = quoteserver::IntradayAnswer(request, kSeed, minute, tick);
                    ASSERT_GE(answer.size(), a.quoteAt + 112);
                    EXPECT_EQ(Bytes(answer.begin() + std::ptrdiff_t(a.quoteAt),
                                    answer.begin() + std::ptrdiff_t(a.quoteAt + body)),
                              Bytes(record.begin() + 32, record.begin() + std::ptrdiff_t(32 + body)))
                        << "the quote block";
                    EXPECT_EQ(Bytes(answer.begin() + std::ptrdiff_t(a.otherAt + a.otherFrom),
                                    answer.begin() + std::ptrdiff_t(a.otherAt + 24)),
                              Bytes(record.begin() + std::ptrdiff_t(8 + a.otherFrom), record.begin() + 32))
                        << "the other block";
                }
            }
        }
    }
}

// A Hong Kong minute is whole lots of 1,000 shares, at least as heavy as the running market's
// biggest deal; a currency pair trades no volume: its minutes, minute pushes and bars count 0.
TEST(OneMarket, EachMarketsMinutesAreOfItsOwnKind)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.code);
        const Bytes code = Code(c.market, c.code);
        const quoteserver::SeededDay day = quoteserver::IntradayDay(c.market, Text(code), kSeed);
        ASSERT_EQ(day.minutes.size(), 240u);
        std::int32_t busiest = 0;
        for (const quoteserver::DayMinute& m : day.minutes) {
            if (c.lot == 1) {
                EXPECT_EQ(m.volume, 0);
            } else {
                EXPECT_EQ(m.volume % std::int32_t(c.lot), 0) << m.volume;
            }
            busiest = std::max(busiest, m.volume);
        }
        const Bytes push = quoteserver::MinutePush({code}, kSeed, 100);
        ASSERT_EQ(U32(push, 16), 1u);
        if (c.lot == 1) {
            EXPECT_EQ(U32(push, 20 + 12 + 8), 0u) << "a pair's minute push";
            continue;
        }
        EXPECT_GT(busiest, 100 * std::int32_t(c.lot)) << "a minute of hundreds of lots";
        for (const std::uint32_t tick : {5u, 20u, 59u})
            EXPECT_LE(quoteserver::LiveQuoteAt(day, code.data(), kSeed, tick).deal, busiest) << "tick " << tick;
    }
}

// The asked code's volume in what arrives within the wait (answers and pushes), the last one.
std::uint32_t LastVolume(quoteserver::FramedClient& client, int waitMs)
{
    std::uint32_t volume = 0;
    for (const Bytes& b : client.Receive(waitMs))
        if (b.size() >= 20 + 32 + 20 && (U16(b, 0) == 0x0201 || U16(b, 0) == 0x0A01) && U32(b, 16) >= 1)
            volume = QuoteOf(b).volume;
    return volume;
}

// One market for every connection: a terminal connecting again sees the figures the pushes had
// reached, not its own count from the seeded day (6.26万 before an exit, 6.19万 after).
TEST(OneMarket, AConnectionComingLaterSeesTheFiguresTheOthersWerePushed)
{
    quoteserver::Options options;
    options.compress = false;
    quoteserver::Server server(options);
    ASSERT_TRUE(server.Start());
    const Bytes code = Code(0x1101, "600000");
    const std::uint32_t seeded = quoteserver::IntradayDay(0x1101, "600000", options.seed).volume;
    std::uint32_t pushed = 0;
    {
        quoteserver::FramedClient first(server.Port());
        ASSERT_TRUE(first.Connected());
        ASSERT_TRUE(first.Send(QuoteListRequest(code)));
        EXPECT_EQ(LastVolume(first, 300), seeded) << "the first answer: the seeded day";
        // Bounded: a beat is at most six seconds.
        for (int round = 0; round < 40 && pushed <= seeded; ++round)
            pushed = std::max(pushed, LastVolume(first, 250));
        ASSERT_GT(pushed, seeded) << "no push traded";
    }
    quoteserver::FramedClient again(server.Port());
    ASSERT_TRUE(again.Connected());
    ASSERT_TRUE(again.Send(QuoteListRequest(code)));
    EXPECT_GE(LastVolume(again, 300), pushed) << "the figures fell back to the connection's own start";
    server.Stop();
}

// The Shanghai index's lead and long/short answers count its shares up and down at each minute,
// as its form does: never more than the shares listed (counts in the hundreds drew the long/short
// sticks far past their pane).
TEST(OneMarket, TheIndexBreadthAtEachMinuteCountsItsOwnShares)
{
    std::vector<quoteserver::SeededDay> shares;
    for (const Bytes& code : quoteserver::ListedShareCodes())
        if (U16(code, 0) == 0x1101)
            shares.push_back(quoteserver::IntradayDay(0x1101, Text(code).c_str(), kSeed));
    ASSERT_FALSE(shares.empty());
    for (const std::uint16_t type : {std::uint16_t(0x0702), std::uint16_t(0x0705)}) {
        SCOPED_TRACE(type);
        Bytes request(28, 0);
        Put16(request, 0, type);
        const Bytes code = Code(0x110E, "000001");
        std::copy(code.begin(), code.end(), request.begin() + 20);
        const Bytes answer = quoteserver::IntradayAnswer(request, kSeed, -1, 0);
        ASSERT_GE(answer.size(), 100u);
        const std::size_t n = U16(answer, 96);
        ASSERT_EQ(answer.size(), 100 + 16 * n);
        for (const std::size_t minute : {std::size_t(0), n / 2, n - 1}) {
            int rising = 0, falling = 0;
            for (const quoteserver::SeededDay& day : shares) {
                const std::int32_t price = day.minutes[std::min(minute, day.minutes.size() - 1)].price;
                rising += price > day.prevClose;
                falling += price < day.prevClose;
            }
            EXPECT_EQ(std::int16_t(U16(answer, 100 + 16 * minute + 10)), rising) << "minute " << minute;
            EXPECT_EQ(std::int16_t(U16(answer, 100 + 16 * minute + 12)), falling) << "minute " << minute;
        }
    }
}

}  // namespace onemarkettest_local

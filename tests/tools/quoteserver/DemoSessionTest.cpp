// The demo's market lives at any hour and agrees with itself: the session clock it starts on, the
// strip's records beside the lists', rankings made from the quotes shown, markets with nothing
// listed answering none, one row per index, and trades of their own within each minute.
#include "tools/quoteserver/QuoteServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "tools/common/StandInClock.h"
#include "tools/quoteserver/FramedClient.h"
#include "tools/quoteserver/IntradayAnswers.h"
#include "tools/quoteserver/LiveQuotes.h"

namespace demosessiontest_local {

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
void Put32(Bytes& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
}

Bytes Code(std::uint16_t market, const std::string& code)
{
    Bytes image(8, 0);
    Put16(image, 0, market);
    std::memcpy(image.data() + 2, code.data(), std::min<std::size_t>(code.size(), 6));
    return image;
}
std::string Text(const std::uint8_t* code)
{
    std::string text(reinterpret_cast<const char*>(code + 2), 6);
    text.erase(text.find_last_not_of(std::string("\0 ", 2)) + 1);
    return text;
}

Bytes ListRequest(std::uint16_t type, const std::vector<Bytes>& codes)
{
    Bytes request(20, 0);
    Put16(request, 0, type);
    Put16(request, 16, std::uint16_t(codes.size()));
    for (const Bytes& code : codes)
        request.insert(request.end(), code.begin(), code.end());
    return request;
}

std::time_t Moment(const char* text)
{
    std::time_t t = 0;
    EXPECT_TRUE(standin::ParseMoment(text, t)) << text;
    return t;
}

// Where the demo's clock starts (moments in UTC, market time eight hours on; 2027-01-05 is a
// Tuesday, 01-01 New Year's Day, 01-02 a Saturday).
TEST(DemoSession, TheClockRunsTheSessionOfTheMomentElseOneOfItsOwnFromTheOpening)
{
    struct Case {
        const char* moment;
        int marketTime, second;
        bool own;
    } const cases[] = {
        {"2027-01-05 16:30:00", 930, 0, true},    // 00:30 market time, the night
        {"2027-01-05 00:59:59", 930, 0, true},    // 08:59:59, before the opening
        {"2027-01-05 01:30:00", 930, 0, false},   // 09:30, the opening itself
        {"2027-01-05 02:15:20", 1015, 20, false}, // 10:15:20
        {"2027-01-05 03:29:59", 1129, 59, false}, // the morning's last second
        {"2027-01-05 04:00:00", 930, 0, true},    // 12:00, the lunch break
        {"2027-01-05 05:30:07", 1330, 7, false},  // 13:30:07
        {"2027-01-05 06:59:30", 1459, 30, false}, // the day's last minute
        {"2027-01-05 07:00:00", 930, 0, true},    // 15:00, closed
        {"2027-01-02 02:00:00", 930, 0, true},    // a Saturday's 10:00
        {"2027-01-01 02:00:00", 930, 0, true},    // New Year's Day's 10:00
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moment);
        const quoteserver::SessionStart start = quoteserver::DemoSessionStart(std::int64_t(Moment(c.moment)));
        EXPECT_EQ(start.own, c.own);
        EXPECT_EQ(start.marketTime, c.marketTime);
        EXPECT_EQ(start.second, c.second);
        const std::string line = quoteserver::SessionStartLine(start);
        EXPECT_EQ(line.rfind("quoteserver: ", 0), 0u) << line;
        EXPECT_NE(line.find(c.own ? "of its own from 09:30" : "market clock runs from"), std::string::npos) << line;
        EXPECT_NE(line.find("; the share markets close at 15:00, every market at 16:00, and then the next session starts"),
                  std::string::npos)
            << line;
    }
}

// The market clock keeps the lunch break (the morning's last minute stands closed from 11:30 to
// 13:00, as the wall clock of a session of the moment runs on) and opens the next session at 09:30
// once every market has closed at 16:00 (it ran from 11:29 straight into 13:00, 90 minutes ahead
// of the market it followed, and then closed while the market still traded; later it opened the
// next session at 15:00, cutting Hong Kong's last hour).
TEST(DemoSession, TheClockKeepsTheLunchBreakAndOpensTheNextSessionAtTheClose)
{
    // The share minute index and its second, and the clock's time of day (hhmmss) and its minutes
    // run, every one of them (the other markets read the time of day: Hong Kong trades over the
    // share lunch break and to 16:00).
    struct Case {
        const char* what;
        int hhmm, second;
        long long elapsedMs;
        int minuteMs;
        bool next;
        long long run;
        int minute, second2;
        int daySecond;
        long long dayRun;
    };
    constexpr long long kMinute = 60000;
    const int closed = quoteserver::kClosedMinute;
    const Case cases[] = {
        {"the opening", 930, 0, 0, 60000, true, 0, 0, 0, 93000, 0},
        {"its last second", 930, 0, kMinute - 1, 60000, true, 0, 0, 59, 93059, 0},
        {"the next minute", 930, 0, kMinute, 60000, true, 1, 1, 0, 93100, 1},
        {"before the opening", 900, 0, 0, 60000, true, 0, 0, 0, 93000, 0},
        {"the morning's last minute", 1129, 0, 0, 60000, true, 119, 119, 0, 112900, 119},
        {"11:30", 1129, 30, 30000, 60000, true, 119, 119, 59, 113000, 120},
        {"the lunch break", 1200, 0, 0, 60000, true, 119, 119, 59, 120000, 150},
        {"the lunch break runs its hour and a half", 1129, 0, 80 * kMinute, 60000, true, 119, 119, 59, 124900, 199},
        {"13:00", 1259, 59, 1000, 60000, true, 120, 120, 0, 130000, 210},
        {"the day's last second", 1459, 0, kMinute - 1000, 60000, true, 239, 239, 59, 145959, 329},
        {"15:00 closes the shares, the clock runs on", 1459, 0, kMinute, 60000, true, 240, closed, 59, 150000, 330},
        {"15:00 without a next session", 1459, 0, kMinute, 60000, false, 240, closed, 59, 150000, 330},
        {"the last second before 16:00", 1459, 0, 61 * kMinute - 1000, 60000, true, 240, closed, 59, 155959, 389},
        {"16:00 opens the next session", 1459, 0, 61 * kMinute, 60000, true, 240, 0, 0, 93000, 390},
        {"16:00 without a next session", 1459, 0, 61 * kMinute, 60000, false, 240, closed, 59, 160000, 390},
        {"a test's clock runs on past the share close", 1530, 0, 0, 60000, false, 240, closed, 59, 153000, 360},
        {"a whole session later", 1000, 0, 390 * kMinute, 60000, true, 270, 30, 0, 100000, 420},
        {"a fast clock keeps it too", 930, 0, 120500, 1000, true, 119, 119, 59, 113030, 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const quoteserver::MarketClock clock = quoteserver::MarketClockAt(c.hhmm, c.second, c.elapsedMs, c.minuteMs, c.next);
        EXPECT_EQ(clock.run, c.run);
        EXPECT_EQ(clock.minute, c.minute);
        EXPECT_EQ(clock.second, c.second2);
        const long long daySecond = c.daySecond / 10000 * 3600LL + c.daySecond / 100 % 100 * 60 + c.daySecond % 100;
        EXPECT_EQ(clock.daySecond, daySecond);
        EXPECT_EQ(clock.dayRun, c.dayRun);
        EXPECT_EQ(quoteserver::DaySecondOfRun(clock.dayRun, c.next), daySecond - daySecond % 60);
    }
}

// Across the close on the demo's clock each market stands by its own sessions: from 15:00 the
// shares and futures hold their whole day and are pushed no more while Hong Kong trades on to
// 16:00, and only then does the next session open at 09:30 (Hong Kong's last hour never came, and
// for the first half hour of each session 00001 stood before its opening at its previous close).
TEST(DemoSession, AfterTheShareCloseHongKongTradesOnAndTheNextSessionOpensAt1600)
{
    const standin::MinuteStartClock stay;  // the seeded day stays one day
    using Phase = quoteserver::MarketPhase;
    struct Own {
        int minute;
        Phase phase;
    };
    struct Case {
        const char* what;
        long long elapsedS;  // from 14:58:00, a market minute a minute
        int hhmmss;
        Own share, future, hongKong;
    };
    constexpr Phase T = Phase::Trading, C = Phase::Closed, N = Phase::NotOpen;
    const int closed = quoteserver::kClosedMinute;
    const Case cases[] = {
        {"the shares' last minute", 90, 145930, {239, T}, {239, T}, {179, T}},
        {"15:00", 120, 150000, {closed, C}, {closed, C}, {180, T}},
        {"15:30:10", 1930, 153010, {closed, C}, {closed, C}, {210, T}},
        {"the last second before 16:00", 3719, 155959, {closed, C}, {closed, C}, {239, T}},
        {"16:00 opens the next session", 3720, 93000, {0, T}, {30, T}, {-1, N}},
        {"the next session's 10:00:05", 3720 + 1805, 100005, {30, T}, {60, T}, {0, T}},
        {"the next session's 15:20", 3720 + 350 * 60, 152000, {closed, C}, {closed, C}, {200, T}},
        {"and the one after it", 3720 + 390 * 60, 93000, {0, T}, {30, T}, {-1, N}},
    };
    const Bytes share = Code(0x1101, "600000"), future = Code(0x4001, "CU0000"), hongKong = Code(0x2101, "00001");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const quoteserver::MarketClock clock = quoteserver::MarketClockAt(1458, 0, c.elapsedS * 1000, 60000, true);
        const long long t = c.hhmmss / 10000 * 3600LL + c.hhmmss / 100 % 100 * 60 + c.hhmmss % 100;
        ASSERT_EQ(clock.daySecond, t);
        // The server's reading of the clock: its time of day, the share minute's second the tick.
        const int minute = quoteserver::DayClock(clock.daySecond);
        const std::uint32_t tick = std::uint32_t(clock.second);
        for (const auto& [code, own] : {std::pair{share, c.share}, {future, c.future}, {hongKong, c.hongKong}}) {
            SCOPED_TRACE(Text(code.data()));
            const quoteserver::MarketMinute at = quoteserver::MarketMinuteAt(U16(code, 0), clock.daySecond);
            EXPECT_EQ(at.minute, own.minute);
            EXPECT_EQ(at.phase, own.phase);
            const quoteserver::SeededDay whole = quoteserver::DayOfCodeImage(code.data(), kSeed);
            ASSERT_EQ(whole.minutes.size(), 240u);
            const quoteserver::SeededDay day = quoteserver::LiveDayAt(whole, code.data(), kSeed, tick, minute);
            const quoteserver::LiveQuote q = quoteserver::LiveQuoteAt(whole, code.data(), kSeed, tick, minute);
            EXPECT_EQ(q.last, day.latest) << "the quote is not the day it answers";
            const Bytes pushed = quoteserver::RunningQuotePush({code}, kSeed, minute, int(t % 60), tick);
            switch (own.phase) {
            case Phase::Closed:
                EXPECT_EQ(day.minutes.size(), 240u);
                EXPECT_EQ(day.latest, whole.latest) << "a closed day at its close";
                EXPECT_EQ(day.volume, whole.volume) << "a closed day's whole volume";
                EXPECT_EQ(I32(pushed, 16), 0) << "a closed market pushed";
                break;
            case Phase::NotOpen:
                EXPECT_EQ(day.volume, 0u);
                EXPECT_EQ(q.last, whole.prevClose);
                EXPECT_EQ(I32(pushed, 16), 0) << "a market not yet open pushed";
                break;
            default:
                EXPECT_EQ(day.minutes.size(), std::size_t(own.minute + 1));
                EXPECT_LE(day.volume, whole.volume);
                EXPECT_EQ(I32(pushed, 16), 1) << "a trading market not pushed";
                break;
            }
        }
    }
}

// The moment the demo's clock reads, by which the news are dated: the wall clock inside a session
// of the moment, else the session of its own on the day's date, standing over the lunch break and
// opening the next session at the close (the news carried the wall clock: 20:00 beside a market
// at 09:31).
TEST(DemoSession, TheNewsClockReadsTheMarketsMoment)
{
    struct Case {
        const char* what;
        const char* start;
        int elapsed;  // seconds
        const char* moment;
    } const cases[] = {
        {"a session of the moment", "2027-01-05 02:15:20", 600, "2027-01-05 02:25:20"},
        {"the evening's own session", "2027-01-05 12:00:00", 90, "2027-01-05 01:31:30"},
        {"before the opening", "2027-01-04 22:00:00", 0, "2027-01-05 01:30:00"},
        {"over the lunch break", "2027-01-05 03:29:00", 1800, "2027-01-05 03:29:59"},
        {"the afternoon", "2027-01-05 03:29:00", 91 * 60, "2027-01-05 05:00:00"},
        // From the share close to 16:00 the clock's own time, Hong Kong trading on (it said
        // 15:00:59, then the next session's 09:31 at 15:01).
        {"after the share close", "2027-01-05 06:59:00", 120, "2027-01-05 07:01:00"},
        {"the last second before 16:00", "2027-01-05 06:59:00", 61 * 60 - 1, "2027-01-05 07:59:59"},
        {"the next session after every market's close", "2027-01-05 06:59:00", 62 * 60, "2027-01-05 01:31:00"},
        // Dated by the market's trading date, as its tables are: New Year's Day is none.
        {"a Saturday's own session", "2027-01-02 02:00:00", 60, "2026-12-31 01:31:00"},
        {"an own session past midnight", "2027-01-05 15:50:00", 20 * 60, "2027-01-06 01:50:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::int64_t start = std::int64_t(Moment(c.start));
        EXPECT_EQ(quoteserver::DemoMarketMoment(start, start + c.elapsed), std::int64_t(Moment(c.moment)));
    }
}

// Whether an answer or push of the type holds the one record of the code, its body through the
// day's volume (body at 32, volume at 16).
bool IsRecordOf(const Bytes& answer, std::uint16_t type, const Bytes& code)
{
    return answer.size() >= 20 + 32 + 20 && U16(answer, 0) == type && I32(answer, 16) == 1 &&
           std::equal(code.begin(), code.end(), answer.begin() + 20);
}

// The record minute (at 8) and latest price (body at 32, price at 12) of a one-code list answer.
struct Listed {
    int minute = -1;
    std::int32_t last = 0;
};
Listed AskList(quoteserver::FramedClient& client, const Bytes& code)
{
    Listed out;
    if (!client.Send(ListRequest(0x0201, {code})))
        return out;
    for (const Bytes& answer : client.Receive(60))
        if (answer.size() >= 20 + 32 + 16 && U16(answer, 0) == 0x0201 && U16(answer, 16) == 1)
            out = {U16(answer, 20 + 8), I32(answer, 20 + 32 + 12)};
    return out;
}

// On the market clock a watch registration (0x0A03, the price alarm's and the news ticker's)
// is answered, and then pushed, the quotes the lists show at that moment: the same minute and,
// within one market second, the same price (they stood at the day's last minute, 14:59, and
// its closing price, so an alarm fired on a price no table showed).
TEST(DemoSession, AWatchedCodeStandsWhereTheListsShowIt)
{
    quoteserver::Options options;
    options.compress = false;
    options.seed = kSeed;
    options.marketTime = 1000;
    options.minuteMs = 600000; // a market second is ten seconds: the moment holds while the test asks
    quoteserver::Server server(options);
    ASSERT_TRUE(server.Start());
    quoteserver::FramedClient client(server.Port());
    ASSERT_TRUE(client.Connected());
    for (const Bytes& code : {Code(0x1101, "600000"), Code(0x1201, "000002")}) {
        SCOPED_TRACE(Text(code.data()));
        struct Record {
            int minute = -1, second = -1;
            std::int32_t last = 0;
        };
        const auto read = [&](const Bytes& answer) {
            return Record{U16(answer, 20 + 8), answer[20 + 10], I32(answer, 20 + 32 + 12)};
        };
        const auto isWatch = [&](const Bytes& answer) { return IsRecordOf(answer, 0x0A03, code); };
        ASSERT_TRUE(client.Send(ListRequest(0x0A03, {code})));
        Record answered;
        for (const Bytes& answer : client.Receive(100))
            if (isWatch(answer)) answered = read(answer);
        const Listed listed = AskList(client, code);
        ASSERT_GE(listed.minute, 0);
        EXPECT_EQ(listed.minute, 30) << "10:00 is the session's 31st minute";
        EXPECT_EQ(answered.minute, listed.minute) << "the registration's answer";
        // Bounded: the pushes come each second; 40 rounds of 100 ms are four of them.
        Record pushed;
        for (int round = 0; round < 40 && pushed.minute < 0; ++round)
            for (const Bytes& answer : client.Receive(100))
                if (isWatch(answer)) pushed = read(answer);
        EXPECT_EQ(pushed.minute, listed.minute) << "the push after it";
        const Listed again = AskList(client, code);
        if (pushed.second == answered.second) {
            EXPECT_EQ(answered.last, listed.last);
            EXPECT_EQ(pushed.last, again.last);
        }
    }
    server.Stop();
}

// Without a market clock the watched codes follow the market's tick while a table listens: the
// registration's answer stands where the table's last push did (it stood at the start), and the
// pushes after it never step back behind it (the day's volume only grows).
TEST(DemoSession, WithoutAClockAWatchedCodeStandsWhereTheTablesDoAndNeverStepsBack)
{
    const standin::MinuteStartClock clock;  // the seeded day stays one day
    quoteserver::Options options;
    options.compress = false;
    options.seed = kSeed;
    quoteserver::Server server(options);
    ASSERT_TRUE(server.Start());
    quoteserver::FramedClient table(server.Port());
    quoteserver::FramedClient watch(server.Port());
    ASSERT_TRUE(table.Connected() && watch.Connected());
    const Bytes code = Code(0x1101, "600000");
    const auto volume = [](const Bytes& answer) { return std::uint32_t(I32(answer, 20 + 32 + 16)); };
    ASSERT_TRUE(table.Send(ListRequest(0x0201, {code})));
    // Bounded: the table is pushed once a market second; 60 rounds of 100 ms hold three.
    int tablePushes = 0;
    std::uint32_t tableVolume = 0;
    std::set<std::uint32_t> tableVolumes;  // every figure the table was shown
    const auto drainTable = [&](int ms) {
        for (const Bytes& answer : table.Receive(ms))
            if (IsRecordOf(answer, 0x0A01, code)) {
                ++tablePushes;
                tableVolume = volume(answer);
                tableVolumes.insert(tableVolume);
            }
    };
    for (int round = 0; round < 60 && tablePushes < 3; ++round) drainTable(100);
    ASSERT_GE(tablePushes, 3) << "the market's tick has run on";
    const std::uint32_t beforeAnswer = tableVolume;
    ASSERT_TRUE(watch.Send(ListRequest(0x0A03, {code})));
    std::vector<std::uint32_t> seen; // the answer, then two pushes
    for (int round = 0; round < 60 && seen.size() < 3; ++round) {
        for (const Bytes& answer : watch.Receive(100))
            if (IsRecordOf(answer, 0x0A03, code)) seen.push_back(volume(answer));
        drainTable(10);
    }
    ASSERT_EQ(seen.size(), 3u);
    // Bounded: the table's push of the watch's last tick may still be on its way.
    for (int round = 0; round < 30 && !tableVolumes.count(seen[2]); ++round) drainTable(100);
    EXPECT_GE(seen[0], beforeAnswer) << "the answer stands where the table's last push did";
    for (const std::uint32_t v : seen) EXPECT_TRUE(tableVolumes.count(v)) << v << ": a figure no table was shown";
    EXPECT_LE(seen[0], seen[1]) << "the first push after the answer";
    EXPECT_LE(seen[1], seen[2]);
    server.Stop();
}

// A market clock told to go on opens the next session after every market's close: the list's
// minute climbs to the day's last, stands at the close with the day's closing price until 16:00
// and starts again from the opening, the quote moving meanwhile (a closed day stood still at
// 14:59 whatever the hour).
TEST(DemoSession, AfterTheCloseTheNextSessionOpensAndTheQuotesMoveOn)
{
    const standin::MinuteStartClock stay;  // the seeded day stays one day
    quoteserver::Options options;
    options.compress = false;
    options.marketTime = 1455;
    options.minuteMs = 60;
    options.nextSessions = true;
    quoteserver::Server server(options);
    ASSERT_TRUE(server.Start());
    quoteserver::FramedClient client(server.Port());
    ASSERT_TRUE(client.Connected());
    const Bytes code = Code(0x1101, "600000");
    const std::int32_t dayClose = quoteserver::IntradayDay(0x1101, "600000", options.seed).latest;
    int highest = -1, closedAnswers = 0;
    bool reopened = false;
    std::set<std::int32_t> prices;
    // Bounded: five market minutes to the close take 300 ms, the hour to 16:00 3.6 s; 400 rounds
    // of at least 60 ms are far more.
    for (int round = 0; round < 400 && !(reopened && prices.size() > 2); ++round) {
        const Listed listed = AskList(client, code);
        if (listed.minute < 0)
            continue;
        prices.insert(listed.last);
        if (highest >= 236 && listed.minute < 100)
            reopened = true;
        highest = std::max(highest, listed.minute);
        if (listed.minute >= quoteserver::kClosedMinute - 1 && !reopened && listed.last == dayClose)
            ++closedAnswers;
    }
    EXPECT_GE(highest, 236) << "the clock never reached the close";
    // The hour to 16:00 is 3.6 s, rounds of 60 ms and more: at most sixty answers, some dozens.
    EXPECT_GT(closedAnswers, 10) << "the day did not stand at its close until 16:00";
    EXPECT_TRUE(reopened) << "no next session after the close";
    EXPECT_GT(prices.size(), 2u) << "the quote stood still";
    server.Stop();
}

// A trade as a push carried it: its minute and second, price and the day's volume after it.
struct PushedTrade {
    int minute, second;
    std::int32_t price;
    std::uint32_t volume;
};

// Each pushed trade is the seeded day's trade at its second, with its price and running volume.
void ExpectTheDaysTrades(const quoteserver::SeededDay& day, const std::vector<PushedTrade>& pushed)
{
    for (const PushedTrade& p : pushed) {
        SCOPED_TRACE(std::to_string(p.minute) + ":" + std::to_string(p.second));
        const auto trade = std::find_if(day.trades.begin(), day.trades.end(), [&](const quoteserver::DayTrade& t) {
            return t.minute == p.minute && t.second == p.second;
        });
        ASSERT_NE(trade, day.trades.end()) << "no trade at the push's time";
        EXPECT_EQ(p.price, trade->price);
        EXPECT_EQ(p.volume, trade->total);
    }
}

// On the session's clock a listening client is pushed its code's trades as they come: each push
// is a trade of the day's ticks at the push's minute and second, with its price and the day's
// volume after it, and the trades keep coming from minute to minute.
TEST(DemoSession, OnTheClockAListenerIsPushedTheTradesOfItsCode)
{
    const standin::MinuteStartClock clock;  // the seeded day stays one day
    quoteserver::Options options;
    options.compress = false;
    options.seed = kSeed;
    options.marketTime = 930;
    options.minuteMs = 600;  // a market second is 10 ms
    options.nextSessions = true;
    quoteserver::Server server(options);
    ASSERT_TRUE(server.Start());
    quoteserver::FramedClient client(server.Port());
    ASSERT_TRUE(client.Connected());
    const Bytes code = Code(0x1101, "600000");
    ASSERT_TRUE(client.Send(ListRequest(0x0201, {code})));
    std::vector<PushedTrade> pushed;
    std::set<int> minutes;
    // Bounded: 300 rounds of 20 ms are ten market minutes.
    for (int round = 0; round < 300 && minutes.size() < 4; ++round)
        for (const Bytes& answer : client.Receive(20))
            if (IsRecordOf(answer, 0x0A01, code)) {
                pushed.push_back({U16(answer, 28), answer[30], I32(answer, 20 + 32 + 12),
                                  std::uint32_t(I32(answer, 20 + 32 + 16))});
                minutes.insert(U16(answer, 28));
            }
    server.Stop();
    EXPECT_GE(minutes.size(), 4u) << pushed.size() << " pushes";
    ASSERT_FALSE(pushed.empty());
    ExpectTheDaysTrades(quoteserver::IntradayDay(0x1101, "600000", kSeed), pushed);
}

// The strip's record of an instrument (0x0A02: price, amount and previous close) is the lists'
// record of it at the same tick and clock minute, whichever of an index's two codes it names.
TEST(DemoSession, TheStripsRecordIsTheListsRecordAtTheSameMoment)
{
    const standin::MinuteStartClock clock;  // the seeded day stays one day
    const std::vector<Bytes> codes = {Code(0x110E, "000001"), Code(0x110E, "1A0001"), Code(0x120E, "399001"),
                                      Code(0x120E, "2A01  "), Code(0x1101, "600000"), Code(0x1201, "000002"),
                                      Code(0x1100, "000001"), Code(0x1200, "399001")};
    struct Moment {
        std::uint32_t tick;
        int minute;
    } const moments[] = {{0, -1}, {7, -1}, {45, -1}, {0, 100}, {25, 100}, {59, 239}};
    for (const Moment& m : moments) {
        SCOPED_TRACE("tick " + std::to_string(m.tick) + " minute " + std::to_string(m.minute));
        const Bytes strip = quoteserver::FloatQuotesAnswer(ListRequest(0x0A02, codes), kSeed, m.tick, m.minute);
        const Bytes pushed = quoteserver::FloatQuotesPush(codes, kSeed, m.tick, m.minute);
        ASSERT_EQ(U16(strip, 16), codes.size());
        ASSERT_EQ(U16(pushed, 16), codes.size());
        for (std::size_t i = 0; i < codes.size(); ++i) {
            SCOPED_TRACE(Text(codes[i].data()));
            const Bytes record = quoteserver::LiveQuoteRecord(codes[i].data(), kSeed, m.tick, m.minute);
            ASSERT_GE(record.size(), 32u + 24u);
            const std::size_t at = 20 + 36 * i;
            float amount = 0.0f;
            std::memcpy(&amount, record.data() + 32 + 20, 4);
            EXPECT_EQ(I32(strip, at + 8), I32(record, 32 + 12)) << "price";
            EXPECT_EQ(I32(strip, at + 20), I32(record, 24)) << "previous close";
            const bool index = (U16(codes[i], 0) & 0xFF) == 0 || (U16(codes[i], 0) & 0xFF) == 0x0E;
            EXPECT_EQ(I32(strip, at + 16), std::int32_t(index ? double(amount) : double(amount) / 100.0))
                << "amount in hundreds";
            // The strip names an index by its exchange's word (0x1100), the tables by the type's.
            Bytes typed = codes[i];
            if ((U16(typed, 0) & 0xFF) == 0)
                Put16(typed, 0, std::uint16_t(U16(typed, 0) | 0x0E));
            const Bytes listed = quoteserver::LiveQuoteRecord(typed.data(), kSeed, m.tick, m.minute);
            EXPECT_EQ(I32(strip, at + 8), I32(listed, 32 + 12)) << "the strip's index is not the table's";
            EXPECT_EQ(Bytes(strip.begin() + std::ptrdiff_t(at), strip.begin() + std::ptrdiff_t(at + 36)),
                      Bytes(pushed.begin() + std::ptrdiff_t(at), pushed.begin() + std::ptrdiff_t(at + 36)))
                << "the push and the answer of one moment differ";
        }
    }
}

Bytes RankingRequest(std::uint16_t market, std::int32_t column, bool descending, std::uint16_t rows)
{
    Bytes request(36, 0);
    Put16(request, 0, 0x0203);
    Put16(request, 20, market);
    Put16(request, 22, 0);
    Put16(request, 24, rows);
    request[26] = descending ? 1 : 0;
    Put32(request, 28, std::uint32_t(column));
    return request;
}

// The body size of a market word's records: 112 bytes for shares, 80 for indices.
std::size_t RecordSize(std::uint16_t market) { return 32 + quoteserver::QuoteBody(market, {}).size(); }

// A ranking is made from the quotes the lists show at that moment, not from the seeded day:
// every ranked record is the live record, in the order of its change.
TEST(DemoSession, ARankingOrdersTheLiveQuotesItShows)
{
    struct Moment {
        std::uint32_t tick;
        int minute;
    } const moments[] = {{0, -1}, {40, -1}, {30, 120}};
    for (const Moment& m : moments) {
        for (const std::uint16_t market : {std::uint16_t(0x1101), std::uint16_t(0x1141)}) {
            SCOPED_TRACE(std::to_string(market) + " tick " + std::to_string(m.tick));
            const Bytes answer = quoteserver::RankingAnswer(RankingRequest(market, 10057, true, 60), kSeed, m.tick, m.minute);
            const std::size_t count = U16(answer, 16);
            ASSERT_GT(count, 10u);
            double previous = 1e9;
            std::size_t at = 20;
            for (std::size_t i = 0; i < count; ++i) {
                const std::uint16_t word = U16(answer, at);
                const std::size_t size = RecordSize(word);
                ASSERT_LE(at + size, answer.size());
                const Bytes record(answer.begin() + std::ptrdiff_t(at), answer.begin() + std::ptrdiff_t(at + size));
                EXPECT_EQ(record, quoteserver::LiveQuoteRecord(record.data(), kSeed, m.tick, m.minute))
                    << Text(record.data()) << " is not the record the lists show";
                const double close = I32(record, 24), last = I32(record, 32 + 12);
                const double change = (last - close) / close;
                EXPECT_LE(change, previous + 1e-12) << Text(record.data()) << " out of order";
                previous = change;
                at += size;
            }
        }
    }
}

// A market word the tables list nothing under (上证基金, 深证基金) ranks none: the table says it
// is empty, not 44 made-up rows; the paged rankings alike. An index type lists each index once.
TEST(DemoSession, AnEmptyMarketRanksNoneAndAnIndexIsListedOnce)
{
    for (const std::uint16_t market : {std::uint16_t(0x1104), std::uint16_t(0x1204), std::uint16_t(0x1105)}) {
        SCOPED_TRACE(market);
        const Bytes ranked = quoteserver::RankingAnswer(RankingRequest(market, 10057, true, 44), kSeed, 5);
        EXPECT_EQ(U16(ranked, 16), 0u);
        EXPECT_EQ(U16(ranked, 18), 0u);
        Bytes paged(30, 0);
        Put16(paged, 0, 0x020D);
        Put16(paged, 20, market);
        Put16(paged, 22, 1);
        Put16(paged, 28, 10);
        const Bytes answer = quoteserver::PagedRankingAnswer(paged, kSeed);
        ASSERT_GE(answer.size(), 28u);
        EXPECT_EQ(U16(answer, 18), 0u);
        EXPECT_EQ(U16(answer, 20), 0u);
    }
    for (const std::uint16_t market : {std::uint16_t(0x110E), std::uint16_t(0x120E), std::uint16_t(0x1140)}) {
        SCOPED_TRACE(market);
        const Bytes answer = quoteserver::RankingAnswer(RankingRequest(market, 0, false, 100), kSeed, 3);
        std::multiset<std::string> indices;
        std::size_t at = 20;
        for (std::size_t i = 0; i < U16(answer, 16); ++i) {
            indices.insert(quoteserver::OwnIndexCode(Text(answer.data() + at)));
            at += RecordSize(U16(answer, at));
        }
        EXPECT_EQ(U16(answer, 18), U16(answer, 16));
        EXPECT_EQ(indices.count("000001"), market == 0x120E ? 0u : 1u);
        EXPECT_EQ(indices.count("399001"), market == 0x110E ? 0u : 1u);
    }
}

// The day's trades: each minute's add up to its volume, each at a second of its own in its
// quarter, the last at the minute's price, and the trades of a minute not all at one price.
TEST(DemoSession, EachTradeHasItsOwnSecondPriceAndVolume)
{
    for (const auto& [market, code] : {std::pair<std::uint16_t, const char*>{0x1101, "600000"}, {0x1201, "000002"},
                                      {0x110E, "000001"}}) {
        SCOPED_TRACE(code);
        const quoteserver::SeededDay day = quoteserver::IntradayDay(market, code, kSeed);
        const Bytes ticks = quoteserver::DayTicks(day);
        ASSERT_EQ(ticks.size(), day.minutes.size() * 4 * quoteserver::kTickSize);
        std::set<int> seconds;
        std::size_t mixedMinutes = 0;
        std::uint32_t before = 0;
        for (std::size_t m = 0; m < day.minutes.size(); ++m) {
            std::set<std::int32_t> prices;
            int second = -1;
            for (std::size_t k = 0; k < 4; ++k) {
                const std::size_t at = quoteserver::kTickSize * (4 * m + k);
                EXPECT_EQ(U16(ticks, at), m);
                const int s = ticks[at + 3];
                EXPECT_GT(s, second) << "minute " << m;
                EXPECT_GE(s, int(15 * k));
                EXPECT_LT(s, int(15 * (k + 1)));
                second = s;
                seconds.insert(s);
                prices.insert(I32(ticks, at + 4));
                const std::uint32_t total = std::uint32_t(I32(ticks, at + 8));
                EXPECT_GE(total, before) << "minute " << m;
                before = total;
            }
            EXPECT_EQ(before, day.minutes[m].total) << "minute " << m << ": its trades are not its volume";
            EXPECT_EQ(I32(ticks, quoteserver::kTickSize * (4 * m + 3) + 4), day.minutes[m].price);
            mixedMinutes += prices.size() > 1;
        }
        EXPECT_GT(seconds.size(), 20u) << "the trades stand at a few seconds only";
        EXPECT_GT(mixedMinutes, day.minutes.size() / 4) << "a minute's trades at one price";
    }
}

// The login tells the terminal that the heads of the quote records carry the previous close: the
// block indices it lists of its own (热门板块报价表, market 0x1401) have no other, and each one's
// is the index's level at the previous day's close, the day's price moving from it.
TEST(DemoSession, TheRecordHeadsCarryThePreviousCloseAndABlockIndexHasOneOfItsOwn)
{
    quoteserver::Options options;
    options.compress = false;
    options.seed = kSeed;
    quoteserver::Server server(options);
    ASSERT_TRUE(server.Start());
    quoteserver::FramedClient client(server.Port());
    ASSERT_TRUE(client.Connected());
    Bytes login(220, 0);
    Put32(login, 4, 0x7F200130u);
    Put16(login, 16, 25);
    Put16(login, 18, 0x0202);  // plain password
    std::memcpy(login.data() + 20, "demo", 4);
    std::memcpy(login.data() + 84, "demo", 4);
    ASSERT_TRUE(client.Send(login));
    Bytes answer;
    // Bounded: 100 rounds of 20 ms.
    for (int round = 0; round < 100 && answer.empty(); ++round)
        for (const Bytes& a : client.Receive(20))
            if (a.size() >= 24 && U16(a, 8) == 0x0102)
                answer = a;
    server.Stop();
    ASSERT_FALSE(answer.empty()) << "no login answer";
    EXPECT_EQ(U16(answer, 16), 0) << "refused";
    EXPECT_TRUE(U16(answer, 10) & 0x4000) << "the feature word " << U16(answer, 10);

    const std::vector<Bytes> codes = {Code(0x1401, "BK0001"), Code(0x1401, "BK0002"), Code(0x1401, "BK0017"),
                                      Code(0x1101, "600000")};
    for (std::uint32_t tick : {0u, 37u}) {
        const Bytes list = quoteserver::QuoteListAnswer(ListRequest(0x0201, codes), kSeed, tick);
        ASSERT_GE(list.size(), 20u);
        ASSERT_EQ(U16(list, 16), codes.size());
        std::size_t at = 20;
        std::set<std::int32_t> blockCloses;
        for (const Bytes& code : codes) {
            SCOPED_TRACE(Text(code.data()) + " at tick " + std::to_string(tick));
            ASSERT_LE(at + 32 + 16, list.size());
            ASSERT_TRUE(std::equal(code.begin(), code.end(), list.begin() + std::ptrdiff_t(at)));
            const std::int32_t close = I32(list, at + 24);
            const std::int32_t last = I32(list, at + 32 + 12);
            if (U16(code, 0) == 0x1401) {
                // An index level in whole points (the block table's unit), the price within
                // 2% of it and a point.
                EXPECT_GE(close, 500);
                EXPECT_LT(close, 2000);
                EXPECT_LE(std::abs(last - close), close / 50 + 1);
                blockCloses.insert(close);
            } else {
                // A listed share's is the markets' own.
                EXPECT_EQ(close, quoteserver::IntradayDay(0x1101, "600000", kSeed).prevClose);
            }
            const std::size_t body = U16(code, 0) == 0x1401 || U16(code, 0) == 0x1101 ? 112 : 80;
            at += 32 + body;
        }
        EXPECT_EQ(blockCloses.size(), 3u) << "each block index stands at its own level";
    }
}

// A tick list subscribes to its Hong Kong code's trades with a 0x0A06 part of a combined request
// (its quotes come with the lists it asks): on the clock it is pushed each trade as it comes, at
// the day's own second, price and running volume. A mainland code's subscription brings no tick
// pushes: its trades come in its quote pushes. (The Hong Kong trades once went only to codes
// registered for quote pushes, which a tick list never is, so its list stood at its answer.)
TEST(DemoSession, ATickListSubscriptionIsPushedItsHongKongCodesTrades)
{
    // Hong Kong trades on over the share lunch break and after the share close: from 12:10 at its
    // own minute 130, from 15:30 at 210.
    const struct {
        std::uint16_t market;
        const char* code;
        bool pushed;
        int start, ownMinute;
    } table[] = {{0x2101, "00001", true, 1000, 0},   {0x2101, "00005", true, 1000, 0},
                 {0x1101, "600000", false, 1000, 0}, {0x2101, "00001", true, 1210, 130},
                 {0x2101, "00001", true, 1530, 210}};
    for (const auto& c : table) {
        SCOPED_TRACE(std::string(c.code) + " from " + std::to_string(c.start));
        const standin::MinuteStartClock clock;  // the seeded day stays one day
        quoteserver::Options options;
        options.compress = false;
        options.seed = kSeed;
        options.marketTime = c.start;
        options.minuteMs = 600;     // a market second is 10 ms
        quoteserver::Server server(options);
        ASSERT_TRUE(server.Start());
        quoteserver::FramedClient client(server.Port());
        ASSERT_TRUE(client.Connected());
        const Bytes code = Code(c.market, c.code);
        // The subscription: the code in the head's field and as the one listed code.
        Bytes part = ListRequest(0x0A06, {code});
        std::copy(code.begin(), code.end(), part.begin() + 8);
        Bytes combined(20, 0);
        Put16(combined, 0, 0x8FFE);
        Put16(combined, 16, 1);
        Put16(combined, 18, std::uint16_t(part.size()));
        combined.insert(combined.end(), part.begin(), part.end());
        ASSERT_TRUE(client.Send(combined));
        std::vector<PushedTrade> pushed;
        // Bounded: rounds of at least 20 ms (two market seconds; a Hong Kong code trades four
        // times a minute), ten market minutes at most; a mainland code's wait is three minutes.
        const int rounds = c.pushed ? 300 : 100;
        for (int round = 0; round < rounds && pushed.size() < 4; ++round)
            for (const Bytes& answer : client.Receive(20))
                if (answer.size() >= 56 && U16(answer, 0) == 0x0A06 && I32(answer, 16) == 1 &&
                    std::equal(code.begin(), code.end(), answer.begin() + 20) && I32(answer, 28) == 1)
                    pushed.push_back({std::int16_t(U16(answer, 32)), answer[35], I32(answer, 36),
                                      std::uint32_t(I32(answer, 40))});
        server.Stop();
        if (!c.pushed) {
            EXPECT_TRUE(pushed.empty()) << pushed.size() << " tick pushes";
            continue;
        }
        EXPECT_GE(pushed.size(), 4u);
        ExpectTheDaysTrades(quoteserver::IntradayDay(c.market, c.code, kSeed), pushed);
        for (const PushedTrade& p : pushed)
            EXPECT_GE(p.minute, c.ownMinute) << "a trade of before the clock's start";
    }
}

}  // namespace demosessiontest_local

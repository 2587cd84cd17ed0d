// The stand-in's intraday answers: one seeded trading day per instrument, and the answers of the
// intraday requests made from it (trend, overlay trend, buying/selling power, total holding,
// history day, ticks, the day's minutes and the line sets).
#pragma once

#include "tools/common/MarketLot.h"

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace quoteserver {

struct DayMinute {
    std::int32_t price = 0;        // x 1000, the minute's last trade
    std::int32_t open = 0, high = 0, low = 0;  // its first trade and the range of its trades
    double amount = 0.0;           // its money: its price by its volume, as a client sums it
    std::uint32_t total = 0;       // cumulative volume, shares
    std::int32_t volume = 0;       // the minute's volume
    std::int32_t average = 0;      // trunc(amount / total + 0.5)
    std::int32_t buyPower = 0;
    std::int32_t sellPower = 0;
};

// One trade of a day: its minute and second, its price and the day's volume after it.
struct DayTrade {
    std::uint16_t minute = 0;
    std::uint8_t second = 0;
    std::int32_t price = 0;
    std::uint32_t total = 0;
};

struct SeededDay {
    std::int32_t date = 0;
    std::int32_t prevClose = 0;
    std::int32_t open = 0, high = 0, low = 0, latest = 0;
    std::uint32_t volume = 0;
    double amount = 0.0;
    std::vector<DayMinute> minutes;  // empty for an instrument the seeded markets don't list
    // The trades the minutes are made of, oldest first: a minute's close is its last trade's
    // price, its range theirs, its volume the sum of theirs.
    std::vector<DayTrade> trades;
    std::uint16_t market = 0;        // the market word the day was seeded for
    std::string code;                // and its code, whose price steps the day keeps
};

// One trade of a day as the tick answers carry it: int16 minute index, kind byte, second
// byte, price, cumulative volume, bid, ask and the cumulative deal count, 32 bits each. A Hong
// Kong trade has no count there but its time flag, 'A': the seeded times are exact.
inline constexpr std::size_t kTickSize = 24;
// The day's trades (four a minute of a whole seeded minute, one in each quarter of it at a second
// of its own, each at a price of its own on the way to the minute's, their volumes adding up to
// the minute's), each kTickSize bytes with the day's deal count after it.
std::vector<std::uint8_t> DayTicks(const SeededDay& day);
// A contract's trade names its side in the tick's kind byte, as its nature (多开仓, 空平仓…) is
// read: 1 when the deal took the ask, 0 when it took the bid. A share's trades leave it 0.
inline bool IsContractMarket(std::uint16_t market) { return (market & 0xF000) == 0x4000; }
inline std::uint8_t TradeKindOfDeal(bool atAsk) { return atAsk ? 1 : 0; }

// The side of the next deal by the tick rule: bought at the ask (outside) when its price is above
// the deal before it, sold at the bid (inside) when below, the side of the deal before at the
// same price. The day's first deal is against the previous close, bought when at it.
constexpr bool BoughtAtAsk(std::int32_t price, std::int32_t before, bool boughtBefore)
{
    return price > before || (price == before && boughtBefore);
}
// The shares of the day's trades bought at the ask, by the tick rule; the last trade's side into
// *lastBought when asked.
std::uint32_t OutsideVolume(const SeededDay& day, bool* lastBought = nullptr);

// The seeded minutes trade in the market's lots; the quotes count shares.
using standin::SharesPerLot;

// Shares a bar's volume counts, the pages' hand: a mainland share's 100, a Hong Kong share's 1
// (its pages count shares, as its quote does, and add a pushed trade so to the newest bar).
constexpr std::uint32_t SharesPerBarUnit(std::uint16_t market)
{
    return (market & 0xF000) == 0x1000 ? SharesPerLot(market) : 1;
}

// The mean volume of a seeded day of shares: 240 minutes of 1 to 500 lots of 100 shares each
// (a Hong Kong minute as many lots of its own, a contract's minute as many contracts, a currency
// pair's none), scaled by the day's activity, so that one day trades from about a third to three
// times the mean.
inline constexpr std::uint32_t kSeededDayVolume = 240u * 25050u;

// How many trading days of history the stand-in keeps per instrument.
inline constexpr int kSeededHistoryDays = 1000;
// The seeded day of the instrument (240 minutes from its previous close); day 0 is today in
// UTC+8, a past trading day of the history that day as SeededHistory makes it, another date a day
// from the tables' previous close.
// Each asked day is built once and kept for the trading date.
SeededDay IntradayDay(std::uint16_t market, const std::string& code, std::uint32_t seed, std::int32_t date = 0);
// How many seeded days have been walked so far in this process (the tests: what is kept is not
// built again).
std::uint64_t SeededDaysBuilt();
// Today's day as far as the market clock has run (lastMinute >= 0): its trades up to that minute's
// second, its minutes up to that one (the last made of its trades so far: before its first trade
// it stands at the minute before's close with no volume), the range, latest price, volume and
// amount theirs. The whole day while the clock is off.
void CutDayAt(SeededDay& day, int lastMinute, int lastSecond = 59);
// The seeded day of an 8-byte code image (market word and a code padded or cut in its 6 bytes);
// empty for a code the seeded markets don't list.
SeededDay DayOfCodeImage(const std::uint8_t* code, std::uint32_t seed, std::int32_t date = 0);
// Whether a market word's instruments hold open interest: the futures, the foreign futures and
// the gold exchange, not the global indices nor currencies.
bool HoldsOpenInterest(std::uint16_t market);
// The open interest of a contract (an 8-byte code image) at the close of a trading date, in lots:
// a level of its own around its usual day's volume that moves a few percent a day; 0 for a code
// the tables don't list or a market without open interest.
std::uint32_t ClosingOpenInterest(const std::uint8_t* code, std::uint32_t seed, std::int32_t date);
// The open interest once `traded` of the date's `dayVolume` has traded: from the close of the
// trading day before to the date's own close as the day's volume trades, rising and falling about
// that way by at most half of what trades in between.
std::uint32_t OpenInterestAfter(const std::uint8_t* code, std::uint32_t seed, std::int32_t date, std::uint32_t traded,
                                std::uint32_t dayVolume);
// Gives `count` ticks (24 bytes each, from `ticks`) of a contract its open interest after each
// trade in place of the deal count (at byte 20), as its quotes hold it; other codes' ticks stay.
void PutTickOpenInterest(std::uint8_t* ticks, std::size_t count, const std::uint8_t* code, std::uint32_t seed,
                         std::int32_t date, std::uint32_t dayVolume);
// The volume-ratio divisor the market tables give an 8-byte code image (the five-day average of
// a day's volume); 0 for a code they don't list.
std::int32_t TableVolumeBase(const std::uint8_t* code, std::uint32_t seed);
// A code's text without the padding of its 6-byte field (a short code comes padded or cut).
std::string UnpaddedCode(std::string code);
// The previous close the market tables give a code (market word 0: any market's), in its market's
// money (yuan, Hong Kong dollars); 0 when they don't list it.
double TablePriceOf(std::uint16_t market, const std::string& code, std::uint32_t seed);
// Whether the exchanges trade on a date (yyyymmdd): Monday to Friday except New Year's Day.
bool IsTradingDate(std::int32_t date);
// The market's trading date (the market tables' date): today in UTC+8 when it is a trading day,
// else the last trading day before it.
std::int32_t TradingDate();
// The same at a moment (UTC seconds).
std::int32_t TradingDateAt(std::int64_t moment);
// Whether the trading date's session is over (its 15:00 in UTC+8 has passed): a multi-day
// page then counts its days back from the trading date itself.
bool TradingDayOver();
// The trading dates of the history, newest first: the trading date, then the trading days
// before it.
std::vector<std::int32_t> SeededHistoryDates(int count);
// The instrument's last `count` trading days on those dates, newest first, as one series: today
// opens from the tables' previous close, which is yesterday's close, and each earlier day closes
// where the day after it opens from. Empty for a code the seeded markets don't list.
std::vector<SeededDay> SeededHistory(std::uint16_t market, const std::string& code, std::uint32_t seed, int count);
// The same days one at a time, newest first, each handed to `take` and not kept: for a caller
// keeping a little of each, as a thousand whole days held at once take some 23 MB.
void ForEachSeededHistoryDay(std::uint16_t market, const std::string& code, std::uint32_t seed, int count,
                             const std::function<void(SeededDay&&)>& take);
// The exchange's own code of an index the tables also list under a second code (1A0001 is
// 000001, 2A01 is 399001), so that both codes quote one index; any other code as it is.
std::string OwnIndexCode(const std::string& code);
// The market word of the first seeded market listing the code; 0 when none does.
std::uint16_t IntradayMarketOf(const std::string& code, std::uint32_t seed);
// The answer of an intraday request (0x0301, 0x0E06's minutes, 0x0302, 0x0303, 0x060B, 0x0304,
// 0x0309, 0x0305, 0x0703, 0x0306, 0x0308, and the index answers 0x0702 lead, 0x0704 ADL, 0x0705
// long/short and 0x0706 buying/selling power); empty for any other request or an unknown code.
// With lastMinute >= 0 (the market clock runs) today's day ends at that minute. Today stands as
// the running market does at the push tick: its last minute holds the deals pushed up to it.
std::vector<std::uint8_t> IntradayAnswer(const std::vector<std::uint8_t>& request, std::uint32_t seed,
                                         int lastMinute = -1, std::uint32_t tick = 0);

// The market clock's minute once the day has closed (15:00 on): the whole day stands, nothing
// trades after it.
inline constexpr int kClosedMinute = 240;
// A market's two trading sessions as minutes of the day, {open, close} each: 240 minutes in all,
// as the seeded days have.
struct TradingSessions {
    int session[2][2];
};
// The share markets' sessions: 09:30-11:30 and 13:00-15:00.
inline constexpr TradingSessions kShareSessions = {{{570, 690}, {780, 900}}};
// Where a market stands at a time of its clock (seconds since midnight), after its own sessions:
// trading at its minute index and second; before its opening at minute -1; over its lunch break
// at the morning's last minute, its last second; from its close at kClosedMinute, second 59.
enum class MarketPhase { NotOpen, Trading, Lunch, Closed };
struct MarketMinute {
    int minute = -1;
    int second = 0;
    MarketPhase phase = MarketPhase::NotOpen;
};
MarketMinute SessionMinuteAt(const TradingSessions& sessions, long long daySecond);
// The same for the market a market or type word belongs to (the share sessions for one the tables
// don't list).
MarketMinute MarketMinuteAt(std::uint16_t market, long long daySecond);
// The share market's clock second of the day at its minute index and second (its lunch break's
// and its close's standing times included): what the share-minute clock of the answers reads as.
long long ShareClockSecond(int minute, int second);
// The tick a code stands at before its market's opening: its first minute, nothing traded in it.
inline constexpr std::uint32_t kBeforeOpenTick = 0xFFFFFFFFu;
// The second of the minute a clock's tick cuts a day at: -1 before the opening.
inline int ClockCutSecond(std::uint32_t tick) { return tick == kBeforeOpenTick ? -1 : int(tick < 59 ? tick : 59); }
// An answer's clock is either the share clock's minute index (the tick its second), which cannot
// say where the clock is over the share lunch break nor after the share close, or the clock's time
// of day, kDayClock + seconds since midnight (the tick then the share clock's second, as the
// records of a code without a seeded day count it). The server runs on the time of day.
inline constexpr int kDayClock = 1 << 24;
int DayClock(long long daySecond);
// Where a code of the market word stands at an answer's clock (clockMinute < 0 without a clock):
// its own market's minute index and second. A share minute index stands for a share's as it is
// and, for another market, its clock time; from the share close every market has closed then.
struct CodeClock {
    int minute = -1;
    std::uint32_t tick = 0;
    bool trading = false;  // inside one of its sessions (for a share minute index, any before the close)
};
CodeClock CodeClockAt(std::uint16_t market, int clockMinute, std::uint32_t tick);
// The share markets' minute index and second at an answer's clock: what the share index's
// commentary and breadth read.
CodeClock ShareClockAt(int clockMinute, std::uint32_t tick);
// The market clock of the stand-in: the trading minute (0 to 239, 09:30-11:30 and 13:00-15:00)
// of a clock time hhmm, -1 before the opening, kClosedMinute from the close, 119 over the lunch
// break.
int ClockTradingMinute(int hhmm);
// The market clock after `elapsedMs` of a clock started at hhmm and its second, one market
// minute every minuteMs: the trading minute (as ClockTradingMinute; it stands at 119, its last
// second, over the lunch break), the second of it and the count of trading minutes run since the
// first session's opening (it does not grow over the lunch break); the time of day (seconds since
// midnight) and the count of the clock's minutes run since the opening, every one of them. Past
// the share close (15:00) the clock runs on, the other markets to their own closes, the shares at
// kClosedMinute; with nextSessions the next session opens at 09:30 once the last of them (Hong
// Kong, 16:00) has closed.
struct MarketClock {
    long long run = 0;
    int minute = 0;
    int second = 0;
    long long daySecond = 0;
    long long dayRun = 0;
};
MarketClock MarketClockAt(int hhmm, int second, long long elapsedMs, int minuteMs, bool nextSessions);
// The time of day at which the clock's dayRun-th minute begins.
long long DaySecondOfRun(long long dayRun, bool nextSessions);
// Where the demo's market clock starts at a moment (UTC seconds): inside a session of a trading
// day at that moment's market time (UTC+8), else (before the opening, over the lunch break, after
// the close, on a day off) a session of its own from 09:30.
struct SessionStart {
    int marketTime = 930;  // hhmm
    int second = 0;
    bool own = true;
};
SessionStart DemoSessionStart(std::int64_t moment);
// The demo market's clock as a moment (UTC seconds), for the stand-ins that date what they send by
// it (the news): the clock started at `startMoment` as the quote server's demo starts it (the
// session of that moment, else one of its own, the next after every market's close), read at
// `now`: the market date of `now` at the clock's time of day, 11:29:59 over the lunch break.
// Inside a session of the moment and on to 16:00 it is `now` itself.
std::int64_t DemoMarketMoment(std::int64_t startMoment, std::int64_t now);
// That clock started now, read at each call (UTC seconds): what the demo's other stand-ins date by.
std::function<std::time_t()> DemoMarketClock();
// The clock minute of the day (minutes since midnight) at which session minute `minute` begins:
// 0 is 09:30, 120 is 13:00.
int SessionClockMinute(int minute);
// The line the quote server begins its standard error with, saying which session runs.
std::string SessionStartLine(const SessionStart& start);
// A minute push (0x0A06), sent as the clock's minute opens: the 20-byte head with the 32-bit
// count at 16, then per 8-byte code the code, the count 1 at 8 and one 24-byte entry: int16
// minute, int32 price at 4 and the minute's own volume at 8 (not the day's running total) as the
// minute stands at its second 0, from the code's seeded day. Unknown codes are left out.
std::vector<std::uint8_t> MinutePush(const std::vector<std::vector<std::uint8_t>>& codes, std::uint32_t seed,
                                     int minute);
// A running quote push (0x0A01): per code the code, a 24-byte extension with the minute index at
// 0 and the second at 2, and the body of the code's class (QuoteBody) with the day's open, high,
// low, latest price and cumulative volume up to the minute; the latest price moves by the tick.
// An index body also carries the minute's breadth: buying and selling at 32 and 36, the lead at
// 42, the rising and falling counts at 44 and 46 and the ADL at 60.
std::vector<std::uint8_t> RunningQuotePush(const std::vector<std::vector<std::uint8_t>>& codes, std::uint32_t seed,
                                           int minute, int second, std::uint32_t tick);
// "minute<TAB>price<TAB>volume<TAB>average" lines of the code's day; empty for an unknown code.
std::string PrintDay(const std::string& code, std::uint32_t seed);

}  // namespace quoteserver

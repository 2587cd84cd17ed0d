// The stand-in's running market between its seeded minutes: each instrument's quote changes on a
// beat of its own, a few seconds apart, a few price steps around its seeded day's latest price.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/quoteserver/IntradayAnswers.h"

namespace quoteserver {

// The image an instrument's figures are seeded from: an index under its exchange's own code
// (1A0001 is 000001) and its type's word (the exchange's word 0x1100 names its indices too), so
// that the strip's 0x1100 000001, the table's 0x110E 000001 and 1A0001 quote alike.
void OwnCodeImage(const std::uint8_t* code, std::uint8_t* image);
// The j-th draw of a hash, every bit of it depending on every bit of both.
std::uint32_t LiveDraw(std::uint32_t h, std::uint32_t j);

struct LiveQuote {
    std::int32_t prevClose = 0;
    std::int32_t open = 0, high = 0, low = 0, last = 0;
    std::int32_t bid = 0, ask = 0;            // best prices, a price step apart around the latest
    std::uint32_t bidVolume = 0, askVolume = 0;
    std::uint32_t volume = 0;                 // the day's total, shares
    std::uint32_t outside = 0;                // of it bought at the ask, by the tick rule
    double amount = 0.0;                      // the day's total, in money
    std::int32_t deal = 0;                    // the latest deal, shares
    std::uint32_t changes = 0;                // changes the pushes made up to the tick
    std::uint32_t trades = 0;                 // the day's deals so far, its own and the pushes'
    int tradeSecond = 0;                      // the second of its minute the latest deal came at
                                              // (on a clock, the clock minute's second before its first)
};

// Without a market clock the seeded day has traded up to its last minute, 14:59, and the push
// ticks run that minute on, one market second a tick: from this tick on it is 15:00, the day has
// closed and nothing trades any more (the quotes keep their closing figures).
inline constexpr std::uint32_t kClosingTick = 60;
// Without a clock the last minute trades on and the day never closes (set once at start-up, for
// the road checks: their steps wait for pushes however long a slow machine takes to reach them).
void KeepLastMinuteTrading(bool keep);
// The tick the running market stands at: without a clock (clockMinute < 0) never past the close
// unless the last minute keeps trading. With one the clock closes the day itself.
std::uint32_t LiveTick(std::uint32_t tick, int clockMinute);
// Whether the instrument of an 8-byte code image changes at a push tick (one a second from 1).
// Without a clock every 2 to 6 ticks, each code on its own beat; on a market clock the tick is
// the second of the clock's minute and the code changes at the seconds its day trades at. Tick 0
// (the list's answer) changes nothing, nor does a tick after the close (of the clock's day or,
// without a clock, kClosingTick's).
bool LiveQuoteChanges(const std::uint8_t* code, std::uint32_t seed, std::uint32_t tick, int clockMinute = -1);
// The codes of a list that change at the tick, in the list's order.
std::vector<std::vector<std::uint8_t>> ChangingCodes(const std::vector<std::vector<std::uint8_t>>& codes,
                                                     std::uint32_t seed, std::uint32_t tick, int clockMinute = -1);
// What a quote's amount divides a day's money (price units by shares) by: a share's prices count
// thousandths of a yuan, a contract's and a pair's their own unit.
double AmountPriceUnit(std::uint16_t market);
// The quote of the code's seeded day at the tick. Without a clock the whole day after the
// changes up to the tick: its latest price within a few steps of the day's latest, the high and
// low holding every price it reached, the volume and amount grown by each change's deal (a minute
// of them a few hundred lots at most, about what a minute of the day trades). On a market clock
// the day's own trades up to the clock minute's second (the tick): the quote is its latest trade
// and the day's totals after it, as the answered minutes and ticks are.
LiveQuote LiveQuoteAt(const SeededDay& day, const std::uint8_t* code, std::uint32_t seed, std::uint32_t tick,
                      int clockMinute = -1);

// Whether the code's day trades in the minute after its second `after` up to its second `upTo`.
bool TradesBetween(const SeededDay& day, int minute, int after, int upTo);

// The second of its minute a deal of the push tick carries. With a clock the pushes trade in the
// clock's minute, a tick a second. Without one they trade in the seeded day's last minute, whose
// own trades stand at its second 0: a deal of tick t at second t, and once that minute is full
// (a last minute that keeps trading) at its 59th, so that the day's trades never go back in time.
int DealSecond(std::uint32_t tick, int clockMinute);

// One deal of the running market: the push tick it came at, its price, the day's volume after it
// (0 for forex, which counts none) and the best prices the quote showed with it.
struct LiveDeal {
    std::uint32_t tick = 0;
    std::int32_t price = 0;
    std::uint32_t total = 0;
    std::int32_t bid = 0, ask = 0;
};
// The deals the pushes traded up to the tick, oldest first: one a change of LiveQuoteAt's, the
// last of them its latest price and totals.
std::vector<LiveDeal> LiveDealsAt(const SeededDay& day, const std::uint8_t* code, std::uint32_t seed,
                                  std::uint32_t tick, int clockMinute = -1);

// The code's seeded day as the running market stands at the tick: on a market clock cut at the
// clock minute's second (the tick), else the whole day whose last minute closes at the quote's
// latest price and holds the deals the pushes traded, so that an answer of today's minutes, bars
// or ticks shows what the quotes pushed before it.
SeededDay LiveDayAt(const SeededDay& day, const std::uint8_t* code, std::uint32_t seed, std::uint32_t tick,
                    int clockMinute = -1);

}  // namespace quoteserver

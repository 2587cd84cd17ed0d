// The running quotes of the stand-in quote server, made from its seeded days.
#include "tools/quoteserver/LiveQuotes.h"
#include "tools/quoteserver/QuoteServer.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace quoteserver {

namespace {

std::uint16_t LiveU16(const std::uint8_t* p) { return std::uint16_t(p[0] | (p[1] << 8)); }

// One index listed under two codes runs on one beat: the hash takes the exchange's own code.
std::uint32_t CodeHash(const std::uint8_t* code, std::uint32_t seed)
{
    std::uint8_t image[8];
    OwnCodeImage(code, image);
    std::uint32_t h = seed * 2166136261u + 0x9E3779B9u;
    for (int i = 0; i < 8; ++i)
        h = (h ^ image[i]) * 16777619u;
    return h;
}

// A beat of 2 to 6 ticks and its phase.
void Beat(std::uint32_t h, std::uint32_t* period, std::uint32_t* phase)
{
    *period = 2 + h % 5;
    *phase = (h >> 8) % *period;
}

std::uint32_t ChangesUpTo(std::uint32_t h, std::uint32_t tick)
{
    std::uint32_t period = 0, phase = 0;
    Beat(h, &period, &phase);
    return (tick + phase) / period;
}

}  // namespace

namespace {
bool g_keepTrading = false;
}  // namespace

std::uint32_t LiveDraw(std::uint32_t h, std::uint32_t j)
{
    h ^= j * 2654435761u;
    h = (h ^ (h >> 16)) * 2246822519u;
    h = (h ^ (h >> 13)) * 3266489917u;
    return h ^ (h >> 16);
}

void OwnCodeImage(const std::uint8_t* code, std::uint8_t* image)
{
    std::copy(code, code + 8, image);
    const std::string own = OwnIndexCode(std::string(reinterpret_cast<const char*>(code + 2), 6));
    std::copy_n(own.begin(), std::min<std::size_t>(own.size(), 6), image + 2);
    const std::uint16_t market = LiveU16(code);
    if ((market & 0xF000) == 0x1000 && (market & 0x00FF) == 0) {
        const std::uint16_t indices = std::uint16_t(market | 0x000E);
        image[0] = std::uint8_t(indices);
        image[1] = std::uint8_t(indices >> 8);
    }
}

void KeepLastMinuteTrading(bool keep) { g_keepTrading = keep; }

std::uint32_t LiveTick(std::uint32_t tick, int clockMinute)
{
    return clockMinute < 0 && !g_keepTrading ? std::min(tick, kClosingTick - 1) : tick;
}

int DealSecond(std::uint32_t tick, int clockMinute)
{
    if (clockMinute >= 0)
        return int(tick % 60);
    return int(std::min<std::uint32_t>(tick, 59));
}

bool TradesBetween(const SeededDay& day, int minute, int after, int upTo)
{
    return std::any_of(day.trades.begin(), day.trades.end(), [&](const DayTrade& t) {
        return t.minute == minute && int(t.second) > after && int(t.second) <= upTo;
    });
}

bool LiveQuoteChanges(const std::uint8_t* code, std::uint32_t seed, std::uint32_t tick, int clockMinute)
{
    if (tick == 0 || LiveTick(tick, clockMinute) != tick)
        return false;
    if (clockMinute >= 0) {
        // Over the code's lunch break and from its close nothing of it trades.
        const CodeClock at = CodeClockAt(LiveU16(code), clockMinute, tick);
        return at.trading && at.tick < 60 &&
               TradesBetween(DayOfCodeImage(code, seed), at.minute, int(at.tick) - 1, int(at.tick));
    }
    const std::uint32_t h = CodeHash(code, seed);
    return ChangesUpTo(h, tick) != ChangesUpTo(h, tick - 1);
}

std::vector<std::vector<std::uint8_t>> ChangingCodes(const std::vector<std::vector<std::uint8_t>>& codes,
                                                     std::uint32_t seed, std::uint32_t tick, int clockMinute)
{
    std::vector<std::vector<std::uint8_t>> out;
    for (const auto& code : codes)
        if (code.size() >= 8 && LiveQuoteChanges(code.data(), seed, tick, clockMinute))
            out.push_back(code);
    return out;
}

double AmountPriceUnit(std::uint16_t market)
{
    const std::uint16_t category = market & 0xF000;
    // A bond's price is of 100 yuan of face value and its lot is 1,000 of it: a lot's money is ten
    // times its price.
    if (category == 0x1000 && (market & 0x000F) == 3)
        return 100.0;
    return category == 0x1000 || category == 0x2000 ? 1000.0 : 1.0;
}

namespace {

// The running quote after the changes up to the tick; each change's deal into deals when asked.
LiveQuote WalkTo(const SeededDay& whole, const std::uint8_t* code, std::uint32_t seed, std::uint32_t tick,
                 int clockMinute, std::vector<LiveDeal>* deals)
{
    LiveQuote q;
    if (whole.minutes.empty())
        return q;
    // At a clock's minute the day is its trades up to the minute's second; from the close the
    // whole day.
    tick = LiveTick(tick, clockMinute);
    const bool clock = clockMinute >= 0;
    if (clock) {
        const CodeClock at = CodeClockAt(LiveU16(code), clockMinute, tick);
        clockMinute = at.minute;
        tick = at.tick;
    }
    SeededDay day = whole;
    if (clock)
        CutDayAt(day, clockMinute, ClockCutSecond(tick));
    const std::uint16_t market = LiveU16(code);
    const std::uint16_t category = market & 0xF000;
    const bool forex = category == 0x8000;
    const std::int32_t step = SeededPriceTickAt(market, day.latest, day.code);
    // Shares of a deal's lot. An index's deals are of its own minutes' size too: its minute and day
    // bars count those minutes.
    const std::uint32_t lot = SharesPerLot(market);
    const double unit = AmountPriceUnit(market);
    const std::uint32_t h = CodeHash(code, seed);
    // Up to 0.2% either side of the day's latest price, in whole price steps.
    const std::int32_t reach = std::max<std::int32_t>(1, std::int32_t(std::int64_t(day.latest) * 2 / 1000 / step));
    const auto noise = [&](std::uint32_t j) {
        return j == 0 ? 0 : std::int32_t(LiveDraw(h, j) % std::uint32_t(2 * reach + 1)) - reach;
    };
    // The latest deal took the ask when bought and the bid when sold, as the outside and inside
    // volumes count it; the draw sizes the book.
    const auto quoteSides = [&](std::uint32_t changes, std::int32_t last, bool atAsk, std::int32_t* bid,
                                std::int32_t* ask) {
        const std::uint32_t side = LiveDraw(h ^ 0x27d4eb2fu, changes);
        *bid = atAsk ? std::max(step, last - step) : last;
        *ask = *bid + step;
        return side;
    };
    q.prevClose = day.prevClose;
    q.open = day.open;
    q.high = day.high;
    q.low = day.low;
    q.last = day.latest;
    q.volume = day.volume;
    bool bought = true;
    q.outside = std::min(OutsideVolume(day, &bought), day.volume);
    q.amount = day.amount / unit;
    // On a market clock the day's own trades are the deals; without one the pushes trade on
    // after them.
    q.changes = clock ? 0 : ChangesUpTo(h, tick) - ChangesUpTo(h, 0);
    q.trades = std::uint32_t(day.trades.size()) + q.changes;
    q.deal = 0;
    if (!day.trades.empty()) {
        const std::size_t n = day.trades.size();
        q.deal = std::int32_t(day.trades[n - 1].total - (n > 1 ? day.trades[n - 2].total : 0));
        // Before the clock minute's first deal its quote stands at the minute's second.
        q.tradeSecond = clock && day.trades[n - 1].minute != std::min(clockMinute, int(day.minutes.size()) - 1)
                            ? std::max(0, ClockCutSecond(tick))
                            : day.trades[n - 1].second;
    }
    std::uint32_t period = 0, phase = 0;
    Beat(h, &period, &phase);
    for (std::uint32_t j = 1; j <= q.changes; ++j) {
        const std::int32_t before = q.last;
        // A smoothed walk: the mean of the last four draws, so that a change moves a step or two.
        const std::int32_t mean = (noise(j) + (j > 1 ? noise(j - 1) : 0) + (j > 2 ? noise(j - 2) : 0) +
                                   (j > 3 ? noise(j - 3) : 0)) / 4;
        q.last = std::max(step, day.latest + mean * step);
        q.tradeSecond = DealSecond(j * period - phase, clockMinute);
        q.high = std::max(q.high, q.last);
        q.low = std::min(q.low, q.last);
        const std::uint32_t r = LiveDraw(h ^ 0x5bd1e995u, j);
        // Up to five lots for each second of the beat: however fast a code changes, a minute of
        // its deals comes to at most 300 lots, less than the busiest minute of a seeded day.
        q.deal = std::int32_t(lot * (1 + r % (5 * period)));
        bought = BoughtAtAsk(q.last, before, bought);
        if (!forex) {
            q.volume += std::uint32_t(q.deal);
            if (bought)
                q.outside += std::uint32_t(q.deal);
            q.amount += double(q.deal) * q.last / unit;
        }
        if (deals) {
            LiveDeal d;
            // The j-th change comes at the first tick whose count of beats reaches j.
            d.tick = j * period - phase;
            d.price = q.last;
            d.total = forex ? 0 : q.volume;
            quoteSides(std::uint32_t(day.trades.size()) + j, q.last, bought, &d.bid, &d.ask);
            deals->push_back(d);
        }
    }
    const std::uint32_t side = quoteSides(q.trades, q.last, bought, &q.bid, &q.ask);
    q.bidVolume = lot * (1 + (side >> 4) % 90);
    q.askVolume = lot * (1 + (side >> 12) % 90);
    if (forex)
        q.volume = q.outside = 0;
    return q;
}

}  // namespace

LiveQuote LiveQuoteAt(const SeededDay& whole, const std::uint8_t* code, std::uint32_t seed, std::uint32_t tick,
                      int clockMinute)
{
    return WalkTo(whole, code, seed, tick, clockMinute, nullptr);
}

std::vector<LiveDeal> LiveDealsAt(const SeededDay& whole, const std::uint8_t* code, std::uint32_t seed,
                                  std::uint32_t tick, int clockMinute)
{
    std::vector<LiveDeal> deals;
    WalkTo(whole, code, seed, tick, clockMinute, &deals);
    return deals;
}

SeededDay LiveDayAt(const SeededDay& whole, const std::uint8_t* code, std::uint32_t seed, std::uint32_t tick,
                    int clockMinute)
{
    SeededDay day = whole;
    if (clockMinute >= 0) {
        // The trades up to the clock's second make the day: the quote is its latest.
        const CodeClock at = CodeClockAt(LiveU16(code), clockMinute, tick);
        CutDayAt(day, at.minute, ClockCutSecond(at.tick));
        return day;
    }
    if (day.minutes.empty())
        return day;
    const LiveQuote q = LiveQuoteAt(whole, code, seed, tick, clockMinute);
    const std::uint16_t category = LiveU16(code) & 0xF000;
    const double unit = AmountPriceUnit(LiveU16(code));
    DayMinute& last = day.minutes.back();
    last.price = q.last;
    // The last minute's range holds the pushes' deals.
    for (const LiveDeal& deal : LiveDealsAt(whole, code, seed, tick, clockMinute)) {
        last.high = std::max(last.high, deal.price);
        last.low = std::min(last.low, deal.price);
    }
    if (category != 0x8000 && q.volume > day.volume) {
        last.volume += std::int32_t(q.volume - day.volume);
        last.total = q.volume;
        day.volume = q.volume;
        last.amount += q.amount * unit - day.amount;
        day.amount = q.amount * unit;
        last.average = std::int32_t(std::trunc(day.amount / double(last.total) + 0.5));
    }
    day.latest = q.last;
    day.high = std::max(day.high, q.high);
    day.low = std::min(day.low, q.low);
    return day;
}

}  // namespace quoteserver

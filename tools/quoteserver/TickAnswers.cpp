#include "tools/quoteserver/TickAnswers.h"

#include <algorithm>
#include <string>

#include "tools/quoteserver/IntradayAnswers.h"
#include "tools/quoteserver/LiveQuotes.h"

namespace quoteserver {

namespace {

using TickBytes = std::vector<std::uint8_t>;

constexpr std::size_t kTickHead = 20;
constexpr std::size_t kTickCodeSize = 8;
constexpr std::size_t kTickExtension = 24;
constexpr int kTickDayMinutes = 240;

std::uint16_t TickU16(const std::uint8_t* p) { return std::uint16_t(p[0] | (p[1] << 8)); }

std::uint32_t TickU32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
           (std::uint32_t(p[3]) << 24);
}

void TickPut32(TickBytes& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
}

// Without a clock the pushes trade in the day's last minute from its second 1 on: that minute's
// own trades all stand at its second 0, before them.
void SeedLastMinuteAtItsStart(TickBytes& ticks)
{
    if (ticks.size() < kTickSize)
        return;
    const std::uint16_t last = TickU16(ticks.data() + ticks.size() - kTickSize);
    for (std::size_t at = ticks.size(); at >= kTickSize && TickU16(ticks.data() + at - kTickSize) == last;
         at -= kTickSize)
        ticks[at - kTickSize + 3] = 0;
}

}  // namespace

namespace {

// Without a clock, today's deals the quote pushes traded up to the tick, after the day's own
// trades: each at the last minute and the second its push carried (AdvanceAskedRecord), its
// price, the day's volume after it and a deal count running on from the day's. Hong Kong ticks
// come in their own pushes.
void AppendLiveDeals(TickBytes& ticks, const SeededDay& day, const std::uint8_t* code, std::uint32_t seed,
                     std::uint32_t tick, int lastMinute)
{
    if (tick == 0 || (TickU16(code) & 0xF000) == 0x2000)
        return;
    const int minute = int(day.minutes.size()) - 1;
    std::uint32_t count = ticks.size() >= kTickSize ? TickU32(ticks.data() + ticks.size() - 4) : 0;
    for (const LiveDeal& deal : LiveDealsAt(day, code, seed, tick, lastMinute)) {
        const std::size_t at = ticks.size();
        ticks.resize(at + kTickSize, 0);
        ticks[at] = std::uint8_t(minute);
        ticks[at + 1] = std::uint8_t(minute >> 8);
        ticks[at + 3] = std::uint8_t(DealSecond(deal.tick, lastMinute));
        TickPut32(ticks, at + 4, std::uint32_t(deal.price));
        TickPut32(ticks, at + 8, deal.total);
        TickPut32(ticks, at + 12, std::uint32_t(deal.bid));
        TickPut32(ticks, at + 16, std::uint32_t(deal.ask));
        TickPut32(ticks, at + 20, ++count);
        if (IsContractMarket(TickU16(code)))
            ticks[at + 2] = TradeKindOfDeal(deal.price == deal.ask);
    }
}

// The request's head, the trade count and the trades of the code's day; today's with the deals
// pushed up to the tick.
TickBytes TicksAnswer(const TickBytes& request, std::uint32_t seed, std::int32_t date, int lastMinute,
                      std::uint32_t tick)
{
    SeededDay day = DayOfCodeImage(request.data() + kTickHead, seed, date);
    if (day.minutes.empty())
        return {};
    const std::uint32_t dayVolume = day.volume;
    // On a market clock today's trades up to its second are the deals its pushes showed.
    if (date == 0 && lastMinute >= 0)
        day = LiveDayAt(day, request.data() + kTickHead, seed, tick, lastMinute);
    TickBytes ticks = DayTicks(day);
    if (date == 0 && lastMinute < 0) {
        // Hong Kong deals come in their own pushes, none into this list.
        if ((TickU16(request.data() + kTickHead) & 0xF000) != 0x2000)
            SeedLastMinuteAtItsStart(ticks);
        AppendLiveDeals(ticks, day, request.data() + kTickHead, seed, tick, lastMinute);
    }
    PutTickOpenInterest(ticks.data(), ticks.size() / kTickSize, request.data() + kTickHead, seed, day.date, dayVolume);
    TickBytes out(request.begin(), request.begin() + 16);
    out.resize(kTickHead, 0);
    TickPut32(out, 16, std::uint32_t(ticks.size() / kTickSize));
    out.insert(out.end(), ticks.begin(), ticks.end());
    return out;
}

}  // namespace

TickBytes TickListAnswer(const TickBytes& request, std::uint32_t seed, int lastMinute, std::uint32_t tick)
{
    if (request.size() < kTickHead + kTickCodeSize)
        return {};
    const std::uint16_t type = TickU16(request.data());
    if (type != 0x0603 && type != 0x0B08 && type != 0x0604)
        return {};
    std::int32_t date = 0;
    if (type == 0x0604) {
        if (request.size() < 36)
            return {};
        date = std::int32_t(TickU32(request.data() + 32));
        lastMinute = -1;
    }
    return TicksAnswer(request, seed, date, lastMinute, tick);
}

TickBytes DayTradesAnswer(const TickBytes& request, std::uint32_t seed, int lastMinute, std::uint32_t tick)
{
    if (request.size() < kTickHead + kTickCodeSize || TickU16(request.data()) != 0x0601)
        return {};
    return TicksAnswer(request, seed, 0, lastMinute, tick);
}

bool IsHongKongCode(const TickBytes& code) { return code.size() >= kTickCodeSize && (TickU16(code.data()) & 0xF000) == 0x2000; }

TickBytes HongKongTickPush(const std::vector<TickBytes>& codes, std::uint32_t seed, int minute, int second)
{
    TickBytes out(kTickHead, 0);
    out[0] = 0x06;
    out[1] = 0x0A;
    std::uint32_t count = 0;
    for (const TickBytes& code : codes) {
        if (!IsHongKongCode(code) || minute < 0)
            continue;
        SeededDay day = DayOfCodeImage(code.data(), seed, 0);
        const CodeClock own = CodeClockAt(TickU16(code.data()), minute, std::uint32_t(std::max(second, 0)));
        if (!own.trading || own.minute >= kTickDayMinutes)
            continue;
        CutDayAt(day, own.minute, ClockCutSecond(own.tick));
        const TickBytes ticks = DayTicks(day);
        if (ticks.size() < kTickSize)
            continue;
        const std::size_t at = out.size();
        out.insert(out.end(), code.begin(), code.begin() + kTickCodeSize);
        out.resize(at + kTickCodeSize + 4, 0);
        TickPut32(out, at + kTickCodeSize, 1);
        out.insert(out.end(), ticks.end() - std::ptrdiff_t(kTickSize), ticks.end());
        ++count;
    }
    TickPut32(out, 16, count);
    return out;
}

void AdvanceAskedRecord(TickBytes& record, std::uint32_t tick, int clockMinute, int tradeSecond, std::uint32_t trades)
{
    // Code, then the extension: the minute index at 0, the second at 2, the deal count at 20;
    // the record's quote itself (its latest deal and totals) is the running market's.
    if (record.size() < kTickCodeSize + kTickExtension + 20)
        return;
    // Without a clock the quote is the whole seeded day's: its minute stays the record's own.
    // With one, even the first push (tick 0) stands at the clock's minute, not at the day's end.
    if (clockMinute >= 0) {
        const std::uint32_t minute = std::min<std::uint32_t>(std::uint32_t(clockMinute), kTickDayMinutes - 1);
        record[kTickCodeSize] = std::uint8_t(minute);
        record[kTickCodeSize + 1] = std::uint8_t(minute >> 8);
    }
    // Without a clock the ticks are the seconds of the last minute: after its 59th the day has
    // closed and the quote keeps its time and count.
    tick = LiveTick(tick, clockMinute);
    if (clockMinute >= 0) {
        record[kTickCodeSize + 2] = std::uint8_t(std::clamp(tradeSecond, 0, 59));
        TickPut32(record, kTickCodeSize + 20, trades);
        return;
    }
    if (tick == 0)
        return;
    record[kTickCodeSize + 2] = std::uint8_t(DealSecond(tick, clockMinute));
    TickPut32(record, kTickCodeSize + 20, trades);
}

}  // namespace quoteserver

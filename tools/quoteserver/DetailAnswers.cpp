// The stand-in's detail answers (and the value panel's limits and figures), made from the seeded trading days of IntradayAnswers.
#include "tools/quoteserver/DetailAnswers.h"

#include "tools/quoteserver/IntradayAnswers.h"
#include "tools/quoteserver/KLineAnswers.h"
#include "tools/quoteserver/LiveQuotes.h"
#include "tools/quoteserver/QuoteServer.h"
#include "tools/quoteserver/TickAnswers.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>
#include <string>

namespace quoteserver {

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t kHead = 20;
constexpr std::size_t kBarSize = kDayBarSize;
constexpr std::size_t kIndexItemSize = 16;
// History reaches this many trading days back.
constexpr int kHistoryDays = 400;

template <typename T>
void Put(Bytes& b, std::size_t at, T v)
{
    std::memcpy(b.data() + at, &v, sizeof v);
}
template <typename T>
T Get(const Bytes& b, std::size_t at)
{
    T v{};
    std::memcpy(&v, b.data() + at, sizeof v);
    return v;
}

// The request's header (type, serial, owner, code) in front of a body of n bytes.
Bytes Head(const Bytes& request, std::size_t body)
{
    Bytes out(kHead + body, 0);
    std::copy_n(request.begin(), 16, out.begin());
    return out;
}

// Bars older than the ones the client holds: begin position bars back from today, count asked.
Bytes BarAnswer(const Bytes& request, std::uint16_t market, const std::string& code, std::uint32_t seed,
                int lastMinute, std::uint32_t tick)
{
    if (request.size() < 40) return {};
    const std::int32_t begin = std::max<std::int32_t>(0, Get<std::int32_t>(request, 24));
    const int asked = Get<std::uint16_t>(request, 28);
    const int count = std::clamp(kHistoryDays - begin, 0, asked);
    Bytes out = Head(request, kBarSize * std::size_t(count));
    Put<std::int32_t>(out, 16, count);
    // Oldest first.
    const std::vector<std::int32_t> dates = SeededHistoryDates(begin + count);
    for (int i = 0; i < count; ++i) {
        const int back = begin + count - 1 - i;
        SeededDay day = IntradayDay(market, code, seed, dates[std::size_t(back)]);
        if (day.minutes.empty()) return {};
        const std::uint32_t wholeDay = day.volume;
        // Today as the running market stands, as its K-line bar and quote: the whole seeded day
        // showed prices and a volume hours ahead of the clock.
        if (back == 0) day = LiveDayAt(day, request.data() + 8, seed, tick, lastMinute);
        // The K-line's bar of the day, in its hands and its held amount.
        const std::vector<std::uint8_t> bar = DayBarBytes(day, request.data() + 8, seed, wholeDay);
        std::copy(bar.begin(), bar.end(), out.begin() + std::ptrdiff_t(kHead + kBarSize * std::size_t(i)));
    }
    return out;
}

Bytes IndexMinuteAnswer(const Bytes& request, const SeededDay& day)
{
    const std::size_t n = day.minutes.size();
    Bytes out = Head(request, kIndexItemSize * n);
    Put<std::uint16_t>(out, 16, std::uint16_t(n));
    double amount = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const DayMinute& m = day.minutes[i];
        amount += m.amount / 1000.0;
        const std::size_t at = kHead + kIndexItemSize * i;
        Put<std::int32_t>(out, at, m.price);
        Put<std::uint32_t>(out, at + 4, m.total);
        Put<float>(out, at + 8, float(amount));
        // Rises and falls follow the index against its previous close.
        const int lead = std::clamp((m.price - day.prevClose) / 100, -400, 400);
        Put<std::int16_t>(out, at + 12, std::int16_t(500 + lead));
        Put<std::int16_t>(out, at + 14, std::int16_t(500 - lead));
    }
    return out;
}

// The day's price limits (0x0207): the code, then ten per cent above and below the previous close
// for a mainland share, a contract and the gold exchange's codes; none (0) where the market has no
// daily limit: an index, a Hong Kong share, a global index, a currency pair.
Bytes LimitAnswer(const Bytes& request, const SeededDay& day)
{
    Bytes out = Head(request, 16);
    std::copy_n(request.begin() + 20, 8, out.begin() + kHead);
    const std::uint16_t market = Get<std::uint16_t>(request, 8);
    const bool limited = HasStockBody(market) || (market & 0xF000) == 0x4000 || (market & 0xFF00) == 0x5900;
    if (limited) {
        Put<std::int32_t>(out, kHead + 8, day.prevClose + day.prevClose / 10);
        Put<std::int32_t>(out, kHead + 12, day.prevClose - day.prevClose / 10);
    }
    return out;
}

// The date a number of months before a date (yyyymmdd); its day may be past the month's end,
// which orders the same among dates.
std::int32_t MonthsBefore(std::int32_t date, int months)
{
    int year = date / 10000;
    int month = date / 100 % 100 - months;
    while (month < 1) {
        month += 12;
        --year;
    }
    return year * 10000 + month * 100 + date % 100;
}

// Trading days enough for a year and the longest average.
constexpr int kValueHistoryDays = 270;

// The value panel's record (0x0606, 68 bytes): minutes so far, volume, amount, latest, the day's
// trades so far, then the 10-, 20- and 50-day average closes and the highs and lows of the last
// month and year, all of the day bars the K-line answers (today as it runs).
Bytes ValueAnswer(const Bytes& request, const SeededDay& day, std::uint16_t market, const std::string& code,
                  std::uint32_t seed)
{
    Bytes out = Head(request, 48);
    const int minutes = int(day.minutes.size());
    const DayMinute& last = day.minutes.back();
    Put<std::int32_t>(out, 16, minutes - 1);
    Put<std::uint32_t>(out, 20, last.total);
    Put<float>(out, 24, float(double(last.total) * last.average / AmountPriceUnit(market)));
    Put<std::int32_t>(out, 28, last.price);
    Put<std::int32_t>(out, 32, std::int32_t(day.trades.size()));
    const LongerRun run = LongerRunOf(day, market, code, seed);
    if (run.figures[0] == 0) return out;  // a code of no history
    const std::array<std::int32_t, 7>& figures = run.figures;
    for (std::size_t i = 0; i < 7; ++i) Put<std::int32_t>(out, 36 + 4 * i, figures[i]);
    return out;
}

}  // namespace

LongerRun LongerRunOf(const SeededDay& today, std::uint16_t market, const std::string& code, std::uint32_t seed)
{
    LongerRun run;
    std::vector<SeededDay> history = SeededHistory(market, code, seed, kValueHistoryDays);
    if (history.empty() || today.minutes.empty()) return run;
    history.front() = today;
    const auto average = [&](std::size_t n) {
        n = std::min(n, history.size());
        double sum = 0;
        for (std::size_t k = 0; k < n; ++k) sum += history[k].latest;
        return std::int32_t(std::llround(sum / double(n)));
    };
    // Highs and lows of the days after the date a span of months back.
    const auto range = [&](int months, bool high) {
        const std::int32_t after = MonthsBefore(today.date, months);
        std::int32_t best = high ? today.high : today.low;
        for (const SeededDay& d : history)
            if (d.date > after) best = high ? std::max(best, d.high) : std::min(best, d.low);
        return best;
    };
    run.figures = {average(10),     average(20),      average(50),     range(1, true),
                   range(1, false), range(12, true), range(12, false)};
    // The spread of the last 20 days' changes of close, over a year of 250 trading days.
    constexpr std::size_t kVolatilityDays = 20;
    std::vector<double> changes;
    for (std::size_t k = 0; k + 1 < history.size() && changes.size() < kVolatilityDays; ++k)
        if (history[k].latest > 0 && history[k + 1].latest > 0)
            changes.push_back(std::log(double(history[k].latest) / double(history[k + 1].latest)));
    if (changes.size() > 1) {
        double mean = 0;
        for (const double c : changes) mean += c;
        mean /= double(changes.size());
        double squares = 0;
        for (const double c : changes) squares += (c - mean) * (c - mean);
        const double deviation = std::sqrt(squares / double(changes.size() - 1));
        run.volatility = std::int32_t(std::llround(deviation * std::sqrt(250.0) * 100.0 * 1000.0));
    }
    return run;
}

Bytes DetailAnswer(const Bytes& request, std::uint32_t seed, int lastMinute, std::uint32_t tick)
{
    if (request.size() < 28) return {};
    const std::uint16_t type = Get<std::uint16_t>(request, 0);
    // The older day-bar forms (0x0400, 0x040D) carry the same body as 0x0402.
    const bool bars = type == 0x0402 || type == 0x0400 || type == 0x040D;
    if (type != 0x0601 && !bars && type != 0x0605 && type != 0x0207 && type != 0x0606) return {};
    // The day's trades have one builder, the tick list's.
    if (type == 0x0601) return DayTradesAnswer(request, seed, lastMinute, tick);
    const std::uint16_t market = Get<std::uint16_t>(request, 8);
    const std::string code(reinterpret_cast<const char*>(request.data() + 10), 6);
    if (bars) return BarAnswer(request, market, code, seed, lastMinute, tick);
    SeededDay day = IntradayDay(market, code, seed);
    if (day.minutes.empty()) return {};
    // Today as the running market stands: the pushes' deals are in its last minute.
    day = LiveDayAt(day, request.data() + 8, seed, tick, lastMinute);
    if (type == 0x0207) return LimitAnswer(request, day);
    if (type == 0x0606) return ValueAnswer(request, day, market, code, seed);
    return IndexMinuteAnswer(request, day);
}

}  // namespace quoteserver

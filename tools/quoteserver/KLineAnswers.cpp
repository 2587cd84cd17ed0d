// The K-line answers of the stand-in quote server, made from the layout table of request
// 0x0E07; no code is shared with the client.
#include "tools/quoteserver/KLineAnswers.h"

#include <algorithm>
#include <ctime>
#include <limits>
#include <map>
#include <mutex>
#include <string>

#include "tools/quoteserver/IntradayAnswers.h"
#include "tools/quoteserver/LiveQuotes.h"

namespace quoteserver {

namespace {

using KLineBytes = std::vector<std::uint8_t>;

constexpr std::uint16_t kKLineType = 0x0E07;
constexpr std::uint16_t kKLineNoHistory = 0x0206;
constexpr std::size_t kKLineRequestSize = 44;
constexpr std::size_t kKLineBarsAt = 32;
constexpr std::size_t kKLineBarSize = 32;
constexpr int kKLineDayMinutes = 240;
// Seventeen days of one-minute bars, or of five-minute bars for 60 minutes: below the count past
// which a minute page asks no more, so that it pages further back.
constexpr int kKLineLongMinuteBars = 17 * kKLineDayMinutes;
// 120 and 240 minutes take 120 and 240 one-minute bars each: seventeen days were 17 bars of 240
// minutes, too few for a chart. A hundred days fill one (100 and 200 bars).
constexpr int kKLineLongPeriodDays = 100;

std::uint16_t KLineU16(const std::uint8_t* p) { return std::uint16_t(p[0] | (p[1] << 8)); }
std::int32_t KLineI32(const std::uint8_t* p)
{
    return std::int32_t(std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
                        (std::uint32_t(p[3]) << 24));
}
void KLinePut16(KLineBytes& b, std::size_t at, std::uint16_t v)
{
    b[at] = std::uint8_t(v);
    b[at + 1] = std::uint8_t(v >> 8);
}
void KLinePut32(KLineBytes& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
}

// The period code of a unit and multiple, as the chart pages number them.
int KLinePeriodCodeOf(std::uint16_t unit, std::uint16_t multiple)
{
    struct Row {
        std::uint16_t unit, multiple;
        int code;
    };
    static const Row kRows[] = {{0xC0, 1, 1},   {0x30, 1, 2},   {0x30, 3, 3},   {0x30, 6, 4},  {0x30, 12, 5},
                                {0x10, 1, 6},   {0x10, 7, 7},   {0x10, 30, 8},  {0x30, 36, 10}, {0xC0, 120, 11},
                                {0xC0, 240, 12}, {0x10, 90, 13}, {0x10, 360, 14}};
    for (const Row& r : kRows)
        if (r.unit == unit && r.multiple == multiple)
            return r.code;
    return 9;
}

// The clock minute (minute of the day) after trading minute i: 09:31 ... 11:30, 13:01 ... 15:00.
int KLineClockAfter(int i)
{
    const int m = i + 1;
    return m <= 120 ? 9 * 60 + 30 + m : 13 * 60 + (m - 120);
}

std::uint32_t KLinePackMinute(std::int32_t date, int clock)
{
    const int year = date / 10000;
    const int mmdd = date % 10000;
    return std::uint32_t(year - 1990) * 100000000u + std::uint32_t(mmdd) * 10000u +
           std::uint32_t(clock / 60 * 100 + clock % 60);
}

void KLinePutBar(KLineBytes& b, std::uint32_t date, std::int32_t open, std::int32_t high, std::int32_t low, std::int32_t close,
            std::int32_t amount, std::uint32_t volume, std::uint32_t openInterest = 0)
{
    const std::size_t at = b.size();
    b.resize(at + kKLineBarSize, 0);
    KLinePut32(b, at, date);
    KLinePut32(b, at + 4, std::uint32_t(open));
    KLinePut32(b, at + 8, std::uint32_t(high));
    KLinePut32(b, at + 12, std::uint32_t(low));
    KLinePut32(b, at + 16, std::uint32_t(close));
    KLinePut32(b, at + 20, std::uint32_t(amount));
    KLinePut32(b, at + 24, volume);
    // A contract's bar holds its open interest in tenths of a lot, as the pages keep a pushed one.
    if (openInterest)
        KLinePut32(b, at + 28, openInterest * 10u);
}

// A bar's amount in yuan from price units times shares, as the quotes count it; an index's day is
// more than the field holds, so it is held at the largest amount the field takes.
std::int32_t KLineAmount(double priceTimesShares, std::uint16_t market)
{
    const double yuan = priceTimesShares / AmountPriceUnit(market);
    return std::int32_t(std::clamp(yuan, 0.0, double(std::numeric_limits<std::int32_t>::max())));
}

} // namespace

std::vector<std::int32_t> KLineHistoryDates(int count) { return SeededHistoryDates(count); }

namespace {

// The bars of `step` minutes of one day, the last one open while the day still runs; a contract's
// (code, an 8-byte image) with the holding as the day had traded `dayVolume` by each bar's end.
void AppendMinuteBars(std::vector<KLineBytes>& made, const SeededDay& day, int step, const std::uint8_t* code,
                      std::uint32_t seed, std::uint32_t dayVolume)
{
    const bool holds = HoldsOpenInterest(day.market);
    std::uint32_t traded = 0;
    // Bars count the pages' hands, as the pages count a pushed trade's volume into the newest bar.
    const std::uint32_t lot = SharesPerBarUnit(day.market);
    const int minutes = int(day.minutes.size());
    for (int first = 0; first < minutes; first += step) {
        const int end = std::min(first + step, minutes);
        // A bar's range is its trades': each minute's first trade, range and money.
        const DayMinute& opening = day.minutes[std::size_t(first)];
        std::int32_t open = opening.open, high = opening.high, low = opening.low, close = opening.price;
        std::uint32_t volume = 0;
        double amount = 0.0;
        for (int i = first; i < end; ++i) {
            const DayMinute& m = day.minutes[std::size_t(i)];
            high = std::max(high, m.high);
            low = std::min(low, m.low);
            close = m.price;
            volume += std::uint32_t(m.volume);
            amount += m.amount;
        }
        traded += volume;
        KLineBytes one;
        KLinePutBar(one, KLinePackMinute(day.date, KLineClockAfter(first + step - 1)), open, high, low, close,
                    KLineAmount(amount, day.market), volume / lot,
                    holds ? OpenInterestAfter(code, seed, day.date, traded, dayVolume) : 0u);
        made.push_back(std::move(one));
    }
}

}  // namespace

KLineBytes DayBarBytes(const SeededDay& day, const std::uint8_t* code, std::uint32_t seed, std::uint32_t dayVolume)
{
    KLineBytes bar;
    const std::uint32_t holding =
        code && HoldsOpenInterest(day.market) ? OpenInterestAfter(code, seed, day.date, day.volume, dayVolume) : 0u;
    KLinePutBar(bar, std::uint32_t(day.date), day.open, day.high, day.low, day.latest, KLineAmount(day.amount, day.market),
                day.volume / SharesPerBarUnit(day.market), holding);
    return bar;
}

std::shared_ptr<const KeptDayHistory> KeptDayHistoryOf(const std::uint8_t* code, std::uint32_t seed)
{
    static std::mutex lock;
    static std::int32_t keptDate = 0;
    static std::map<std::pair<std::string, std::uint32_t>, std::shared_ptr<const KeptDayHistory>> kept;
    const std::int32_t date = TradingDate();
    const std::pair<std::string, std::uint32_t> key{std::string(reinterpret_cast<const char*>(code), 8), seed};
    {
        std::lock_guard hold(lock);
        if (date != keptDate) {
            kept.clear();
            keptDate = date;
        }
        if (const auto at = kept.find(key); at != kept.end())
            return at->second;
    }
    // Walked outside the lock: the serving thread's K-line answers don't wait on the maker's
    // downloads walking other instruments.
    auto made = std::make_shared<KeptDayHistory>();
    const std::string text(reinterpret_cast<const char*>(code) + 2, 6);
    // Day by day, newest first, each dropped once its bar is taken; then turned oldest first.
    bool first = true;
    ForEachSeededHistoryDay(KLineU16(code), text, seed, kKLineHistoryDays, [&](SeededDay&& day) {
        if (first) {
            made->today = std::move(day);
            first = false;
            return;
        }
        const KLineBytes bar = DayBarBytes(day, code, seed, day.volume);
        made->olderBars.insert(made->olderBars.end(), bar.begin(), bar.end());
        made->dates.push_back(std::uint32_t(day.date));
    });
    std::reverse(made->dates.begin(), made->dates.end());
    auto& bars = made->olderBars;
    for (std::size_t low = 0, high = bars.size(); low + kDayBarSize < high; low += kDayBarSize, high -= kDayBarSize)
        std::swap_ranges(bars.begin() + std::ptrdiff_t(low), bars.begin() + std::ptrdiff_t(low + kDayBarSize),
                         bars.begin() + std::ptrdiff_t(high - kDayBarSize));
    std::lock_guard hold(lock);
    if (date == keptDate)
        return kept.emplace(key, std::move(made)).first->second;  // a walk kept meanwhile is the same
    return made;
}

KLineBytes KLineAnswer(const KLineBytes& request, std::uint32_t seed, int lastMinute, std::uint32_t tick)
{
    if (request.size() < kKLineRequestSize || KLineU16(request.data()) != kKLineType)
        return {};
    const std::uint16_t market = KLineU16(request.data() + 8);
    const std::string code(reinterpret_cast<const char*>(request.data() + 10), 6);
    if (IntradayDay(market, code, seed).minutes.empty())
        return {};
    const std::uint16_t multiple = KLineU16(request.data() + 20);
    const int offset = std::max(0, KLineI32(request.data() + 24));
    const std::uint16_t unit = KLineU16(request.data() + 30);
    // 120 and 240 minutes are made of one-minute bars: as many as the bars asked take, up to a
    // hundred days, else a page of them held barely two days; 60 minutes likewise of five-minute
    // bars, up to the count a page still pages from (a page asked as five-minute bars held 25
    // hours). Weeks, months and longer are made of day bars the same way (up to the whole
    // history): a page of weeks asked as days held a fifth of the weeks and filled a third of
    // the chart.
    const int asked = KLineU16(request.data() + 28);
    int wanted = asked;
    if (unit == 0xC0 && multiple > 1)
        wanted = std::min(asked * int(multiple), multiple >= 120 ? kKLineLongPeriodDays * kKLineDayMinutes
                                                                 : kKLineLongMinuteBars);
    else if (unit == 0x30 && multiple > 1)
        wanted = std::min(asked * int(multiple), kKLineLongMinuteBars);
    else if (unit == 0x10 && multiple > 1)
        wanted = std::min(asked * int(multiple), kKLineHistoryDays);
    KLineBytes answer(request.begin(), request.begin() + 16);
    // Day bars for every period of days (weeks, months and longer are made of them), bars of
    // one minute (0xC0) or five (0x30) for the minute periods, as the pages convert them.
    const bool days = unit == 0x10;
    const int step = unit == 0x30 ? 5 : 1;
    const int perDay = days ? 1 : (kKLineDayMinutes + step - 1) / step;
    const int ownMinute = CodeClockAt(market, lastMinute, tick).minute;
    const int todayMinutes = lastMinute >= 0 ? std::min(ownMinute + 1, kKLineDayMinutes) : kKLineDayMinutes;
    const int todayBars = days ? 1 : (todayMinutes + step - 1) / step;
    const int capacity = todayBars + perDay * (kKLineHistoryDays - 1);
    if (offset >= capacity) {
        KLinePut16(answer, 0, kKLineNoHistory);
        answer.resize(kKLineBarsAt, 0);
        return answer;
    }
    answer.resize(kKLineBarsAt, 0);
    KLineBytes bars;
    int count = 0;
    if (days) {
        // The kept history's bars, today's as the running market stands; its holding goes as
        // far as its volume has traded of the whole day's.
        const std::uint8_t* image = request.data() + 8;
        const std::shared_ptr<const KeptDayHistory> kept = KeptDayHistoryOf(image, seed);
        const KeptDayHistory& history = *kept;
        const int older = int(history.dates.size());
        const int total = older + (history.today.minutes.empty() ? 0 : 1);
        const int last = std::max(0, total - offset);
        const int from = std::max(0, last - wanted);
        for (int i = from; i < last; ++i, ++count) {
            if (i < older) {
                const auto at = history.olderBars.begin() + std::ptrdiff_t(i) * std::ptrdiff_t(kDayBarSize);
                bars.insert(bars.end(), at, at + std::ptrdiff_t(kDayBarSize));
            } else {
                const KLineBytes bar = DayBarBytes(LiveDayAt(history.today, image, seed, tick, lastMinute), image,
                                                   seed, history.today.volume);
                bars.insert(bars.end(), bar.begin(), bar.end());
            }
        }
    } else if (unit == 0xC0 || unit == 0x30) {
        const int reach = std::min(offset + wanted, capacity);
        const int dayCount = reach <= todayBars ? 1 : 1 + (reach - todayBars + perDay - 1) / perDay;
        std::vector<SeededDay> history = SeededHistory(market, code, seed, std::min(dayCount, kKLineHistoryDays));
        // Today as the running market stands, the pushed deals in its last minute; its holding
        // goes as far as its volume has traded of the whole day's.
        const std::uint8_t* image = request.data() + 8;
        const std::uint32_t todayVolume = history.empty() ? 0u : history.front().volume;
        if (!history.empty())
            history.front() = LiveDayAt(history.front(), image, seed, tick, lastMinute);
        std::vector<KLineBytes> made;
        for (auto day = history.rbegin(); day != history.rend(); ++day) {
            const std::uint32_t dayVolume = day == history.rend() - 1 ? todayVolume : day->volume;
            if (days) {
                made.push_back(DayBarBytes(*day, image, seed, dayVolume));
            } else {
                AppendMinuteBars(made, *day, step, image, seed, dayVolume);
            }
        }
        // The newest `wanted` bars before the offset, oldest first.
        const int total = int(made.size());
        const int last = std::max(0, total - offset);
        const int from = std::max(0, last - wanted);
        for (int i = from; i < last; ++i) {
            bars.insert(bars.end(), made[std::size_t(i)].begin(), made[std::size_t(i)].end());
            ++count;
        }
    }
    KLinePut32(answer, 16, std::uint32_t(count));
    KLinePut32(answer, 20, 0);
    KLinePut32(answer, 24, std::uint32_t(offset + count));
    KLinePut32(answer, 28, std::uint32_t(KLinePeriodCodeOf(unit, multiple)));
    answer.insert(answer.end(), bars.begin(), bars.end());
    return answer;
}

}  // namespace quoteserver

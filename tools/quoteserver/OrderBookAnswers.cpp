#include "tools/quoteserver/OrderBookAnswers.h"

#include <algorithm>
#include <string>

#include "tools/quoteserver/IntradayAnswers.h"

namespace quoteserver {

namespace {

using SnapBytes = std::vector<std::uint8_t>;

constexpr std::size_t kBookRequestSize = 36;
constexpr std::size_t kBookItemsAt = 28;
constexpr std::size_t kStockSnapshot = 96;
constexpr std::size_t kHongKongSnapshot = 84;
constexpr std::size_t kFuturesSnapshot = 58;
constexpr std::uint16_t kStockBook = 0x0602;
constexpr std::uint16_t kHongKongBook = 0x0607;
constexpr std::uint16_t kFuturesBook = 0x0608;
constexpr std::uint16_t kSharesPerLot = 100;
constexpr int kMaxWanted = 200;
// The history grid's whole-day form (stocks and futures): count word 0xFFF0 at 16, start -1 at 28, the day at 32
// (0 today); its answer names the day at 20.
constexpr std::uint16_t kWholeDayCount = 0xFFF0;
constexpr std::uint16_t kWholeDayStart = 0xFFFF;
constexpr std::size_t kWholeDayDateAt = 32;
constexpr std::size_t kAnswerDateAt = 20;

std::uint16_t SnapU16(const std::uint8_t* p) { return std::uint16_t(p[0] | (p[1] << 8)); }
std::uint32_t SnapU32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
           (std::uint32_t(p[3]) << 24);
}
void SnapPut16(SnapBytes& b, std::size_t at, std::uint16_t v)
{
    b[at] = std::uint8_t(v);
    b[at + 1] = std::uint8_t(v >> 8);
}
void SnapPut32(SnapBytes& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
}

// One trade of the seeded ticks: minute, price, cumulative volume, best bid and ask.
struct SnapTrade {
    int minute = 0;
    std::uint32_t price = 0, volume = 0, bid = 0, ask = 0;
};

std::vector<SnapTrade> SnapshotTrades(const std::uint8_t* code, std::uint32_t seed, int lastMinute,
                                      std::int32_t date = 0, std::int32_t* dayDate = nullptr)
{
    std::string text(reinterpret_cast<const char*>(code + 2), 6);
    text.erase(text.find_last_not_of(std::string(1, '\0')) + 1);
    const SeededDay day = IntradayDay(SnapU16(code), text, seed, date);
    if (dayDate)
        *dayDate = day.date;
    std::vector<SnapTrade> out;
    if (day.minutes.empty())
        return out;
    const SnapBytes ticks = DayTicks(day);
    for (std::size_t at = 0; at + kTickSize <= ticks.size(); at += kTickSize) {
        const std::uint8_t* t = ticks.data() + at;
        SnapTrade trade;
        trade.minute = std::int16_t(SnapU16(t));
        if (lastMinute >= 0 && trade.minute >= CodeClockAt(SnapU16(code), lastMinute, 0).minute)
            break;
        trade.price = SnapU32(t + 4);
        trade.volume = SnapU32(t + 8);
        trade.bid = SnapU32(t + 12);
        trade.ask = SnapU32(t + 16);
        out.push_back(trade);
    }
    return out;
}

// A level's volume, different per level and trade.
std::uint32_t SnapshotLevelVolume(std::uint32_t seed, std::size_t trade, int level)
{
    return 100 * (1 + (seed + std::uint32_t(trade) * 7 + std::uint32_t(level) * 13) % 50);
}

}  // namespace

SnapBytes OrderBookAnswer(const SnapBytes& request, std::uint32_t seed, int lastMinute)
{
    if (request.size() < kBookRequestSize)
        return {};
    const std::uint16_t type = SnapU16(request.data());
    std::size_t itemSize = 0;
    switch (type) {
    case kStockBook: itemSize = kStockSnapshot; break;
    case kHongKongBook: itemSize = kHongKongSnapshot; break;
    case kFuturesBook: itemSize = kFuturesSnapshot; break;
    default: return {};
    }
    const bool wholeDay = (type == kStockBook || type == kFuturesBook) && SnapU16(request.data() + 16) == kWholeDayCount &&
                          SnapU16(request.data() + 28) == kWholeDayStart;
    const auto day = wholeDay ? std::int32_t(SnapU32(request.data() + kWholeDayDateAt)) : 0;
    std::int32_t dayDate = 0;
    // A past day is complete; today ends at the clock's minute.
    const std::vector<SnapTrade> trades =
        SnapshotTrades(request.data() + 20, seed, day == 0 ? lastMinute : -1, day, &dayDate);
    if (trades.empty() && SnapshotTrades(request.data() + 20, seed, -1).empty())
        return {};
    const int wanted = wholeDay ? int(trades.size()) : std::clamp<int>(SnapU16(request.data() + 30), 1, kMaxWanted);
    const std::size_t first = trades.size() > std::size_t(wanted) ? trades.size() - std::size_t(wanted) : 0;
    const std::size_t count = trades.size() - first;
    SnapBytes out(request.begin(), request.begin() + 16);
    out.resize(kBookItemsAt + count * itemSize, 0);
    if (wholeDay)
        SnapPut32(out, kAnswerDateAt, std::uint32_t(dayDate));
    if (type == kStockBook)
        SnapPut32(out, 24, std::uint32_t(count));
    else
        SnapPut16(out, 24, std::uint16_t(count));
    for (std::size_t i = 0; i < count; ++i) {
        const SnapTrade& t = trades[first + i];
        const std::size_t at = kBookItemsAt + i * itemSize;
        const std::uint32_t step = std::max<std::uint32_t>(1, t.price / 1000);
        SnapPut16(out, at, std::uint16_t(t.minute));
        if (type == kFuturesBook) {
            SnapPut32(out, at + 2, t.volume);
            SnapPut32(out, at + 6, t.price);
            SnapPut32(out, at + 18, 10000 + t.volume / 10);
            SnapPut32(out, at + 22, t.bid);
            SnapPut32(out, at + 26, SnapshotLevelVolume(seed, first + i, 0));
            SnapPut32(out, at + 30, t.ask);
            SnapPut32(out, at + 34, SnapshotLevelVolume(seed, first + i, 5));
            SnapPut32(out, at + 38, 10000);
            continue;
        }
        SnapPut16(out, at + 2, kSharesPerLot);
        SnapPut32(out, at + 4, t.volume);
        SnapPut32(out, at + 8, t.price);
        if (type == kHongKongBook) {
            SnapPut32(out, at + 16, t.bid);
            SnapPut32(out, at + 20, t.ask);
            for (int n = 0; n < 5; ++n) {
                SnapPut32(out, at + 24 + 4 * std::size_t(n), SnapshotLevelVolume(seed, first + i, n));
                SnapPut32(out, at + 44 + 4 * std::size_t(n), SnapshotLevelVolume(seed, first + i, n + 5));
            }
            continue;
        }
        for (int n = 0; n < 5; ++n) {
            SnapPut32(out, at + 16 + 8 * std::size_t(n), t.bid - std::uint32_t(n) * step);
            SnapPut32(out, at + 20 + 8 * std::size_t(n), SnapshotLevelVolume(seed, first + i, n));
            SnapPut32(out, at + 56 + 8 * std::size_t(n), t.ask + std::uint32_t(n) * step);
            SnapPut32(out, at + 60 + 8 * std::size_t(n), SnapshotLevelVolume(seed, first + i, n + 5));
        }
    }
    return out;
}

}  // namespace quoteserver

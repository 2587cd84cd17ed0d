// The stand-in's rankings and single quotes: the composite ranking (0x0205), the paged rankings
// of a market (0x020D) and of listed codes (0x020E), and one instrument's quote (0x0E06), all
// from the seeded instruments.
#include "tools/quoteserver/QuoteServer.h"
#include "tools/quoteserver/IntradayAnswers.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace quoteserver {

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint16_t kRaComposite = 0x0205;
constexpr std::uint16_t kRaPaged = 0x020D;
constexpr std::uint16_t kRaBlockPaged = 0x020E;
constexpr std::uint16_t kRaBlockMembers = 0x1101;
constexpr std::uint16_t kRaQuote = 0x0E06;
constexpr std::size_t kRaHead = 20;
constexpr std::size_t kRaItem = 16;
constexpr std::size_t kRaCompositeHead = 24;
constexpr std::size_t kRaPagedHead = 28;
constexpr std::size_t kRaQuoteSize = 160;
constexpr std::size_t kRaQuoteAt = 44;
constexpr int kRaKinds = 9;
// A seeded market trades 240 minutes a day; the fast rankings span five minutes unless the
// request names its own span.
constexpr int kRaDayMinutes = 240;
constexpr int kRaFastMinutes = 5;

std::uint16_t RaU16(const std::uint8_t* p) { return std::uint16_t(p[0] | (p[1] << 8)); }
std::int32_t RaI32(const std::uint8_t* p)
{
    return std::int32_t(std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
                        std::uint32_t(p[3]) << 24);
}
void RaPut16(Bytes& b, std::size_t at, std::uint16_t v)
{
    b[at] = std::uint8_t(v);
    b[at + 1] = std::uint8_t(v >> 8);
}
void RaPut32(Bytes& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i) b[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
}

// The real-time record of one code (32-byte head, body) as the running market stands at the
// tick and the clock's minute, the one the lists show; empty when it has none.
Bytes RaRecord(const std::uint8_t* code, std::uint32_t seed, std::uint32_t tick, int clockMinute)
{
    return LiveQuoteRecord(code, seed, tick, clockMinute);
}

struct RaRanked {
    Bytes code;
    std::uint32_t price = 0;
    std::int32_t values[kRaKinds] = {};
};

// The ranking values of a record by kind bit order: rise and fall in thousandths of a per cent,
// the others in hundredths; each the figure the terminal shows for the same quote. The fast
// rankings measure the last `span` minutes of the day, 量比 the day's pace against the five-day
// average day (the market tables' divisor), the amount the day's money in hundreds of yuan.
RaRanked RaRank(const Bytes& code, const Bytes& record, std::uint32_t seed, int span)
{
    RaRanked r;
    r.code = code;
    const std::int32_t close = RaI32(record.data() + 24);
    const int minute = RaU16(record.data() + 8);
    const std::int32_t last = RaI32(record.data() + 32 + 12);
    const std::int32_t high = RaI32(record.data() + 32 + 4);
    const std::int32_t low = RaI32(record.data() + 32 + 8);
    r.price = std::uint32_t(last);
    const double pct = close ? (last - close) * 100.0 / close : 0.0;
    r.values[0] = r.values[1] = std::int32_t(pct * 1000);
    // The price `span` minutes ago: that minute's close, the previous close before the day had run
    // so long.
    const SeededDay day = DayOfCodeImage(code.data(), seed);
    std::int32_t before = close;
    if (minute >= span && std::size_t(minute - span) < day.minutes.size())
        before = day.minutes[std::size_t(minute - span)].price;
    const std::int32_t fast = before > 0 ? std::int32_t(std::llround((last - before) * 10000.0 / before)) : 0;
    r.values[2] = r.values[3] = fast;
    r.values[4] = r.values[5] = RecordOrderRatio(record);
    r.values[6] = close ? std::int32_t(std::llround((high - low) * 10000.0 / close)) : 0;
    r.values[7] = RecordVolumeRatio(record, seed);
    r.values[8] = std::int32_t(std::llround(RecordAmount(record) / 100.0));
    return r;
}

// Kinds ranked descending except the fall (2), fast fall (8) and lower order-ratio (32) ones.
bool RaDescending(int bitIndex) { return bitIndex != 1 && bitIndex != 3 && bitIndex != 5; }

std::vector<RaRanked> RaMarket(std::uint16_t market, std::uint32_t seed, std::uint32_t tick, int clockMinute,
                               std::uint16_t period)
{
    const int span = period > 0 ? int(period) : kRaFastMinutes;
    std::vector<RaRanked> out;
    // The codes the market tables list under the word, so that every ranked code is one the
    // terminal knows; a word they list nothing under ranks none.
    std::vector<Bytes> codes = ListedExchangeCodes(market);
    std::erase_if(codes, [&](const Bytes& code) { return RaU16(code.data()) != market; });
    if (codes.empty())
        codes = CombinedTypeCodes(market);
    DropSecondIndexCodes(codes);
    for (const Bytes& code : codes) {
        const Bytes record = RaRecord(code.data(), seed, tick, clockMinute);
        if (record.size() >= 32 + 60) out.push_back(RaRank(code, record, seed, span));
    }
    return out;
}

void RaSort(std::vector<RaRanked>& list, int bitIndex)
{
    const bool down = RaDescending(bitIndex);
    std::stable_sort(list.begin(), list.end(), [&](const RaRanked& a, const RaRanked& b) {
        return down ? a.values[bitIndex] > b.values[bitIndex] : a.values[bitIndex] < b.values[bitIndex];
    });
}

void RaAppendItem(Bytes& answer, const RaRanked& r, int bitIndex)
{
    const std::size_t at = answer.size();
    answer.resize(at + kRaItem, 0);
    std::memcpy(answer.data() + at, r.code.data(), 8);
    RaPut32(answer, at + 8, r.price);
    RaPut32(answer, at + 12, std::uint32_t(r.values[bitIndex]));
}

int RaBitIndex(std::uint16_t kind)
{
    for (int i = 0; i < kRaKinds; ++i)
        if (kind & (1u << i)) return i;
    return -1;
}

} // namespace

std::int32_t RecordOrderRatio(const Bytes& record)
{
    if (record.size() < 32 + 104) return 0;
    const std::uint16_t market = RaU16(record.data());
    const bool hongKong = (market & 0xF000) == 0x2000;
    if (!hongKong && !HasStockBody(market)) return 0;
    // A stock body keeps each side's five levels as price and volume, a Hong Kong body five queue
    // volumes a side after the dividend yield.
    double bids = 0, asks = 0;
    for (std::size_t level = 0; level < 5; ++level) {
        bids += RaI32(record.data() + 32 + (hongKong ? 36 + 4 * level : 28 + 8 * level));
        asks += RaI32(record.data() + 32 + (hongKong ? 56 + 4 * level : 68 + 8 * level));
    }
    if (bids + asks <= 0 || bids == asks) return 0;
    return std::int32_t(std::llround((bids - asks) * 10000.0 / (bids + asks)));
}

std::int32_t RecordVolumeRatio(const Bytes& record, std::uint32_t seed)
{
    if (record.size() < 32 + 20) return 0;
    const std::int32_t base = TableVolumeBase(record.data(), seed);
    if (base <= 0) return 0;
    const double volume = double(std::uint32_t(RaI32(record.data() + 32 + 16)));
    const int minute = RaU16(record.data() + 8);
    return std::int32_t(std::llround(volume * 100.0 * kRaDayMinutes / (double(base) * (minute + 1))));
}

double RecordAmount(const Bytes& record)
{
    if (record.size() < 32 + 24) return 0.0;
    const std::uint16_t market = RaU16(record.data());
    if ((market & 0xF000) == 0x8000) return 0.0;  // a currency pair trades no money
    float money = 0.0f;
    std::memcpy(&money, record.data() + 32 + 20, 4);
    // An index's body counts its money in hundreds.
    const bool hongKong = (market & 0xF000) == 0x2000;
    return HasStockBody(market) || hongKong ? double(money) : double(money) * 100.0;
}

Bytes CompositeRankingAnswer(const Bytes& request, std::uint32_t seed, std::uint32_t tick, int clockMinute)
{
    if (request.size() < 28 || RaU16(request.data()) != kRaComposite) return {};
    const std::uint16_t market = RaU16(request.data() + 20);
    const int rows = std::clamp(int(std::int16_t(RaU16(request.data() + 22))), 0, 100);
    const std::uint16_t kinds = RaU16(request.data() + 24) & 0x01FF;
    const std::uint16_t period = RaU16(request.data() + 26);
    std::vector<RaRanked> list = RaMarket(market, seed, tick, clockMinute, period);
    const int count = std::min<int>(rows, int(list.size()));
    Bytes answer(request.begin(), request.begin() + 16);
    answer.resize(kRaCompositeHead, 0);
    RaPut16(answer, 16, kinds);
    RaPut16(answer, 18, std::uint16_t(count));
    RaPut16(answer, 22, period);
    for (int bit = 0; bit < kRaKinds; ++bit) {
        if (!(kinds & (1u << bit))) continue;
        RaSort(list, bit);
        for (int i = 0; i < count; ++i) RaAppendItem(answer, list[std::size_t(i)], bit);
    }
    return answer;
}

Bytes PagedRankingAnswer(const Bytes& request, std::uint32_t seed, std::uint32_t tick, int clockMinute)
{
    if (request.size() < 30) return {};
    const std::uint16_t type = RaU16(request.data());
    if (type != kRaPaged && type != kRaBlockPaged) return {};
    // 0x020D: market 20, kind 22, period 24, first row 26, rows 28. 0x020E: the block's code
    // from 20, class mask 52, period 54, first row 56, rows 58.
    const bool block = type == kRaBlockPaged;
    if (block && request.size() < 60) return {};
    const std::size_t at = block ? 52 : 22;
    const std::uint16_t market = block ? kRaBlockMembers : RaU16(request.data() + 20);
    const std::uint16_t kind = RaU16(request.data() + at);
    const std::uint16_t period = RaU16(request.data() + at + 2);
    const int first = std::max(0, int(std::int16_t(RaU16(request.data() + at + 4))));
    const int rows = std::clamp(int(std::int16_t(RaU16(request.data() + at + 6))), 0, 100);
    const int bit = RaBitIndex(kind);
    // The stand-in keeps no block members: a block ranks the seeded A shares.
    std::vector<RaRanked> list = RaMarket(market, seed, tick, clockMinute, period);
    if (bit >= 0) RaSort(list, bit);
    Bytes answer(request.begin(), request.begin() + 16);
    answer.resize(kRaPagedHead, 0);
    const int total = int(list.size());
    const int count = bit < 0 || first >= total ? 0 : std::min(rows, total - first);
    RaPut16(answer, 16, kind);
    RaPut16(answer, 18, std::uint16_t(count));
    RaPut16(answer, 20, std::uint16_t(total));
    RaPut16(answer, 22, period);
    RaPut16(answer, 24, std::uint16_t(first));
    for (int i = 0; i < count; ++i) RaAppendItem(answer, list[std::size_t(first + i)], bit);
    return answer;
}

Bytes StockQuoteAnswer(const Bytes& request, std::uint32_t seed, std::uint32_t tick, int clockMinute)
{
    if (request.size() < kRaHead + 8 || RaU16(request.data()) != kRaQuote) return {};
    // The code of the request's body, else the one of its head.
    const std::uint8_t* code = request.data() + kRaHead;
    if (RaU16(code) == 0) code = request.data() + 8;
    const Bytes record = RaRecord(code, seed, tick, clockMinute);
    if (record.size() < 32) return {};
    Bytes answer(kRaQuoteSize, 0);
    std::memcpy(answer.data(), request.data(), kRaHead);
    std::memcpy(answer.data() + 8, code, 8);
    RaPut16(answer, 16, 1);
    // The record's head (code and the latest deal) before the quote bytes.
    std::memcpy(answer.data() + kRaHead, record.data(), kRaQuoteAt - kRaHead);
    const std::size_t body = std::min(record.size() - 32, kRaQuoteSize - kRaQuoteAt);
    std::memcpy(answer.data() + kRaQuoteAt, record.data() + 32, body);
    // The previous close in the last word, so the answer's test words are never all zero.
    RaPut32(answer, kRaQuoteSize - 4, std::uint32_t(RaI32(record.data() + 24)));
    return answer;
}

Bytes RankingFamilyAnswer(const Bytes& request, std::uint32_t seed, std::uint32_t tick, int clockMinute)
{
    if (request.size() < 2) return {};
    switch (RaU16(request.data())) {
    case kRaComposite: return CompositeRankingAnswer(request, seed, tick, clockMinute);
    case kRaPaged:
    case kRaBlockPaged: return PagedRankingAnswer(request, seed, tick, clockMinute);
    case kRaQuote: return StockQuoteAnswer(request, seed, tick, clockMinute);
    default: return {};
    }
}

} // namespace quoteserver

// The intraday answers of the stand-in quote server, made from the layout tables of the intraday
// requests; no code is shared with the client.
#include "tools/quoteserver/IntradayAnswers.h"
#include "tools/common/StandInClock.h"

#include <algorithm>
#include <functional>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <mutex>
#include <numbers>
#include <tuple>

#include "tools/quoteserver/FinanceAnswers.h"
#include "tools/quoteserver/LiveQuotes.h"
#include "tools/quoteserver/QuoteServer.h"

namespace quoteserver {

std::string UnpaddedCode(std::string code)
{
    code.erase(code.find_last_not_of(std::string(" \0", 2)) + 1);
    return code;
}

std::vector<std::uint8_t> DayTicks(const SeededDay& day)
{
    std::vector<std::uint8_t> out(day.trades.size() * kTickSize, 0);
    const auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
    };
    const bool hongKong = (day.market & 0xF000) == 0x2000;
    const bool contract = IsContractMarket(day.market);
    const PriceSteps steps = PriceStepsOf(day.market, day.code);
    std::int32_t before = day.prevClose;
    bool bought = true;
    for (std::size_t t = 0; t < day.trades.size(); ++t) {
        const DayTrade& trade = day.trades[t];
        const std::size_t at = kTickSize * t;
        out[at] = std::uint8_t(trade.minute);
        out[at + 1] = std::uint8_t(trade.minute >> 8);
        out[at + 3] = trade.second;
        put32(at + 4, std::uint32_t(trade.price));
        put32(at + 8, trade.total);
        // The deal took the ask when bought and the bid when sold (the outside and inside volumes
        // count them so), a step from the other side; then the day's deal count so far.
        const std::int32_t step = std::max<std::int32_t>(1, steps.At(trade.price));
        bought = BoughtAtAsk(trade.price, before, bought);
        before = trade.price;
        const std::int32_t bid = bought ? std::max<std::int32_t>(step, trade.price - step) : trade.price;
        put32(at + 12, std::uint32_t(bid));
        put32(at + 16, std::uint32_t(bought ? trade.price : trade.price + step));
        if (contract)
            out[at + 2] = TradeKindOfDeal(bought);
        put32(at + 20, hongKong ? std::uint32_t('A') : std::uint32_t(t + 1));
    }
    return out;
}

std::uint32_t OutsideVolume(const SeededDay& day, bool* lastBought)
{
    std::uint32_t outside = 0, before = 0;
    std::int32_t price = day.prevClose;
    bool bought = true;
    for (const DayTrade& trade : day.trades) {
        bought = BoughtAtAsk(trade.price, price, bought);
        if (bought)
            outside += trade.total - before;
        before = trade.total;
        price = trade.price;
    }
    if (lastBought)
        *lastBought = bought;
    return outside;
}

namespace {

// The trades of the day's minutes, whose closes and volumes the walk drew, and what the minutes
// and the day take from them: each minute's first trade, range and money, the day's open, range
// and amount.
void SeedTrades(SeededDay& day)
{
    constexpr int kPerMinute = 4;
    const std::uint32_t lot = SharesPerLot(day.market);
    const PriceSteps steps = PriceStepsOf(day.market, day.code);
    day.trades.clear();
    day.trades.reserve(day.minutes.size() * kPerMinute);
    double amount = 0.0;
    for (std::size_t minute = 0; minute < day.minutes.size(); ++minute) {
        DayMinute& m = day.minutes[minute];
        const std::uint32_t before = minute == 0 ? 0 : day.minutes[minute - 1].total;
        const std::uint32_t volume = m.total - before;
        // Uneven shares of the minute's volume: weights of 1 to 4 a trade, cumulated, in whole lots.
        std::uint32_t weights[kPerMinute] = {}, sum = 0;
        for (int w = 0; w < kPerMinute; ++w) {
            std::uint32_t g = std::uint32_t(day.prevClose) * 40503u + std::uint32_t(minute * kPerMinute + std::size_t(w)) * 2654435761u;
            g ^= g >> 16;
            weights[w] = 1 + (g * 2246822519u >> 28) % 4;
            sum += weights[w];
        }
        const std::int32_t from = minute == 0 ? m.price : day.minutes[minute - 1].price;
        // Each trade deals a lot at least when the minute trades that much (no market deals
        // nothing), the rest of its lots by the weights.
        const std::uint32_t lots = volume / lot;
        const bool lotEach = lots >= std::uint32_t(kPerMinute);
        std::uint32_t upTo = 0;
        for (int k = 0; k < kPerMinute; ++k) {
            const std::size_t t = minute * kPerMinute + std::size_t(k);
            std::uint32_t h = std::uint32_t(day.prevClose) * 2654435761u ^ std::uint32_t(t) * 2246822519u;
            h = (h ^ (h >> 15)) * 2246822519u;
            h ^= h >> 13;
            upTo += weights[k];
            const std::uint32_t dealt =
                lotEach ? lot * (std::uint32_t(k + 1) + std::uint32_t(std::uint64_t(lots - kPerMinute) * upTo / sum))
                        : std::uint32_t(std::uint64_t(volume) * upTo / sum) / lot * lot;
            std::uint32_t total = before + dealt;
            if (k == kPerMinute - 1 || total > m.total)
                total = m.total;
            // On the way from the minute before's close to the minute's own, which its last
            // trade stands at.
            std::int32_t price = m.price;
            // The day opens at its first minute's price.
            if (k < kPerMinute - 1 && !(minute == 0 && k == 0)) {
                const std::int32_t between = from + (m.price - from) * (k + 1) / kPerMinute;
                const std::int32_t jitter = std::int32_t(h % 3) - 1;
                const std::int32_t step = std::max<std::int32_t>(1, steps.At(between));
                price = std::max(step, between / step * step + jitter * step);
            }
            DayTrade trade;
            trade.minute = std::uint16_t(minute);
            // Each in its quarter of the minute; the day opens with a trade at its first second.
            trade.second = std::uint8_t(minute == 0 && k == 0 ? 0 : 15 * k + int(h % 15));
            trade.price = price;
            trade.total = total;
            day.trades.push_back(trade);
            m.open = k == 0 ? price : m.open;
            m.high = k == 0 ? price : std::max(m.high, price);
            m.low = k == 0 ? price : std::min(m.low, price);
        }
        // The money of a minute as a client sums it from the minutes: its price by its volume.
        m.amount = double(m.price) * m.volume;
        amount += m.amount;
        m.average = m.total == 0 ? m.price : std::int32_t(std::trunc(amount / m.total + 0.5));
    }
    if (day.minutes.empty())
        return;
    day.open = day.minutes.front().open;
    day.high = day.minutes.front().high;
    day.low = day.minutes.front().low;
    for (const DayMinute& m : day.minutes) {
        day.high = std::max(day.high, m.high);
        day.low = std::min(day.low, m.low);
    }
    day.amount = amount;
}

}  // namespace

namespace {

using DayBytes = std::vector<std::uint8_t>;

constexpr int kDayMinutes = 240;
constexpr std::size_t kHeadSize = 16;
constexpr std::size_t kQuoteSize = 112;
constexpr std::size_t kOtherSize = 24;
// Market init layout: the packet head, a market head, its types and its stock records.
constexpr std::size_t kInitHead = 20;
constexpr std::size_t kInitMarketHead = 32;
constexpr std::size_t kInitTypeSize = 80;
constexpr std::size_t kInitStockSize = 32;

void DayPut16(DayBytes& b, std::size_t at, std::uint16_t v)
{
    b[at] = std::uint8_t(v);
    b[at + 1] = std::uint8_t(v >> 8);
}

void DayPut32(DayBytes& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
}

void DayPutFloat(DayBytes& b, std::size_t at, float f)
{
    std::uint32_t v = 0;
    std::memcpy(&v, &f, 4);
    DayPut32(b, at, v);
}

std::uint16_t DayU16(const std::uint8_t* p) { return std::uint16_t(p[0] | (p[1] << 8)); }

std::uint32_t DayU32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
           (std::uint32_t(p[3]) << 24);
}


// The market tables' record of the code (name, word, code, previous close, volume-ratio
// divisor); null when they don't list it.
const std::uint8_t* TableRecordOf(std::uint16_t market, const std::string& code, std::uint32_t seed, std::uint16_t* found)
{
    const std::string wanted = UnpaddedCode(code);
    // Every answer looks its instruments up here: the tables are built once per seed and day.
    static std::mutex lock;
    static std::map<std::pair<std::uint32_t, std::int32_t>, DayBytes> tables;
    const DayBytes* table = nullptr;
    {
        std::lock_guard hold(lock);
        DayBytes& kept = tables[{seed, TradingDate()}];
        if (kept.empty())
            kept = MarketInitAnswer(seed, false);
        table = &kept;  // map nodes stay in place and a kept table is never changed
    }
    const DayBytes& init = *table;
    if (init.size() < kInitHead)
        return nullptr;
    const int markets = DayU16(init.data() + 16);
    std::size_t at = kInitHead;
    for (int m = 0; m < markets; ++m) {
        if (at + kInitMarketHead > init.size())
            return nullptr;
        const int types = DayU16(init.data() + at + 22);
        at += kInitMarketHead + std::size_t(types) * kInitTypeSize;
        if (at + 4 > init.size())
            return nullptr;
        const std::uint32_t stocks = DayU32(init.data() + at);
        at += 4;
        for (std::uint32_t s = 0; s < stocks && at + kInitStockSize <= init.size(); ++s, at += kInitStockSize) {
            const std::uint8_t* r = init.data() + at;
            const std::uint16_t word = DayU16(r + 16);
            const std::string text(reinterpret_cast<const char*>(r + 18), 6);
            // The exchange's own word (type 0) stands for any of its types, as the terminal reads it.
            const bool ofMarket = market == 0 || word == market || ((market & 0xF) == 0 && (word & 0xFFF0) == market);
            if (UnpaddedCode(text) == wanted && ofMarket) {
                if (found)
                    *found = word;
                return r;
            }
        }
    }
    return nullptr;
}

// The previous close the market tables give the code; 0 when they don't list it.
std::int32_t TablePrevClose(std::uint16_t market, const std::string& code, std::uint32_t seed, std::uint16_t* found)
{
    const std::uint8_t* r = TableRecordOf(market, code, seed, found);
    return r ? std::int32_t(DayU32(r + 24)) : 0;
}

// The answer head: the request's first 16 bytes.
DayBytes AnswerHead(const DayBytes& request, std::size_t size)
{
    DayBytes out(size, 0);
    std::copy_n(request.begin(), std::min(kHeadSize, request.size()), out.begin());
    return out;
}

// The answer's quote block of the day; the request's code (at 20) tells its class.
void PutQuote(DayBytes& b, std::size_t at, const SeededDay& day, const DayBytes& request)
{
    DayPut32(b, at, std::uint32_t(day.open));
    DayPut32(b, at + 4, std::uint32_t(day.high));
    DayPut32(b, at + 8, std::uint32_t(day.low));
    DayPut32(b, at + 12, std::uint32_t(day.latest));
    const bool forex = request.size() >= 22 && (DayU16(request.data() + 20) & 0xF000) == 0x8000;
    if (forex) {
        // A currency pair has no volume: its buying and selling rates stand there, a step of its
        // own apart.
        DayPut32(b, at + 16, std::uint32_t(day.latest));
        DayPut32(b, at + 20, std::uint32_t(day.latest + PriceStepsOf(day.market, day.code).At(day.latest)));
        return;
    }
    const std::uint16_t market = request.size() >= 22 ? DayU16(request.data() + 20) : 0;
    DayPut32(b, at + 16, day.volume);
    // The amount in money, as the quotes give it: prices of shares count thousandths, and an
    // index's record counts hundreds.
    const std::uint16_t category = market & 0xF000;
    const double money = day.amount / AmountPriceUnit(market);
    const bool index = category == 0x1000 && !HasStockBody(market);
    DayPutFloat(b, at + 20, float(index ? money / 100.0 : money));
    if (!HasStockBody(market) || b.size() < at + 112)
        return;
    // A share's book of five levels a side and its lot, as its quotes carry them.
    QuoteFigures figures;
    figures.bid = day.latest;
    figures.ask = day.latest + 10;
    const std::uint32_t lot = SharesPerLot(market);
    figures.bidVolume = lot * (1 + day.volume % 90);
    figures.askVolume = lot * (1 + day.volume / 7 % 90);
    figures.lot = std::int32_t(lot);
    const DayBytes body = QuoteBody(market, figures);
    if (body.size() >= 112)
        std::copy(body.begin() + 24, body.begin() + 112, b.begin() + std::ptrdiff_t(at + 24));
}

// Today's answer carries the quote the lists and pushes give at the same tick: the book, the
// latest deal and the outside and inside volumes of the record, so that the panel beside any page
// of the instrument shows one set of figures. The other block goes at otherAt (from its byte
// `from`: a trend answer keeps its date in front), the quote block at quoteAt.
void PutLiveRecord(DayBytes& out, std::size_t otherAt, std::size_t from, std::size_t quoteAt, const DayBytes& request,
                   std::uint32_t seed, std::uint32_t tick, int clockMinute)
{
    constexpr std::size_t kCode = 8;
    if (request.size() < 28)
        return;
    const DayBytes record = LiveQuoteRecord(request.data() + 20, seed, tick, clockMinute);
    if (record.size() < kCode + kOtherSize + 24)
        return;
    if (otherAt + kOtherSize <= out.size())
        std::copy(record.begin() + std::ptrdiff_t(kCode + from), record.begin() + std::ptrdiff_t(kCode + kOtherSize),
                  out.begin() + std::ptrdiff_t(otherAt + from));
    const std::size_t body = std::min(record.size() - kCode - kOtherSize, kQuoteSize);
    if (quoteAt + body <= out.size())
        std::copy_n(record.begin() + std::ptrdiff_t(kCode + kOtherSize), body, out.begin() + std::ptrdiff_t(quoteAt));
}

// A Hong Kong day's minutes carry each minute's own volume where the page adds them up (its own
// trend, a dated or compact page's history day); other markets' minutes, an overlay's trend
// (0x0302) and a multi-day page's days, whose merge takes differences, the volume by the minute's end.
std::uint32_t MinuteVolumeField(const SeededDay& day, std::size_t i, bool ownVolumes)
{
    const DayMinute& m = day.minutes[i];
    if ((day.market & 0xF000) != 0x2000 || !ownVolumes)
        return m.total;
    return m.total - (i == 0 ? 0 : day.minutes[i - 1].total);
}

DayBytes TrendAnswer(const DayBytes& request, const SeededDay& day)
{
    const std::size_t n = day.minutes.size();
    DayBytes out = AnswerHead(request, 156 + 8 * n);
    DayPut16(out, 16, std::uint16_t(n));
    DayPut32(out, 20, std::uint32_t(day.date));
    DayPut32(out, 20 + 16, std::uint32_t(day.prevClose));
    // The day's volume as bought at the ask (outside) and sold at the bid (inside).
    const std::uint32_t outside = std::min(OutsideVolume(day), day.volume);
    DayPut32(out, 20 + 8, outside);
    DayPut32(out, 20 + 12, day.volume - outside);
    PutQuote(out, 44, day, request);
    for (std::size_t i = 0; i < n; ++i) {
        DayPut32(out, 156 + 8 * i, std::uint32_t(day.minutes[i].price));
        DayPut32(out, 156 + 8 * i + 4, MinuteVolumeField(day, i, DayU16(request.data()) != 0x0302));
    }
    return out;
}

DayBytes HistoryAnswer(const DayBytes& request, const SeededDay& day, bool ratios)
{
    // A multi-day page asks its days in requests of 40 bytes, the others in 36.
    const bool multiDay = request.size() >= 40;
    const std::size_t n = day.minutes.size();
    DayBytes out = AnswerHead(request, 140 + 20 * n);
    DayPut32(out, 16, std::uint32_t(day.date));
    DayPut32(out, 20, std::uint32_t(day.prevClose));
    PutQuote(out, 24, day, request);
    DayPut16(out, 136, std::uint16_t(n));
    for (std::size_t i = 0; i < n; ++i) {
        const DayMinute& m = day.minutes[i];
        DayPut32(out, 140 + 20 * i, std::uint32_t(m.price));
        DayPut32(out, 140 + 20 * i + 4, MinuteVolumeField(day, i, !multiDay));
        const float ratio = ratios && day.prevClose != 0
                                ? float((double(m.average) - day.prevClose) * 10000.0 / day.prevClose)
                                : float(m.average);
        DayPutFloat(out, 140 + 20 * i + 8, ratio);
    }
    return out;
}

DayBytes TickAnswer(const DayBytes& request, const SeededDay& day)
{
    const DayBytes ticks = DayTicks(day);
    const std::size_t n = ticks.size() / kTickSize;
    DayBytes out = AnswerHead(request, 156);
    PutQuote(out, 40, day, request);
    DayPut32(out, 152, std::uint32_t(n));
    out.insert(out.end(), ticks.begin(), ticks.end());
    return out;
}

DayBytes DayMinutesAnswer(const DayBytes& request, const SeededDay& day)
{
    const std::size_t n = day.minutes.size();
    DayBytes out = AnswerHead(request, 100 + 8 * n);
    DayPut32(out, 16, std::uint32_t(day.prevClose));
    DayPut16(out, 96, std::uint16_t(n));
    for (std::size_t i = 0; i < n; ++i) {
        DayPut32(out, 100 + 8 * i, std::uint32_t(day.minutes[i].price));
        DayPut32(out, 100 + 8 * i + 4, day.minutes[i].total);
    }
    return out;
}

// The market breadth of an index at a minute, made from its seeded minute: the lead in parts of
// 10,000 over the previous close, the rising and falling counts, the advance/decline line and the
// buying and selling values.
struct IndexBreadth {
    std::int16_t lead = 0;
    std::int16_t rising = 0;
    std::int16_t falling = 0;
    std::int32_t adl = 0;
    std::int32_t buying = 0;
    std::int32_t selling = 0;
};

IndexBreadth IndexBreadthAt(const SeededDay& day, int minute, const MinuteBreadth& members)
{
    IndexBreadth b;
    if (minute < 0 || std::size_t(minute) >= day.minutes.size() || day.prevClose <= 0)
        return b;
    const DayMinute& m = day.minutes[std::size_t(minute)];
    // The lead runs a little ahead of the index itself.
    const std::int64_t deviation = (std::int64_t(m.price) - day.prevClose) * 10000 / day.prevClose;
    b.lead = std::int16_t(std::clamp<std::int64_t>(deviation + (m.volume / 100) % 7 - 3, -30000, 30000));
    // The members up and down at that minute, as the form and the shares' table count them
    // (counts in the hundreds for a market of twenty shares put the long/short sticks far past
    // the pane).
    b.rising = members.rising;
    b.falling = members.falling;
    for (int i = 0; i <= minute; ++i) {
        const DayMinute& k = day.minutes[std::size_t(i)];
        b.adl += (k.buyPower % 200) - (k.sellPower % 200);
    }
    b.buying = m.buyPower;
    b.selling = m.sellPower;
    return b;
}

// The index answers of the day (0x0702 lead, 0x0704 ADL, 0x0705 long/short, 0x0706 buying and
// selling power): the request's head, the index body from 16 (first value, high, low, latest,
// cumulative volume, the lot at 76), the count at 96 and the records from 100.
DayBytes IndexDayAnswer(const DayBytes& request, const SeededDay& day, std::uint16_t market, std::uint16_t type,
                        std::uint32_t seed)
{
    const std::size_t size = type == 0x0704 ? 12 : 16;
    const std::size_t n = day.minutes.size();
    DayBytes out = AnswerHead(request, 100 + size * n);
    QuoteFigures figures;
    figures.open = day.open;
    figures.high = day.high;
    figures.low = day.low;
    figures.last = day.latest;
    figures.volume = day.volume;
    // The day's money as the quote lists give it (0 left the form's 金额 empty).
    figures.amount = float(day.amount / 1000.0);
    figures.prevClose = day.prevClose;
    figures.lot = 100;
    // The breadth as the day stands at its last minute.
    PutIndexBreadth(figures, market, seed, 0, n == 0 ? -1 : int(n) - 1);
    const DayBytes body = QuoteBody(market, figures);
    std::copy_n(body.begin(), std::min<std::size_t>(body.size(), 80), out.begin() + 16);
    DayPut16(out, 96, std::uint16_t(n));
    const std::vector<MinuteBreadth> members = IndexBreadthOfMinutes(market, seed, n);
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t at = 100 + size * i;
        const IndexBreadth b = IndexBreadthAt(day, int(i), members[i]);
        DayPut32(out, at, std::uint32_t(day.minutes[i].price));
        DayPut32(out, at + 4, day.minutes[i].total);
        switch (type) {
        case 0x0702:
        case 0x0705:
            if (type == 0x0702)
                DayPut16(out, at + 8, std::uint16_t(b.lead));
            DayPut16(out, at + 10, std::uint16_t(b.rising));
            DayPut16(out, at + 12, std::uint16_t(b.falling));
            break;
        case 0x0704:
            DayPut32(out, at + 8, std::uint32_t(b.adl));
            break;
        default:
            DayPut32(out, at + 8, std::uint32_t(b.buying));
            DayPut32(out, at + 12, std::uint32_t(b.selling));
            break;
        }
    }
    return out;
}

// The breadth fields a running push gives an index body: lead at 42, the counts at 44 and 46,
// the ADL at 60, buying and selling at 32 and 36.
void PutIndexPushFields(DayBytes& body, const SeededDay& day, std::uint16_t market, std::uint32_t seed, int minute)
{
    if (body.size() < 64 || minute < 0)
        return;
    const std::vector<MinuteBreadth> members = IndexBreadthOfMinutes(market, seed, std::size_t(minute) + 1);
    const IndexBreadth b = IndexBreadthAt(day, minute, members.back());
    DayPut32(body, 32, std::uint32_t(b.buying));
    DayPut32(body, 36, std::uint32_t(b.selling));
    DayPut16(body, 42, std::uint16_t(b.lead));
    DayPut16(body, 44, std::uint16_t(b.rising));
    DayPut16(body, 46, std::uint16_t(b.falling));
    DayPut32(body, 60, std::uint32_t(b.adl));
}

}  // namespace

std::string OwnIndexCode(const std::string& code)
{
    if (code.compare(0, 6, "1A0001") == 0)
        return "000001";
    if (code.compare(0, 4, "2A01") == 0 && (code.size() < 5 || code[4] == ' ' || code[4] == '\0'))
        return "399001";
    return code;
}

std::uint16_t IntradayMarketOf(const std::string& code, std::uint32_t seed)
{
    std::uint16_t found = 0;
    TablePrevClose(0, code, seed, &found);
    return found;
}

namespace {


std::uint32_t SeedNumberOf(const std::string& code) { return std::uint32_t(std::atoi(OwnIndexCode(code).c_str())); }

// Currency pairs and bonds (type 3 of a stock exchange) move by a tenth of what shares do.
bool MovesCalmly(std::uint16_t market)
{
    return (market & 0xF000) == 0x8000 || ((market & 0xF000) == 0x1000 && (market & 0xF) == 3);
}

// The midnight of a date (yyyymmdd), as seconds of the UTC calendar.
std::time_t MidnightOf(std::int32_t date)
{
    std::tm tm{};
    tm.tm_year = date / 10000 - 1900;
    tm.tm_mon = date / 100 % 100 - 1;
    tm.tm_mday = date % 100;
    return timegm(&tm);
}

// A smooth random level of a day number, about -1 to 1: hashed values at knots `span` days
// apart, the days between them on the line from one to the next.
double SmoothLevel(std::uint32_t key, std::int64_t day, int span)
{
    const auto at = [key](std::int64_t knot) {
        std::uint32_t h = key ^ (std::uint32_t(knot) * 2654435761u);
        h = (h ^ (h >> 16)) * 2246822519u;
        h = (h ^ (h >> 13)) * 3266489917u;
        h ^= h >> 16;
        return double(h % 20001u) / 10000.0 - 1.0;
    };
    const std::int64_t knot = day >= 0 ? day / span : (day - span + 1) / span;
    const double t = double(day - knot * span) / span;
    return at(knot) * (1.0 - t) + at(knot + 1) * t;
}

// How busy a day is against the seeded mean (about 0.3 to 3): busy and quiet spells of the
// market and of the instrument, over weeks and over months, and more trading on a day that moves
// far from its previous close.
double DayActivity(std::uint16_t market, const std::string& code, std::uint32_t seed, std::int32_t date,
                   std::int32_t prevClose, std::int64_t close)
{
    const std::int64_t day = std::int64_t(MidnightOf(date) / 86400);
    const std::uint32_t shared = seed * 374761393u + (market & 0xF000u);
    const std::uint32_t own = shared ^ (SeedNumberOf(code) * 668265263u + market);
    const double spell = 0.45 * SmoothLevel(shared, day, 60) + 0.35 * SmoothLevel(shared ^ 0x9e3779b9u, day, 7) +
                         0.55 * SmoothLevel(own, day, 45) + 0.45 * SmoothLevel(own ^ 0x85ebca6bu, day, 5);
    const double move = prevClose > 0 ? std::fabs(double(close - prevClose)) / prevClose : 0.0;
    // A spell's level, and a day moving 3 % trading about twice what a flat one does; the mean
    // stays near the seeded day's.
    return std::exp(0.75 * spell) * (1.0 + 30.0 * move) / 1.45;
}

// One trading day of the instrument from its previous close. With a target close (a past day)
// the walk is bent so that its last minute closes there, so that the next day opens from it.
std::atomic<std::uint64_t> g_daysBuilt{0};

SeededDay WalkDay(std::uint16_t market, const std::string& code, std::uint32_t seed, std::int32_t date,
                  std::int32_t prevClose, std::int32_t target)
{
    g_daysBuilt.fetch_add(1, std::memory_order_relaxed);
    SeededDay day;
    day.date = date;
    day.prevClose = prevClose;
    day.market = market;
    day.code = code;
    const PriceSteps steps = PriceStepsOf(market, code);
    std::uint32_t h = seed * 2246822519u + SeedNumberOf(code) * 2654435761u + std::uint32_t(date) * 3266489917u +
                      market;
    const auto next = [&h]() {
        h = h * 1103515245u + 12345u;
        return h >> 8;
    };
    // A walk of at most 0.2% a minute around the previous close (a currency pair or a bond
    // 0.02%, as their prices move); every minute trades.
    std::vector<std::int64_t> walk;
    walk.reserve(kDayMinutes);
    std::int64_t price = prevClose + std::int64_t(next() % 21) - 10;
    const std::int64_t step = std::max<std::int64_t>(prevClose / (MovesCalmly(market) ? 5000 : 500), 1);
    std::vector<std::int32_t> volumes;
    volumes.reserve(kDayMinutes);
    const bool forex = (market & 0xF000) == 0x8000;
    const std::uint32_t lot = SharesPerLot(market);
    for (int i = 0; i < kDayMinutes; ++i) {
        price += std::int64_t(next() % std::uint32_t(2 * step + 1)) - step;
        price = std::max<std::int64_t>(price, 1);
        walk.push_back(price);
        // Whole lots of the market (a Hong Kong lot is 1,000 shares, a contract is one), so that a
        // minute weighs what the running market's deals do; a currency pair trades no volume.
        const std::uint32_t draw = next() % 500;
        volumes.push_back(forex ? 0 : std::int32_t(lot * (1 + draw)));
    }
    const std::int64_t bend = target > 0 ? target - walk.back() : 0;
    // The day's activity scales every minute's lots: days differ as a market's do.
    const double activity = DayActivity(market, code, seed, date, prevClose, target > 0 ? target : walk.back());
    std::uint32_t total = 0;
    day.minutes.reserve(kDayMinutes);
    for (int i = 0; i < kDayMinutes; ++i) {
        DayMinute m;
        m.price = std::int32_t(steps.On(walk[std::size_t(i)] + bend * (i + 1) / kDayMinutes));
        if (target > 0 && i == kDayMinutes - 1)
            m.price = target;
        const std::int32_t lots = volumes[std::size_t(i)] / std::int32_t(lot);
        m.volume = forex ? 0 : std::int32_t(lot) * std::max(1, int(std::lround(lots * activity)));
        total += std::uint32_t(m.volume);
        m.total = total;
        m.buyPower = std::int32_t(next() % 100000);
        m.sellPower = std::int32_t(next() % 100000);
        day.minutes.push_back(m);
    }
    // The opening trade, the range and the money are the trades'.
    SeedTrades(day);
    day.latest = day.minutes.back().price;
    day.volume = total;
    return day;
}

// The close of a past day moved back by its seeded change (at most 3% a day, 0.5% for a currency
// pair or a bond), kept within a band around the tables' previous close so that a long history
// stays in a sensible range.
std::int32_t CloseBefore(std::uint16_t market, const std::string& code, std::uint32_t seed, std::int32_t date,
                         std::int32_t close, std::int32_t anchor)
{
    std::uint32_t h = seed * 374761393u + SeedNumberOf(code) * 668265263u +
                      std::uint32_t(date) * 2246822519u + market;
    h = (h ^ (h >> 15)) * 2654435761u;
    // A currency pair or a bond moves by parts of a per cent a day.
    const std::int64_t reach = MovesCalmly(market) ? 50 : 300;
    std::int64_t change = std::int64_t((h >> 8) % std::uint32_t(2 * reach + 1)) - reach;  // parts of 10,000
    // The day before closes at close / (1 + change): out of the band, the walk back turns home
    // (a rise into a high close, a fall into a low one).
    if ((close > anchor * 2 && change < 0) || (close < anchor / 2 && change > 0))
        change = -change;
    return std::int32_t(PriceStepsOf(market, code).On(std::int64_t(close) * 10000 / (10000 + change)));
}

}  // namespace

namespace {

constexpr std::time_t kMarketOffset = 8 * 3600;
constexpr std::time_t kSecondsADay = 86400;
constexpr int kClosingHour = 15;

std::int32_t DateOf(std::time_t t, std::tm* parts = nullptr)
{
    std::tm tm{};
    gmtime_r(&t, &tm);
    if (parts)
        *parts = tm;
    return (tm.tm_year + 1900) * 10000 + (tm.tm_mon + 1) * 100 + tm.tm_mday;
}

// The midnight (in market time, as seconds of the UTC calendar) of the trading date.
// The midnight (market time read as UTC) of the trading date at the moment `at`.
std::time_t TradingDateStartAt(std::time_t at)
{
    const std::time_t now = at + kMarketOffset;
    std::time_t day = now - now % kSecondsADay;
    // A year has at most a few days off in a row: the search stays short.
    for (int i = 0; i < 14 && !IsTradingDate(DateOf(day)); ++i)
        day -= kSecondsADay;
    return day;
}

std::time_t TradingDateStart() { return TradingDateStartAt(standin::Now()); }

}  // namespace

bool IsTradingDate(std::int32_t date)
{
    std::tm parts{};
    DateOf(MidnightOf(date), &parts);
    if (parts.tm_wday == 0 || parts.tm_wday == 6)
        return false;
    return date % 10000 != 101;
}

std::int32_t TradingDate() { return DateOf(TradingDateStart()); }

std::int32_t TradingDateAt(std::int64_t moment) { return DateOf(TradingDateStartAt(std::time_t(moment))); }

bool TradingDayOver()
{
    return standin::Now() + kMarketOffset >= TradingDateStart() + kClosingHour * 3600;
}

std::vector<std::int32_t> SeededHistoryDates(int count)
{
    std::vector<std::int32_t> dates;
    if (count <= 0)
        return dates;
    std::time_t t = TradingDateStart();
    dates.push_back(DateOf(t));
    while (int(dates.size()) < count) {
        t -= kSecondsADay;
        if (const std::int32_t date = DateOf(t); IsTradingDate(date))
            dates.push_back(date);
    }
    return dates;
}

void ForEachSeededHistoryDay(std::uint16_t market, const std::string& code, std::uint32_t seed, int count,
                             const std::function<void(SeededDay&&)>& take)
{
    std::uint16_t found = 0;
    const std::int32_t prevClose = TablePrevClose(market, code, seed, &found);
    if (prevClose <= 0 || count <= 0)
        return;
    // The instrument's own word, however it was asked for: one instrument has one history.
    market = found ? found : market;
    const std::vector<std::int32_t> dates = SeededHistoryDates(count);
    // closes[k] is the close of dates[k]; yesterday's is the tables' previous close.
    std::vector<std::int32_t> closes(dates.size() + 1, 0);
    if (closes.size() > 1)
        closes[1] = prevClose;
    // The previous close each day walks from: the close before it, but on an ex-rights day the
    // reference price, below the close before it by the event's gap.
    // The band the walk back keeps to moves with the gap, so the days before stay at its level.
    std::vector<std::int32_t> references(dates.size(), 0);
    const std::vector<ExRightsEvent> events = SeededExRights(market, code, prevClose);
    std::int32_t band = prevClose;
    for (std::size_t k = 2; k < closes.size(); ++k) {
        closes[k] = CloseBefore(market, code, seed, dates[k - 1], closes[k - 1], band);
        for (const ExRightsEvent& e : events)
            if (e.date == dates[k - 1]) {
                references[k - 1] = closes[k];
                closes[k] = std::int32_t(PriceStepsOf(market, code).On(std::llround(CloseWithRights(closes[k], e))));
                band = std::int32_t(std::int64_t(band) * closes[k] / std::max(references[k - 1], 1));
            }
    }
    for (std::size_t k = 0; k < dates.size(); ++k)
        take(WalkDay(market, code, seed, dates[k],
                     references[k] > 0 ? references[k] : k + 1 < closes.size() ? closes[k + 1] : prevClose,
                     k == 0 ? 0 : closes[k]));
}

std::vector<SeededDay> SeededHistory(std::uint16_t market, const std::string& code, std::uint32_t seed, int count)
{
    std::vector<SeededDay> days;
    ForEachSeededHistoryDay(market, code, seed, count, [&days](SeededDay&& day) { days.push_back(std::move(day)); });
    return days;
}

void CutDayAt(SeededDay& day, int lastMinute, int lastSecond)
{
    if (lastMinute < 0 || std::size_t(lastMinute) >= day.minutes.size() ||
        (std::size_t(lastMinute) + 1 == day.minutes.size() && lastSecond >= 59))
        return;
    const std::size_t cut = std::size_t(lastMinute);
    day.minutes.resize(cut + 1);
    std::erase_if(day.trades, [&](const DayTrade& t) {
        return t.minute > cut || (t.minute == cut && int(t.second) > lastSecond);
    });
    // The last minute as its trades so far make it.
    DayMinute& m = day.minutes.back();
    const DayMinute* before = cut == 0 ? nullptr : &day.minutes[cut - 1];
    m.price = before ? before->price : day.prevClose;
    m.total = before ? before->total : 0;
    m.volume = 0;
    m.amount = 0.0;
    bool traded = false;
    for (const DayTrade& t : day.trades) {
        if (t.minute != cut)
            continue;
        m.open = traded ? m.open : t.price;
        m.high = traded ? std::max(m.high, t.price) : t.price;
        m.low = traded ? std::min(m.low, t.price) : t.price;
        m.volume += std::int32_t(t.total - m.total);
        m.total = t.total;
        m.price = t.price;
        traded = true;
    }
    if (!traded)
        m.open = m.high = m.low = m.price;
    m.amount = double(m.price) * m.volume;
    day.open = day.minutes.front().open;
    day.high = day.minutes.front().high;
    day.low = day.minutes.front().low;
    day.amount = 0.0;
    for (const DayMinute& k : day.minutes) {
        day.high = std::max(day.high, k.high);
        day.low = std::min(day.low, k.low);
        day.amount += k.amount;
    }
    if (m.total > 0)
        m.average = std::int32_t(std::trunc(day.amount / m.total + 0.5));
    else
        m.average = before ? before->average : m.price;
    day.latest = m.price;
    day.volume = m.total;
}

std::uint64_t SeededDaysBuilt() { return g_daysBuilt.load(std::memory_order_relaxed); }

namespace {

SeededDay BuildIntradayDay(std::uint16_t market, const std::string& code, std::uint32_t seed, std::int32_t date)
{
    std::uint16_t found = 0;
    const std::int32_t close = TablePrevClose(market, code, seed, &found);
    if (close <= 0)
        return {};
    market = found ? found : market;
    const std::int32_t today = TradingDate();
    SeededDay day;
    if (date == 0 || date == today) {
        day = WalkDay(market, code, seed, today, close, 0);
    } else {
        // A past trading day of the history, so that its bars and its minutes agree.
        const std::vector<std::int32_t> dates = SeededHistoryDates(kSeededHistoryDays);
        const auto at = std::find(dates.begin(), dates.end(), date);
        if (at == dates.end()) {
            day = WalkDay(market, code, seed, date, close, 0);
        } else {
            std::vector<SeededDay> days = SeededHistory(market, code, seed, int(at - dates.begin()) + 1);
            if (!days.empty()) day = std::move(days.back());
        }
    }
    if (!day.minutes.empty()) day.market = market;
    return day;
}

}  // namespace

SeededDay IntradayDay(std::uint16_t market, const std::string& code, std::uint32_t seed, std::int32_t date)
{
    // Every answer and push asks for days (an index's breadth for each of its shares): they are
    // built once and kept for the trading date, which every day and the tables they start from
    // follow, so any connection at the same moment gets the same bytes.
    using Key = std::tuple<std::uint16_t, std::string, std::uint32_t, std::int32_t>;
    static std::mutex lock;
    static std::int32_t keptDate = 0;
    static std::map<Key, std::shared_ptr<const SeededDay>> kept;
    constexpr std::size_t kMostKept = 4096;
    const std::int32_t today = TradingDate();
    const Key key{market, code, seed, date == today ? 0 : date};
    {
        std::lock_guard hold(lock);
        if (today != keptDate) {
            kept.clear();
            keptDate = today;
        }
        if (const auto at = kept.find(key); at != kept.end())
            return *at->second;
    }
    auto day = std::make_shared<const SeededDay>(BuildIntradayDay(market, code, seed, date));
    std::lock_guard hold(lock);
    if (today == keptDate && TradingDate() == today) {
        if (kept.size() >= kMostKept)
            kept.clear();
        kept.emplace(key, day);
    }
    return *day;
}


std::vector<std::uint8_t> IntradayAnswer(const std::vector<std::uint8_t>& request, std::uint32_t seed, int lastMinute,
                                         std::uint32_t tick)
{
    if (request.size() < 28)
        return {};
    const std::uint16_t type = DayU16(request.data());
    const std::uint16_t market = DayU16(request.data() + 20);
    const std::string code(reinterpret_cast<const char*>(request.data() + 22), 6);
    switch (type) {
    case 0x0301:
    case 0x0302:
    case 0x0E06:
    case 0x0303:
    case 0x060B:
    case 0x0304:
    case 0x0309:
    case 0x0305:
    case 0x0703:
    case 0x0306:
    case 0x0308:
    case 0x0702:
    case 0x0704:
    case 0x0705:
    case 0x0706:
        break;
    default:
        return {};
    }
    std::int32_t date = 0;
    if ((type == 0x0304 || type == 0x0309) && request.size() >= 32) {
        const std::int32_t day = std::int32_t(DayU32(request.data() + 28));
        // ~i asks the i-th day back of those the exchange has closed: the trading date's own
        // once its session is over (the page then asks one day more), else from the one before.
        if (day < 0) {
            const int back = std::min(~day, kSeededHistoryDays - 2) + (TradingDayOver() ? 0 : 1);
            date = SeededHistoryDates(back + 1)[std::size_t(back)];
        } else {
            date = day;
        }
    }
    SeededDay day = IntradayDay(market, code, seed, date);
    if (day.minutes.empty())
        return {};
    // Today as the running market stands: what the pushes have traded is in its last minute. The
    // same when a multi-day page asks it as a day back: the whole seeded day beside a session that
    // had just begun had its pushes land on 15:00 with the whole day's money in their average.
    const bool today = date == 0 || date == TradingDate();
    const std::uint32_t dayVolume = day.volume;
    if (today)
        day = LiveDayAt(day, request.data() + 20, seed, tick, lastMinute);
    switch (type) {
    case 0x0301:
    case 0x0302:
    case 0x0E06: {
        DayBytes out = TrendAnswer(request, day);
        if (today)
            PutLiveRecord(out, 20, 4, 44, request, seed, tick, lastMinute);
        return out;
    }
    case 0x0303: {
        const std::size_t n = day.minutes.size();
        DayBytes out = AnswerHead(request, 20 + 8 * n);
        DayPut16(out, 16, std::uint16_t(n));
        for (std::size_t i = 0; i < n; ++i) {
            DayPut32(out, 20 + 8 * i, std::uint32_t(day.minutes[i].buyPower));
            DayPut32(out, 20 + 8 * i + 4, std::uint32_t(day.minutes[i].sellPower));
        }
        return out;
    }
    case 0x060B: {
        // A contract's holding at each minute as the day has traded by its end; shares hold none,
        // a day of zeros.
        const std::size_t n = day.minutes.size();
        DayBytes out = AnswerHead(request, 20 + 4 * n);
        DayPut16(out, 16, std::uint16_t(n));
        if (HoldsOpenInterest(market)) {
            std::uint32_t traded = 0;
            for (std::size_t i = 0; i < n; ++i) {
                traded += std::uint32_t(day.minutes[i].volume);
                DayPut32(out, 20 + 4 * i, OpenInterestAfter(request.data() + 20, seed, day.date, traded, dayVolume));
            }
        }
        return out;
    }
    case 0x0304:
    case 0x0309: {
        DayBytes out = HistoryAnswer(request, day, type == 0x0309);
        if (today)
            PutLiveRecord(out, 0, kOtherSize, 24, request, seed, tick, lastMinute);
        return out;
    }
    case 0x0305: {
        DayBytes out = TickAnswer(request, day);
        PutTickOpenInterest(out.data() + 156, (out.size() - 156) / kTickSize, request.data() + 20, seed, day.date,
                            dayVolume);
        if (today)
            PutLiveRecord(out, 16, 0, 40, request, seed, tick, lastMinute);
        return out;
    }
    case 0x0703:
        return DayMinutesAnswer(request, day);
    case 0x0702:
    case 0x0704:
    case 0x0705:
    case 0x0706:
        return IndexDayAnswer(request, day, market, type, seed);
    default: {
        // The line sets: no set carries data for a stand-in instrument.
        DayBytes out = AnswerHead(request, 24);
        return out;
    }
    }
}

std::string PrintDay(const std::string& given, std::uint32_t seed)
{
    // A code shorter than its 6-byte field as the tables keep it: padded by NULs or blanks.
    std::string code = given;
    for (const char pad : {'\0', ' '}) {
        if (IntradayMarketOf(code, seed) != 0 || given.size() >= 6)
            break;
        code = given + std::string(6 - given.size(), pad);
    }
    const SeededDay day = IntradayDay(IntradayMarketOf(code, seed), code, seed);
    std::string out;
    for (std::size_t i = 0; i < day.minutes.size(); ++i) {
        char line[96];
        std::snprintf(line, sizeof line, "%zu\t%d\t%d\t%d\n", i, day.minutes[i].price, day.minutes[i].volume,
                      day.minutes[i].average);
        out += line;
    }
    return out;
}

MarketMinute SessionMinuteAt(const TradingSessions& sessions, long long daySecond)
{
    const auto& [morning, afternoon] = sessions.session;
    const long long t = daySecond;
    const int morningMinutes = morning[1] - morning[0];
    MarketMinute at;
    if (t < morning[0] * 60LL)
        return at;
    if (t >= afternoon[1] * 60LL)
        return {kClosedMinute, 59, MarketPhase::Closed};
    if (t < morning[1] * 60LL)
        return {int(t / 60 - morning[0]), int(t % 60), MarketPhase::Trading};
    if (t < afternoon[0] * 60LL)
        return {morningMinutes - 1, 59, MarketPhase::Lunch};
    return {morningMinutes + int(t / 60 - afternoon[0]), int(t % 60), MarketPhase::Trading};
}

MarketMinute MarketMinuteAt(std::uint16_t market, long long daySecond)
{
    return SessionMinuteAt(MarketSessions(market), daySecond);
}

long long ShareClockSecond(int minute, int second)
{
    if (minute < 0)
        return kShareSessions.session[0][0] * 60LL - 1;
    if (minute >= kClosedMinute)
        return kShareSessions.session[1][1] * 60LL;
    return SessionClockMinute(minute) * 60LL + std::clamp(second, 0, 59);
}

int DayClock(long long daySecond) { return kDayClock + int(std::clamp<long long>(daySecond, 0, 24 * 3600 - 1)); }

namespace {

// Where a market of those sessions stands at a clock time of day.
CodeClock SessionClockAt(const TradingSessions& sessions, long long daySecond)
{
    const MarketMinute at = SessionMinuteAt(sessions, daySecond);
    switch (at.phase) {
    case MarketPhase::NotOpen:
        return {0, kBeforeOpenTick, false};
    case MarketPhase::Closed:
        return {kClosedMinute, 59, false};
    case MarketPhase::Lunch:
        return {at.minute, 59, false};
    default:
        return {at.minute, std::uint32_t(at.second), true};
    }
}

bool SameSessions(const TradingSessions& a, const TradingSessions& b)
{
    return std::equal(&a.session[0][0], &a.session[0][0] + 4, &b.session[0][0]);
}

}  // namespace

CodeClock CodeClockAt(std::uint16_t market, int clockMinute, std::uint32_t tick)
{
    const TradingSessions sessions = MarketSessions(market);
    if (clockMinute >= kDayClock)
        return SessionClockAt(sessions, clockMinute - kDayClock);
    if (clockMinute < 0 || SameSessions(sessions, kShareSessions))
        return {clockMinute, tick, clockMinute >= 0 && clockMinute < kClosedMinute};
    if (clockMinute >= kClosedMinute)
        return {kClosedMinute, tick, false};
    return SessionClockAt(sessions, ShareClockSecond(clockMinute, ClockCutSecond(tick)));
}

CodeClock ShareClockAt(int clockMinute, std::uint32_t tick)
{
    if (clockMinute >= kDayClock)
        return SessionClockAt(kShareSessions, clockMinute - kDayClock);
    return {clockMinute, tick, clockMinute >= 0 && clockMinute < kClosedMinute};
}

int ClockTradingMinute(int hhmm)
{
    return SessionMinuteAt(kShareSessions, (hhmm / 100 * 60 + hhmm % 100) * 60LL).minute;
}

namespace {
constexpr long long kClockOpen = kShareSessions.session[0][0] * 60LL;
// The demo's session, from the share opening to the last market's close (Hong Kong's 16:00), after
// which the next one opens: from the share close the shares stand at their whole day.
long long ClockSession() { return LatestMarketClose() - kClockOpen; }
}  // namespace

MarketClock MarketClockAt(int hhmm, int second, long long elapsedMs, int minuteMs, bool nextSessions)
{
    const long long step = std::max(minuteMs, 1);
    // Market seconds since midnight; a clock started before the opening starts at it.
    long long t = std::max<long long>(kClockOpen, (hhmm / 100 * 60 + hhmm % 100) * 60LL + std::clamp(second, 0, 59)) +
                  std::max<long long>(elapsedMs, 0) * 60 / step;
    MarketClock clock;
    clock.dayRun = (t - kClockOpen) / 60;
    long long sessions = 0;
    if (nextSessions) {
        sessions = (t - kClockOpen) / ClockSession();
        t -= sessions * ClockSession();
    }
    const MarketMinute share = SessionMinuteAt(kShareSessions, t);
    clock.minute = share.minute;
    clock.second = share.second;
    clock.run = sessions * kClosedMinute + clock.minute;
    clock.daySecond = t;
    return clock;
}

long long DaySecondOfRun(long long dayRun, bool nextSessions)
{
    const long long from = std::max<long long>(dayRun, 0) * 60;
    return kClockOpen + (nextSessions ? from % ClockSession() : from);
}

SessionStart DemoSessionStart(std::int64_t moment)
{
    const std::time_t market = std::time_t(moment + 8 * 3600);
    std::tm t{};
    gmtime_r(&market, &t);
    const std::int32_t date = (t.tm_year + 1900) * 10000 + (t.tm_mon + 1) * 100 + t.tm_mday;
    const int hhmm = t.tm_hour * 100 + t.tm_min;
    const int minute = ClockTradingMinute(hhmm);
    const bool lunch = hhmm >= 1130 && hhmm < 1300;
    if (IsTradingDate(date) && minute >= 0 && minute < kClosedMinute && !lunch)
        return {hhmm, t.tm_sec, false};
    return {};
}

std::int64_t DemoMarketMoment(std::int64_t startMoment, std::int64_t now)
{
    const SessionStart start = DemoSessionStart(startMoment);
    const MarketClock clock =
        MarketClockAt(start.marketTime, start.second, (std::max(now, startMoment) - startMoment) * 1000, 60000, true);
    // Over the lunch break the morning's last second; from the share close to the next session
    // the clock's own time, Hong Kong trading on.
    const long long ofDay = clock.minute >= kClosedMinute ? clock.daySecond
                                                           : SessionClockMinute(clock.minute) * 60LL + clock.second;
    return std::int64_t(TradingDateStartAt(std::time_t(now))) + ofDay - kMarketOffset;
}

std::function<std::time_t()> DemoMarketClock()
{
    const std::int64_t start = std::int64_t(standin::Now());
    return [start] { return std::time_t(DemoMarketMoment(start, std::int64_t(standin::Now()))); };
}

int SessionClockMinute(int minute) { return minute < 120 ? 9 * 60 + 30 + minute : 13 * 60 + minute - 120; }

std::string SessionStartLine(const SessionStart& start)
{
    const long long shares = kShareSessions.session[1][1], last = LatestMarketClose() / 60;
    char after[120];
    std::snprintf(after, sizeof after,
                  "the share markets close at %02lld:%02lld, every market at %02lld:%02lld, and then the next "
                  "session starts",
                  shares / 60, shares % 60, last / 60, last % 60);
    char line[240];
    if (start.own)
        std::snprintf(line, sizeof line,
                      "quoteserver: outside trading hours: a session of its own from 09:30, a market minute a "
                      "minute; %s",
                      after);
    else
        std::snprintf(line, sizeof line, "quoteserver: trading hours: the market clock runs from %02d:%02d:%02d market time; %s",
                      start.marketTime / 100, start.marketTime % 100, start.second, after);
    return line;
}

std::int32_t TableVolumeBase(const std::uint8_t* code, std::uint32_t seed)
{
    const std::string text(reinterpret_cast<const char*>(code + 2), 6);
    const std::uint8_t* r = TableRecordOf(DayU16(code), text, seed, nullptr);
    return r ? std::int32_t(DayU32(r + 28)) : 0;
}

bool HoldsOpenInterest(std::uint16_t market)
{
    const std::uint16_t category = market & 0xF000;
    return category == 0x4000 || (category == 0x5000 && (market & 0xFF00) != 0x5100);
}

namespace {

// The trading day before a date (yyyymmdd).
std::int32_t TradingDayBefore(std::int32_t date)
{
    std::time_t t = MidnightOf(date);
    for (int i = 0; i < 14; ++i) {
        t -= kSecondsADay;
        if (IsTradingDate(DateOf(t)))
            return DateOf(t);
    }
    return date;
}

}  // namespace

namespace {

// A contract's own number (an 8-byte code image) under the seed.
std::uint32_t ContractHash(std::uint32_t seed, const std::uint8_t* code)
{
    std::uint32_t h = seed * 2654435761u;
    for (int i = 0; i < 8; ++i)
        h = (h ^ code[i]) * 16777619u;
    return h;
}

}  // namespace

std::uint32_t ClosingOpenInterest(const std::uint8_t* code, std::uint32_t seed, std::int32_t date)
{
    if (!HoldsOpenInterest(DayU16(code)))
        return 0;
    const std::int32_t volume = TableVolumeBase(code, seed);
    if (volume <= 0)
        return 0;
    const std::uint32_t h = ContractHash(seed, code);
    // Smooth levels of its own over a quarter, a month and a week of the days since the epoch:
    // under 2% a day, a few percent over a weekend.
    const std::int64_t day = std::int64_t(MidnightOf(date) / kSecondsADay);
    const double level = 1.0 + 0.18 * SmoothLevel(h, day, 90) + 0.07 * SmoothLevel(h ^ 0x9e3779b9u, day, 30) +
                         0.02 * SmoothLevel(h ^ 0x85ebca6bu, day, 5);
    return std::uint32_t(std::lround(double(volume) * (0.4 + double((h >> 20) % 41) / 100.0) * level));
}

std::uint32_t OpenInterestAfter(const std::uint8_t* code, std::uint32_t seed, std::int32_t date, std::uint32_t traded,
                                std::uint32_t dayVolume)
{
    const double before = double(ClosingOpenInterest(code, seed, TradingDayBefore(date)));
    const double close = double(ClosingOpenInterest(code, seed, date));
    const double part = dayVolume ? std::min(1.0, double(traded) / double(dayVolume)) : 1.0;
    // Through the day trades open and close positions, so the holding rises and falls about its
    // way from one close to the next: waves of its own that come to nothing at the open and the
    // close and never move it by more than half of what trades.
    std::uint32_t h = ContractHash(seed ^ std::uint32_t(date), code);
    double wobble = 0.0;
    for (const int waves : {3, 7, 17, 41, 97}) {
        h = h * 1103515245u + 12345u;
        const double sign = (h >> 16) & 1 ? 1.0 : -1.0;
        const double turns = waves * std::numbers::pi;
        wobble += sign * 0.1 * double(dayVolume) / turns * std::sin(turns * part);
    }
    return std::uint32_t(std::max(0L, std::lround(before + (close - before) * part + wobble)));
}

void PutTickOpenInterest(std::uint8_t* ticks, std::size_t count, const std::uint8_t* code, std::uint32_t seed,
                         std::int32_t date, std::uint32_t dayVolume)
{
    if (!ticks || !HoldsOpenInterest(DayU16(code)))
        return;
    for (std::size_t i = 0; i < count; ++i) {
        std::uint8_t* tick = ticks + kTickSize * i;
        const std::uint32_t traded = std::uint32_t(tick[8]) | std::uint32_t(tick[9]) << 8 |
                                     std::uint32_t(tick[10]) << 16 | std::uint32_t(tick[11]) << 24;
        const std::uint32_t held = OpenInterestAfter(code, seed, date, traded, dayVolume);
        for (int b = 0; b < 4; ++b)
            tick[20 + b] = std::uint8_t(held >> (8 * b));
    }
}

double TablePriceOf(std::uint16_t market, const std::string& code, std::uint32_t seed)
{
    std::uint16_t found = 0;
    const std::int32_t close = TablePrevClose(market, code, seed, &found);
    return close > 0 ? double(close) / double(std::max(1, SeededPriceUnit(found))) : 0.0;
}

SeededDay DayOfCodeImage(const std::uint8_t* code, std::uint32_t seed, std::int32_t date)
{
    // The market tables keep a short code padded to its 6-byte field; a caller may have cut it.
    std::string text(reinterpret_cast<const char*>(code + 2), 6);
    SeededDay day = IntradayDay(DayU16(code), text, seed, date);
    if (day.minutes.empty()) {
        text.erase(text.find_last_not_of(std::string(1, '\0')) + 1);
        day = IntradayDay(DayU16(code), text, seed, date);
    }
    return day;
}

namespace {

// The seeded day of an 8-byte code image; empty for an unknown one.
SeededDay DayOfCodeBytes(const std::vector<std::uint8_t>& code, std::uint32_t seed)
{
    return code.size() < 8 ? SeededDay{} : DayOfCodeImage(code.data(), seed);
}

}  // namespace

std::vector<std::uint8_t> MinutePush(const std::vector<std::vector<std::uint8_t>>& codes, std::uint32_t seed, int minute)
{
    constexpr std::size_t kEntry = 24;
    DayBytes out(20, 0);
    DayPut16(out, 0, 0x0A06);
    std::uint32_t count = 0;
    for (const auto& code : codes) {
        SeededDay day = DayOfCodeBytes(code, seed);
        const CodeClock own = CodeClockAt(DayU16(code.data()), minute, 0);
        if (day.minutes.empty() || minute < 0 || !own.trading || own.minute >= int(day.minutes.size()))
            continue;
        // The minute has just opened: what it traded at its first second, the rest comes in the
        // quote pushes.
        CutDayAt(day, own.minute, 0);
        const DayMinute& m = day.minutes[std::size_t(own.minute)];
        const std::size_t at = out.size();
        out.resize(at + 12 + kEntry, 0);
        std::copy(code.begin(), code.begin() + 8, out.begin() + std::ptrdiff_t(at));
        DayPut32(out, at + 8, 1);
        DayPut16(out, at + 12, std::uint16_t(own.minute));
        DayPut32(out, at + 12 + 4, std::uint32_t(m.price));
        DayPut32(out, at + 12 + 8, std::uint32_t(m.volume));
        ++count;
    }
    DayPut32(out, 16, count);
    return out;
}

std::vector<std::uint8_t> RunningQuotePush(const std::vector<std::vector<std::uint8_t>>& codes, std::uint32_t seed,
                                           int minute, int second, std::uint32_t tick)
{
    constexpr std::size_t kExtension = 24;
    DayBytes out(20, 0);
    DayPut16(out, 0, 0x0A01);
    std::uint32_t count = 0;
    for (const auto& code : codes) {
        const SeededDay day = DayOfCodeBytes(code, seed);
        const CodeClock own = CodeClockAt(DayU16(code.data()), minute, std::uint32_t(std::max(second, 0)));
        if (day.minutes.empty() || minute < 0 || own.minute >= int(day.minutes.size()) || own.tick == kBeforeOpenTick)
            continue;
        // The record of the lists and their pushes at the tick of the minute, so that a page fed
        // by this push shows what the table beside it does.
        const std::vector<std::uint8_t> record = LiveQuoteRecord(code.data(), seed, tick, minute);
        if (record.size() <= 8 + kExtension)
            continue;
        DayBytes body(record.begin() + 8 + kExtension, record.end());
        if (!HasStockBody(DayU16(code.data())) && (DayU16(code.data()) & 0xF000) == 0x1000)
            PutIndexPushFields(body, day, DayU16(code.data()), seed, own.minute);
        const std::size_t at = out.size();
        out.resize(at + 8 + kExtension, 0);
        // The head as the record has it (the latest deal, the outside and inside volumes, the
        // previous close and the deal count), at the push's own minute and second.
        std::copy(record.begin(), record.begin() + 8 + kExtension, out.begin() + std::ptrdiff_t(at));
        DayPut16(out, at + 8, std::uint16_t(own.minute));
        DayPut16(out, at + 8 + 2, std::uint16_t(own.tick));
        out.insert(out.end(), body.begin(), body.end());
        ++count;
    }
    DayPut32(out, 16, count);
    return out;
}

}  // namespace quoteserver

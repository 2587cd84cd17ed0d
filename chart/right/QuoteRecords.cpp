#include "chart/right/QuoteRecords.h"

#include <algorithm>

#include "chart/objects/KtRequest.h"
#include "common/comm/CommLibraryAbi.h"
#include "platform/base/BinaryRecord.h"

namespace {

// A reader over exactly the record's bytes, or none when they are not all in the packet.
bool RecordSpan(const std::uint8_t* packet, int length, int at, int size, plat::RecordReader& reader)
{
    if (!packet || at < 0 || length < 0 || at > length || length - at < size)
        return false;
    reader = plat::RecordReader(packet + at, std::size_t(size));
    return true;
}

void ReadPairs(plat::RecordReader& r, PricePair* pairs, int n)
{
    for (int i = 0; i < n; ++i) {
        r.i32(pairs[i].price);
        r.u32(pairs[i].volume);
    }
}

void ReadInts(plat::RecordReader& r, std::int32_t* v, int n)
{
    for (int i = 0; i < n; ++i)
        r.i32(v[i]);
}

template <typename T, typename F>
bool ReadWhole(const std::uint8_t* packet, int length, int at, T& out, F fill)
{
    plat::RecordReader r;
    if (!RecordSpan(packet, length, at, T::kSize, r))
        return false;
    T v;
    fill(r, v);
    if (!r.ok() || !r.atEnd())
        return false;
    out = v;
    return true;
}

} // namespace

bool ReadQuoteOtherData(const std::uint8_t* packet, int length, int at, QuoteOtherData& out)
{
    return ReadWhole(packet, length, at, out, [](plat::RecordReader& r, QuoteOtherData& v) {
        r.u16(v.minuteIndex);
        r.i8(v.second);
        r.u8(v.spare);
        r.u32(v.currentVolume);
        r.u32(v.outsideVolume);
        r.u32(v.insideVolume);
        r.i32(v.referencePrice);
        r.u32(v.tradeCount);
    });
}

bool ReadTrendOtherData(const std::uint8_t* packet, int length, QuoteOtherData& out)
{
    using namespace quote_answer;
    QuoteOtherData other;
    if (length < kRequestCountAt + 2 || !ReadQuoteOtherData(packet, length, kTrendOtherAt, other))
        return false;
    other.minuteIndex = LastCountedMinute(std::int16_t(packet[kRequestCountAt] | packet[kRequestCountAt + 1] << 8));
    other.second = 0;
    other.spare = 0;
    out = other;
    return true;
}

bool ReadStockRealTime(const std::uint8_t* packet, int length, int at, StockRealTimeRecord& out)
{
    return ReadWhole(packet, length, at, out, [](plat::RecordReader& r, StockRealTimeRecord& v) {
        r.i32(v.open);
        r.i32(v.high);
        r.i32(v.low);
        r.i32(v.last);
        r.u32(v.totalVolume);
        r.f32(v.amount);
        ReadPairs(r, v.bid, 5);
        ReadPairs(r, v.ask, 5);
        r.u16(v.lot);
        r.u16(v.spare);
        r.i32(v.value);
    });
}

bool ReadStockTick(const std::uint8_t* packet, int length, int at, StockTick& out)
{
    return ReadWhole(packet, length, at, out, [](plat::RecordReader& r, StockTick& v) {
        r.i16(v.minuteIndex);
        r.u8(v.kind);
        r.i8(v.second);
        r.i32(v.price);
        r.u32(v.volume);
        r.i32(v.bid);
        r.i32(v.ask);
        r.u32(v.count);
    });
}

bool ReadIndexRealTime(const std::uint8_t* packet, int length, int at, IndexRealTimeRecord& out)
{
    return ReadWhole(packet, length, at, out, [](plat::RecordReader& r, IndexRealTimeRecord& v) {
        r.i32(v.open);
        r.i32(v.high);
        r.i32(v.low);
        r.i32(v.last);
        r.i32(v.totalVolume);
        r.f32(v.amount);
        r.i16(v.rising);
        r.i16(v.falling);
        r.i16(v.stocks);
        r.bytes(v.spare1, sizeof v.spare1);
        r.i32(v.bidVolume);
        r.i32(v.askVolume);
        r.bytes(v.spare2, sizeof v.spare2);
        r.i16(v.stocksEx);
        r.bytes(v.spare3, sizeof v.spare3);
    });
}

bool ReadHKStockRealTime(const std::uint8_t* packet, int length, int at, KtHKStockRealTime& out)
{
    return ReadWhole(packet, length, at, out, [](plat::RecordReader& r, KtHKStockRealTime& v) {
        r.i32(v.open);
        r.i32(v.high);
        r.i32(v.low);
        r.i32(v.nominal);
        r.u32(v.volume);
        r.f32(v.turnover);
        r.i32(v.bid);
        r.i32(v.ask);
        r.i32(v.yield);
        ReadInts(r, v.bidQueue, 5);
        ReadInts(r, v.askQueue, 5);
        for (auto& n : v.askOrders)
            r.i16(n);
        for (auto& n : v.bidOrders)
            r.i16(n);
        r.i32(v.iep);
        r.i32(v.iev);
        r.i32(v.lotSize);
    });
}

bool ReadFuturesRealTime(const std::uint8_t* packet, int length, int at, FuturesRealTimeRecord& out)
{
    return ReadWhole(packet, length, at, out, [](plat::RecordReader& r, FuturesRealTimeRecord& v) {
        std::int32_t* head[] = {&v.open,      &v.high,      &v.low,       &v.last,          &v.totalVolume,
                                &v.openInterest, &v.bidPrice, &v.bidVolume, &v.askPrice,   &v.askVolume,
                                &v.preSettlement, &v.settlement};
        for (std::int32_t* p : head)
            r.i32(*p);
        ReadInts(r, v.spare1, 5);
        std::int32_t* tail[] = {&v.lotSize,  &v.preOpenInterest, &v.longOpen, &v.longClose,
                                &v.shortOpen, &v.averagePrice,   &v.spare2};
        for (std::int32_t* p : tail)
            r.i32(*p);
    });
}

bool ReadDepthBook(const std::uint8_t* packet, int length, int at, DepthBookRecord& out)
{
    return ReadWhole(packet, length, at, out, [](plat::RecordReader& r, DepthBookRecord& v) {
        ReadPairs(r, v.bid, 5);
        ReadPairs(r, v.ask, 5);
    });
}

bool ReadForexRealTime(const std::uint8_t* packet, int length, int at, ForexRealTimeRecord& out)
{
    return ReadWhole(packet, length, at, out, [](plat::RecordReader& r, ForexRealTimeRecord& v) {
        std::int32_t* head[] = {&v.open, &v.high, &v.low, &v.last, &v.buy, &v.sell};
        for (std::int32_t* p : head)
            r.i32(*p);
        ReadInts(r, v.spare, 8);
    });
}

bool ReadHKStaticDataAnswer(const std::uint8_t* packet, int length, HKStaticDataAnswer& out)
{
    return ReadWhole(packet, length, 0, out, [](plat::RecordReader& r, HKStaticDataAnswer& v) {
        r.bytes(v.head, sizeof v.head);
        r.i32(v.minutes);
        r.u32(v.volume);
        r.f32(v.turnover);
        r.i32(v.reference);
        r.i32(v.trades);
        ReadInts(r, v.ratios, 3);
        ReadInts(r, v.averages, 3);
        for (std::int32_t* p : {&v.monthHigh, &v.monthLow, &v.yearHigh, &v.yearLow, &v.volatility})
            r.i32(*p);
    });
}

const std::uint8_t* AnswerPacketOf(const CommEventRecord* event, int* length)
{
    if (length)
        *length = 0;
    if (!event || event->word4 != 4 || !event->data)
        return nullptr;
    const int n = std::min(event->total, event->received);
    if (n <= 0)
        return nullptr;
    if (length)
        *length = n;
    return event->data;
}

int WholeTickCount(const std::uint8_t* packet, int length, int countAt, int itemsAt)
{
    if (!packet || length < countAt + 4 || length < itemsAt)
        return 0;
    const std::int32_t count = std::int32_t(std::uint32_t(packet[countAt]) | (std::uint32_t(packet[countAt + 1]) << 8) |
                                            (std::uint32_t(packet[countAt + 2]) << 16) |
                                            (std::uint32_t(packet[countAt + 3]) << 24));
    if (count < 1)
        return 0;
    return int(std::min<std::int64_t>(count, (length - itemsAt) / StockTick::kSize));
}

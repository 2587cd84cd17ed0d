// Shared pieces of the detail table tests: request records, answer packets and answer events.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "chart/objects/KtRequest.h"
#include "chart/right/QuoteRecords.h"
#include "common/comm/CommLibraryAbi.h"
#include "common/instruments/CodeInfo.h"
#include "common/instruments/RealTimeRecord.h"
#include "data/store/PacketBytes.h"
#include "quote/RequestInfo.h"

namespace detailtest {

inline RequestInfo Record(int kind, std::uint16_t market, const std::string& code, int second = 0)
{
    RequestInfo record;
    record.first = kind;
    record.second = second;
    record.market = market;
    std::memcpy(record.code, code.data(), std::min<std::size_t>(code.size(), 6));
    return record;
}

// A 20-byte answer header of the type, for the code, owned by owner, of the current serial.
inline std::vector<std::uint8_t> Header(std::uint16_t type, std::uint32_t owner, const CodeInfo& code,
                                        std::size_t bodyBytes)
{
    std::vector<std::uint8_t> b(20 + bodyBytes, 0);
    pkt::Put<std::uint16_t>(b.data(), 0, type);
    b[2] = NextRequestSerial(0);
    pkt::Put<std::uint32_t>(b.data(), 4, owner);
    code.toBytes(b.data() + 8);
    return b;
}

inline void PutTick(std::uint8_t* at, const StockTick& t)
{
    pkt::Put<std::int16_t>(at, 0, t.minuteIndex);
    at[2] = t.kind;
    at[3] = static_cast<std::uint8_t>(t.second);
    pkt::Put<std::int32_t>(at, 4, t.price);
    pkt::Put<std::uint32_t>(at, 8, t.volume);
    pkt::Put<std::int32_t>(at, 12, t.bid);
    pkt::Put<std::int32_t>(at, 16, t.ask);
    pkt::Put<std::uint32_t>(at, 20, t.count);
}

// The tick list answer (int32 count at 16, ticks from 20).
inline std::vector<std::uint8_t> TickAnswer(std::uint32_t owner, const CodeInfo& code,
                                            const std::vector<StockTick>& ticks, int countOverride = -1)
{
    auto b = Header(0x0601, owner, code, ticks.size() * 24);
    pkt::Put<std::int32_t>(b.data(), 16, countOverride >= 0 ? countOverride : static_cast<int>(ticks.size()));
    for (std::size_t i = 0; i < ticks.size(); ++i) PutTick(b.data() + 20 + 24 * i, ticks[i]);
    return b;
}

// A tick push of one entry: the code, an int32 count, the ticks.
inline std::vector<std::uint8_t> TickPush(const CodeInfo& code, const std::vector<StockTick>& ticks)
{
    auto b = Header(0x0A06, 0, code, 12 + ticks.size() * 24);
    pkt::Put<std::uint16_t>(b.data(), 16, 1);
    code.toBytes(b.data() + 20);
    pkt::Put<std::int32_t>(b.data(), 28, static_cast<int>(ticks.size()));
    for (std::size_t i = 0; i < ticks.size(); ++i) PutTick(b.data() + 32 + 24 * i, ticks[i]);
    return b;
}

// A quote push of one stock record (112-byte body): latest price, cumulative volume, best bid
// and ask, and the head's current volume.
inline std::vector<std::uint8_t> StockQuotePush(const CodeInfo& code, std::int32_t price, std::uint32_t volume,
                                                std::int32_t bid, std::int32_t ask, std::int32_t current = 0)
{
    auto b = Header(kReplyQuotePush, 0, code, kRealTimeHeadSize + kStockRecordBytes);
    pkt::Put<std::int32_t>(b.data(), 16, 1);
    std::uint8_t* record = b.data() + 20;
    code.toBytes(record);
    pkt::Put<std::int32_t>(record, kHeadCurrentVolumeAt, current);
    std::uint8_t* body = record + kRealTimeHeadSize;
    pkt::Put<std::int32_t>(body, kBodyLast, price);
    pkt::Put<std::uint32_t>(body, kBodyTotalVolume, volume);
    pkt::Put<std::int32_t>(body, StockBidPriceAt(0), bid);
    pkt::Put<std::int32_t>(body, StockAskPriceAt(0), ask);
    return b;
}

struct Event {
    explicit Event(std::vector<std::uint8_t> b) : bytes(std::move(b))
    {
        record.word4 = 4;
        record.data = bytes.data();
        record.received = static_cast<std::int32_t>(bytes.size());
    }
    std::vector<std::uint8_t> bytes;
    CommEventRecord record;
    const CommEventRecord* get() const { return &record; }
};

inline StockTick Tick(std::int16_t minute, std::int32_t price, std::uint32_t volume, std::int32_t bid = 0,
                      std::int32_t ask = 0, std::int8_t second = 0)
{
    StockTick t;
    t.minuteIndex = minute;
    t.price = price;
    t.volume = volume;
    t.bid = bid;
    t.ask = ask;
    t.second = second;
    return t;
}

} // namespace detailtest

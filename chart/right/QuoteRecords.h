// The quote records the right-hand tables read from answers, and their readers. A reader takes
// the record at an offset of a packet only when the whole record lies inside it.
#pragma once

#include "common/instruments/RealTimeRecord.h"

#include <cstddef>
#include <cstdint>

struct PricePair {
    std::int32_t price = 0;
    std::uint32_t volume = 0;
};

// Sent in front of the real-time record (24 bytes).
struct QuoteOtherData {
    static constexpr int kSize = 24;
    std::uint16_t minuteIndex = 0;
    std::int8_t second = 0;
    std::uint8_t spare = 0;
    std::uint32_t currentVolume = 0;
    std::uint32_t outsideVolume = 0;
    std::uint32_t insideVolume = 0;
    std::int32_t referencePrice = 0;
    std::uint32_t tradeCount = 0;
};

// The real-time record of a stock-category instrument (112 bytes).
struct StockRealTimeRecord {
    static constexpr int kSize = int(kStockRecordBytes);  // one layout with the quote grid's readers
    std::int32_t open = 0;
    std::int32_t high = 0;
    std::int32_t low = 0;
    std::int32_t last = 0;
    std::uint32_t totalVolume = 0;
    float amount = 0.0f;
    PricePair bid[5];
    PricePair ask[5];
    std::uint16_t lot = 0;
    std::uint16_t spare = 0;
    std::int32_t value = 0; // fund net value in 1/10000, bond accrued interest in 1/100
};

// One trade of a tick answer (24 bytes).
struct StockTick {
    static constexpr int kSize = 24;
    std::int16_t minuteIndex = 0;
    std::uint8_t kind = 0;
    std::int8_t second = 0;
    std::int32_t price = 0;
    std::uint32_t volume = 0;
    std::int32_t bid = 0;
    std::int32_t ask = 0;
    std::uint32_t count = 0;
};

// The real-time record of an index (80 bytes).
struct IndexRealTimeRecord {
    static constexpr int kSize = 80;
    std::int32_t open = 0;
    std::int32_t high = 0;
    std::int32_t low = 0;
    std::int32_t last = 0;
    std::int32_t totalVolume = 0;
    float amount = 0.0f;
    std::int16_t rising = 0;
    std::int16_t falling = 0;
    std::int16_t stocks = 0;
    std::uint8_t spare1[2] = {};
    std::int32_t bidVolume = 0;
    std::int32_t askVolume = 0;
    std::uint8_t spare2[18] = {};
    std::int16_t stocksEx = 0;
    std::uint8_t spare3[20] = {};
};

// The Hong Kong real-time record (108 bytes).
struct KtHKStockRealTime {
    static constexpr int kSize = 108;
    std::int32_t open = 0;
    std::int32_t high = 0;
    std::int32_t low = 0;
    std::int32_t nominal = 0;
    std::uint32_t volume = 0;
    float turnover = 0.0f;
    std::int32_t bid = 0;
    std::int32_t ask = 0;
    std::int32_t yield = 0;
    std::int32_t bidQueue[5] = {};
    std::int32_t askQueue[5] = {};
    std::int16_t askOrders[5] = {};
    std::int16_t bidOrders[5] = {};
    std::int32_t iep = 0;
    std::int32_t iev = 0;
    std::int32_t lotSize = 0;
};

// The futures real-time record (96 bytes of int32 fields).
struct FuturesRealTimeRecord {
    static constexpr int kSize = 96;
    std::int32_t open = 0;
    std::int32_t high = 0;
    std::int32_t low = 0;
    std::int32_t last = 0;
    std::int32_t totalVolume = 0;
    std::int32_t openInterest = 0;
    std::int32_t bidPrice = 0;
    std::int32_t bidVolume = 0;
    std::int32_t askPrice = 0;
    std::int32_t askVolume = 0;
    std::int32_t preSettlement = 0;
    std::int32_t settlement = 0;
    std::int32_t spare1[5] = {};
    std::int32_t lotSize = 0;
    std::int32_t preOpenInterest = 0;
    std::int32_t longOpen = 0;
    std::int32_t longClose = 0;
    std::int32_t shortOpen = 0;
    std::int32_t averagePrice = 0;
    std::int32_t spare2 = 0;
};

// The five-level depth book of futures (80 bytes).
struct DepthBookRecord {
    static constexpr int kSize = 80;
    PricePair bid[5];
    PricePair ask[5];
};

// The foreign-exchange real-time record (56 bytes of int32 fields).
struct ForexRealTimeRecord {
    static constexpr int kSize = 56;
    std::int32_t open = 0;
    std::int32_t high = 0;
    std::int32_t low = 0;
    std::int32_t last = 0;
    std::int32_t buy = 0;
    std::int32_t sell = 0;
    std::int32_t spare[8] = {};
};

// The Hong Kong static answer 0x0609 (80 bytes): after the 16-byte head, prices in price units
// against the reference price.
struct HKStaticDataAnswer {
    static constexpr int kSize = 80;
    std::uint8_t head[16] = {};
    std::int32_t minutes = 0;
    std::uint32_t volume = 0;
    float turnover = 0.0f;
    std::int32_t reference = 0;
    std::int32_t trades = 0;
    std::int32_t ratios[3] = {};    // x 1000: expected P/E, yield and split (warrants: holding ratios)
    std::int32_t averages[3] = {};  // 10, 20 and 50 days
    std::int32_t monthHigh = 0;
    std::int32_t monthLow = 0;
    std::int32_t yearHigh = 0;      // 52 weeks
    std::int32_t yearLow = 0;
    std::int32_t volatility = 0;    // x 1000
};

static_assert(sizeof(HKStaticDataAnswer) == HKStaticDataAnswer::kSize);
static_assert(sizeof(QuoteOtherData) == QuoteOtherData::kSize);

// Where the right-hand tables find their parts in the quote answers they share: the items of a
// list answer, the record after each item's code, the trend and tick answers' heads, and the
// history day answer.
namespace quote_answer {
inline constexpr int kListItemAt = 20;
inline constexpr int kItemOtherAt = 8;
inline constexpr int kItemRecordAt = 8 + QuoteOtherData::kSize;
inline constexpr int kTrendOtherAt = 20;
inline constexpr int kTrendRecordAt = 44;
inline constexpr int kTickOtherAt = 16;
inline constexpr int kTickRecordAt = 40;
inline constexpr int kHistoryDateAt = 16;
inline constexpr int kHistoryPreCloseAt = 20;
inline constexpr int kHistoryRecordAt = 24;
inline constexpr int kHistoryMinuteAt = 136;
// A trend or history answer counts its minutes; the minute a quote stands at is the last of them.
inline std::uint16_t LastCountedMinute(int count) { return std::uint16_t(count > 1 ? count - 1 : 0); }
}  // namespace quote_answer
static_assert(sizeof(StockRealTimeRecord) == StockRealTimeRecord::kSize);
static_assert(sizeof(StockTick) == StockTick::kSize);
static_assert(sizeof(IndexRealTimeRecord) == IndexRealTimeRecord::kSize);
static_assert(sizeof(KtHKStockRealTime) == KtHKStockRealTime::kSize);
static_assert(sizeof(FuturesRealTimeRecord) == FuturesRealTimeRecord::kSize);
static_assert(sizeof(DepthBookRecord) == DepthBookRecord::kSize);
static_assert(sizeof(ForexRealTimeRecord) == ForexRealTimeRecord::kSize);

// Each reads the record at byte `at` of a packet of `length` bytes; false, with out unchanged,
// when the record is not whole inside the packet.
bool ReadQuoteOtherData(const std::uint8_t* packet, int length, int at, QuoteOtherData& out);
// The other block of a trend answer (0x0301, 0x0E06): it begins with the day's date, not with a
// minute, so the minute its quote stands at is the last of the minutes the answer counts.
bool ReadTrendOtherData(const std::uint8_t* packet, int length, QuoteOtherData& out);
bool ReadStockRealTime(const std::uint8_t* packet, int length, int at, StockRealTimeRecord& out);
bool ReadStockTick(const std::uint8_t* packet, int length, int at, StockTick& out);
// The i32 tick count at countAt cut to the whole ticks from itemsAt inside the length; 0 when none.
int WholeTickCount(const std::uint8_t* packet, int length, int countAt, int itemsAt);
bool ReadIndexRealTime(const std::uint8_t* packet, int length, int at, IndexRealTimeRecord& out);
bool ReadHKStockRealTime(const std::uint8_t* packet, int length, int at, KtHKStockRealTime& out);
bool ReadFuturesRealTime(const std::uint8_t* packet, int length, int at, FuturesRealTimeRecord& out);
bool ReadDepthBook(const std::uint8_t* packet, int length, int at, DepthBookRecord& out);
bool ReadForexRealTime(const std::uint8_t* packet, int length, int at, ForexRealTimeRecord& out);
bool ReadHKStaticDataAnswer(const std::uint8_t* packet, int length, HKStaticDataAnswer& out);

// The bytes of an answer event: word 4 is 4 and data present; the length is the smaller of
// the total and the received count. Null otherwise.
struct CommEventRecord;
const std::uint8_t* AnswerPacketOf(const CommEventRecord* event, int* length);

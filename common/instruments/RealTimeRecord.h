// Byte offsets of the real-time quote record fields other layers read.
#pragma once

#include <cstddef>

#include "common/instruments/RealTimeRecordSize.h"

// Hand size (shares per hand), int32, by record kind.
constexpr std::size_t kIndexQuoteHandOffset = 76;
constexpr std::size_t kStockQuoteHandOffset = 104;
constexpr std::size_t kFuturesQuoteHandOffset = 68;

// The head: code, then the common part handed to the row fill as the record header.
constexpr std::size_t kRealTimeHeadSize = kQuoteRecordPrefix;
constexpr std::size_t kRealTimeHeaderAt = 8;
constexpr std::size_t kHeadCurrentVolumeAt = 12;  // i32, from the record's start
constexpr std::size_t kHeadPreCloseAt = 24;       // i32, from the record's start
static_assert(kHeadPreCloseAt + 4 <= kRealTimeHeadSize, "the head holds the previous close");

// Body fields (from the body's start) of every class but forex; the stock record keeps its
// order book elsewhere (below).
constexpr std::size_t kBodyOpen = 0;
constexpr std::size_t kBodyHigh = 4;
constexpr std::size_t kBodyLow = 8;
constexpr std::size_t kBodyLast = 12;
constexpr std::size_t kBodyTotalVolume = 16;
constexpr std::size_t kBodyOpenInterest = 20;
constexpr std::size_t kBodyBidPrice = 24;
constexpr std::size_t kBodyBidVolume = 28;
constexpr std::size_t kBodyAskPrice = 32;
constexpr std::size_t kBodyAskVolume = 36;
constexpr std::size_t kBodyPreSettlement = 40;
constexpr std::size_t kBodyHandUnit = kFuturesQuoteHandOffset;
constexpr std::size_t kBodyPreOpenInterest = 72;
static_assert(kBodyPreOpenInterest + 4 <= 80, "the shortest stock body holds every field the fill reads");

// The stock record (112 bytes; stock category, not an index): five bid levels from 24, then
// five ask levels from 64, each a price and a volume; the lot field (16 bits) at 104.
constexpr std::size_t kStockRecordBytes = 112;
constexpr int kStockLevels = 5;
constexpr std::size_t kStockLevelBytes = 8;
constexpr std::size_t kStockBidsAt = 24;
constexpr std::size_t kStockAsksAt = kStockBidsAt + kStockLevels * kStockLevelBytes;
constexpr std::size_t StockBidPriceAt(int level) { return kStockBidsAt + kStockLevelBytes * std::size_t(level); }
constexpr std::size_t StockBidVolumeAt(int level) { return StockBidPriceAt(level) + 4; }
constexpr std::size_t StockAskPriceAt(int level) { return kStockAsksAt + kStockLevelBytes * std::size_t(level); }
constexpr std::size_t StockAskVolumeAt(int level) { return StockAskPriceAt(level) + 4; }
constexpr std::size_t kStockLotAt = kStockQuoteHandOffset;
constexpr std::size_t kStockValueAt = 108;  // fund net value or bond interest
static_assert(kStockAsksAt == 64 && StockAskVolumeAt(kStockLevels - 1) + 4 == kStockLotAt,
              "the ask levels end where the lot field begins");
static_assert(kStockValueAt + 4 == kStockRecordBytes, "the value field ends the stock record");

// The forex body (56 bytes).
constexpr std::size_t kForexBid = 16;
constexpr std::size_t kForexAsk = 20;
constexpr std::size_t kForexFigures = 24;  // four f64
constexpr std::size_t kForexBodySize = 56;
static_assert(kForexFigures + 4 * 8 == kForexBodySize, "four figures end the forex body");

// Whether a market's real-time records are stock records.
bool HasStockRecord(int market);

// Where a body other than forex keeps its best bid and ask: the stock record's first levels,
// else the common places.
struct BestQuoteFields {
    std::size_t bidPrice, bidVolume, askPrice, askVolume;
};
BestQuoteFields BestQuoteFieldsOf(int market);

// The server feature bit by which a record head corrects the stored previous close.
constexpr unsigned kServerHeadPreClose = 0x4000;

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

// Body fields (from the body's start) of every class but forex.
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

// The forex body (56 bytes).
constexpr std::size_t kForexBid = 16;
constexpr std::size_t kForexAsk = 20;
constexpr std::size_t kForexFigures = 24;  // four f64
constexpr std::size_t kForexBodySize = 56;
static_assert(kForexFigures + 4 * 8 == kForexBodySize, "four figures end the forex body");

// The server feature bit by which a record head corrects the stored previous close.
constexpr unsigned kServerHeadPreClose = 0x4000;

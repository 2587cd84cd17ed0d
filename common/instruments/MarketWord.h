// Bit fields of the market word, hand sizes and the ids of the main index pages.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "common/instruments/SubMarket.h"
#include "common/instruments/CodeInfo.h"
#include "common/instruments/MarketCode.h"
#include "common/instruments/MarketClass.h"

class CKtBourseInfo;

// Categories (market AND 0xF000).
constexpr uint16_t kCategoryStock = 0x1000;
constexpr uint16_t kCategoryHongKong = 0x2000;
constexpr uint16_t kCategoryFutures = 0x4000;
constexpr uint16_t kCategoryForeign = 0x5000;
constexpr uint16_t kCategoryForex = 0x8000;
constexpr uint16_t kCategoryReserved = 0xF000;

// Known classes and words.
constexpr uint16_t kClassShanghai = 0x1100;
constexpr uint16_t kClassShenzhen = 0x1200;
constexpr uint16_t kClassSectorIndex = 0x1400;
constexpr uint16_t kClassReserved = 0xF000;
constexpr uint16_t kMarketDefaultRecord = 0x1101;

// Index page ids with a fixed meaning.
constexpr int kIndexIdNotIndex = 96;
constexpr int kIndexIdOtherIndex = 40;

// The type field (market AND 0xF) and the category (market AND 0xF000).
inline int GetMarketType(int market) { return market & 0xF; }
inline int16_t GetMarketCategory(int market) { return int16_t(market & 0xF000); }
// An index of the mainland exchanges (category 0x1000, an exchange, type 0 or 14).
inline bool IsIndexMarket(int market) { return IsStockMarketCode(market); }
// The category as a signed 16-bit value (0x8000 comes back as -32768).
int16_t GetMarketKind(int market);
int GetMarketExchange(int market);
// The type index of a market word in its table: the type field (the table is not consulted).
int GetMarketTypeIndex(const CKtBourseInfo* table, int market);
bool IsMarketCategory(int a, int b);
// The word's category is one of the five the client keeps tables of (stocks, Hong Kong, futures,
// foreign markets, forex); the reserved category and unused ones are not.
bool IsKnownMarketCategory(int market);

int GetDefaultHandUnit(int market, int hand);
int GetHandUnitOfCode(const CodeInfo* code, int hand);
// The quote record is a real-time record of quoteSize bytes; a field beyond it counts as 0.
int GetHandUnitOfQuote(const CodeInfo* code, const void* quote, std::size_t quoteSize);

int GetIndexId(const CodeInfo* code);
struct IndexPageCode {
    int marketClass = -1;
    std::string code;
};
// Ids outside 16-34 give class -1 and an empty code.
IndexPageCode IndexIdToCode(int id);

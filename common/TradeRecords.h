// The trade records of program trading that the trading link keeps per instrument, period, kind
// and side, as the K-line page attaches them to its bars.
#pragma once

#include <cstdint>
#include <vector>

#include "common/instruments/CodeInfo.h"

// Kinds and sides of the record lists.
inline constexpr int kTradeKindSignal = 0x10000;
inline constexpr int kTradeKindOrder = 0x20000;
inline constexpr int kTradeSideLong = 32;
inline constexpr int kTradeSideShort = 64;

struct TradeRecord {
    std::int32_t date = 0;  // packed like the bars
    float kind = 0.0f;      // the result line is drawn only for 1.0
    float profit = 0.0f;
    float fees = 0.0f;
    float funds = 0.0f;
    float lots = 0.0f;
};

// The list of the code for the period record's unit and multiple, kind and side; null when the
// trading link holds none.
const std::vector<TradeRecord>* GetTradeRecordList(const CodeInfo& code, std::uint16_t unit, std::uint16_t multiple,
                                                   int kind, int side);
// The trading link's lists: replaces the list of the key (an empty one removes it).
void SetTradeRecordList(const CodeInfo& code, std::uint16_t unit, std::uint16_t multiple, int kind, int side,
                        std::vector<TradeRecord> records);
void ClearTradeRecordLists();

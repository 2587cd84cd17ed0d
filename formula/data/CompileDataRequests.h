// The data requests of the bar data source to the main program ("Compile Data" codes) and the
// records their answers point at.
#pragma once

#include "formula/engine/DoubleValue.h"

#include <cstdint>
#include <string>

namespace formula {

inline constexpr uintptr_t kRequestStockByText = 0x10001; // std::string code text -> StockTableAnswer
inline constexpr uintptr_t kRequestPriceUnit = 0x10002;   // CodeInfo -> int
inline constexpr uintptr_t kRequestDecimals = 0x10003;    // CodeInfo -> 16-bit
inline constexpr uintptr_t kRequestBars = 0x10004;        // CompileBarsRequest -> CompileBarsAnswer
inline constexpr uintptr_t kRequestFinance = 0x10005;     // CodeInfo -> 160 bytes
inline constexpr uintptr_t kRequestExRights = 0x10006;    // CodeInfo -> ExRightsAnswer
inline constexpr uintptr_t kRequestRealTime = 0x10007;    // six code characters -> record
inline constexpr uintptr_t kRequestStockByCode = 0x10008; // CodeInfo -> StockTableAnswer
inline constexpr uintptr_t kRequestExchStock = 0x42;       // TExchStockRequest, a test's instrument

// A bar as the data source reads it: eight 32-bit words from the start of each record (date,
// open, high, low, close, amount, volume, net value), records recordSize bytes apart.
inline constexpr int kBarRecordSize = 40;
inline constexpr int kBarFieldWords = 8;
inline constexpr int kFinanceRecordSize = 160;
inline constexpr int kCodeInfoSize = 8;
inline constexpr int kPeriodRequestSize = 20;

// Argument of kRequestBars: the period request (multiple as 16-bit at 0, unit as 16-bit at 10,
// the CodeInfo at 12) and the 28-byte request block.
struct CompileBarsRequest {
    const uint8_t* periodRequest = nullptr;
    const uint8_t* block = nullptr;
};

// Answer of kRequestBars: the instrument's bars in ascending date order.
struct CompileBarsAnswer {
    const void* records = nullptr;
    int32_t count = 0;
    int32_t recordSize = kBarRecordSize;
};

// The per-instrument request of a trading-system test ("Compile Data" 0x42): the library makes
// it, the main program reads it and fills the bars pointer while the library waits.
struct TExchLineBuffers;
class CExpression;
struct TExchStockRequest {
    const uint8_t* code = nullptr;            // the CodeInfo image, kCodeInfoSize bytes
    const CExpression* formula = nullptr;     // the test's formula: its name and kind byte
    const std::string* lineName = nullptr;    // the tested line; empty: the formula's last variable
    const std::string* value1Text = nullptr;  // the condition's value texts: numbers or line names
    const std::string* value2Text = nullptr;
    uint32_t endDate = 0;                     // YYYYMMDD
    uint32_t startDate = 0;
    int32_t lineCapacity = 0;                 // values per result buffer
    int32_t barCapacity = 0;                  // bars the record owns: 0 in a request
    int32_t reserved = 1;                     // the bar-field selector of the data source's load
    int32_t periodCode = 1;
    const void* bars = nullptr;               // written: the first tested bar (kBarRecordSize apart)
    TExchLineBuffers* lines = nullptr;
    int32_t exRights = 0;                     // 0 none, 1 or 0x20000 forward, 0x40000 backward
};
// The trading-system test's name for the same record.
using TCaclTemp = TExchStockRequest;

// The three result lines of a 0x42 request; the library owns the buffers.
struct TExchLineBuffers {
    int32_t reserved = 0;
    int32_t capacity = 0;  // 0 when the library could not allocate all three
    int32_t count1 = 0;
    DoubleValue* line1 = nullptr;
    int32_t count2 = 0;
    DoubleValue* line2 = nullptr;
    int32_t count3 = 0;
    DoubleValue* line3 = nullptr;

    // Copies count values (numbers only, no host data) into the buffer of the line (1 the
    // second, 2 the third, any other the first); 0 without source or buffer, or when they
    // would not fit.
    int SetLine(const DoubleValue* source, int count, int line)
    {
        DoubleValue* target = line == 1 ? line2 : line == 2 ? line3 : line1;
        int32_t& n = line == 1 ? count2 : line == 2 ? count3 : count1;
        if (!source || !target || count < 0 || count > capacity)
            return 0;
        for (int i = 0; i < count; ++i) {
            target[i].value = source[i].value;
            target[i].handle = 0;
        }
        n = count;
        return 1;
    }
};

// Answer of kRequestExRights: the host's ex-rights records, which stay the host's.
struct ExRightsAnswer {
    const void* const* items = nullptr;
    int32_t count = 0;
};

// Answer of kRequestStockByText and kRequestStockByCode: what the engine reads of the
// instrument's table entry, filled by the host (it starts with the CodeInfo image).
struct StockTableAnswer {
    uint8_t code[kCodeInfoSize] = {};
    int32_t previousClose = 0; // price units
};

// The capital record a real-time record points at: circulating capital and earnings per share.
struct CapitalRecord {
    int32_t head = 0;
    double circulating = 0.0;
    double earningsPerShare = 0.0;
};

// Answer of kRequestRealTime: the instrument's current quote. Prices are in price units,
// volumes in shares; both programs share the process, so this is a plain record.
struct RealTimeQuote {
    static constexpr int kLevels = 5;
    int32_t head = 0;
    uint8_t code[kCodeInfoSize] = {}; // CodeInfo: market word, six code characters
    int32_t previousClose = 0;
    int32_t open = 0;
    int32_t high = 0;
    int32_t low = 0;
    int32_t latest = 0;
    uint32_t totalVolume = 0;
    uint32_t currentVolume = 0;
    float amount = 0.0f;
    int32_t bidPrice[kLevels] = {};
    uint32_t bidVolume[kLevels] = {};
    int32_t askPrice[kLevels] = {};
    uint32_t askVolume[kLevels] = {};
    uint32_t innerVolume = 0; // sell side
    uint32_t outerVolume = 0; // buy side
    uint32_t averageVolume5 = 0;
    int32_t elapsedMinutes = 0;
    int32_t handSize = 0; // shares per hand
    const CapitalRecord* capital = nullptr;
    int32_t dayMinutes = 0; // trading minutes per day
};

// A block member's quote record, as the block analysis hands it over: the fields it reads.
inline constexpr int kMemberPreviousCloseAt = 32; // int32, price units
inline constexpr int kMemberLatestAt = 44;        // int32, price units
inline constexpr int kMemberVolumeAt = 48;        // u32
inline constexpr int kMemberAmountAt = 52;        // float
inline constexpr int kMemberHandWordAt = 136;     // int16: above 0, the volume is in hands already
inline constexpr int kMemberRecordMinSize = 138;

// The member list the block analysis puts into the first argument node of a block function:
// borrowed from the caller, never freed with the tree.
struct BlockMemberList {
    const uint8_t* const* members = nullptr;
    int32_t count = 0;
};

} // namespace formula

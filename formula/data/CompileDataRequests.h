// The data requests of the bar data source to the main program ("Compile Data" codes) and the
// records their answers point at.
#pragma once

#include <cstdint>

namespace formula {

inline constexpr uintptr_t kRequestStockByText = 0x10001; // code text -> CodeInfo image
inline constexpr uintptr_t kRequestPriceUnit = 0x10002;   // CodeInfo -> int
inline constexpr uintptr_t kRequestDecimals = 0x10003;    // CodeInfo -> 16-bit
inline constexpr uintptr_t kRequestBars = 0x10004;        // CompileBarsRequest -> CompileBarsAnswer
inline constexpr uintptr_t kRequestFinance = 0x10005;     // CodeInfo -> 160 bytes
inline constexpr uintptr_t kRequestExRights = 0x10006;    // CodeInfo -> ExRightsAnswer
inline constexpr uintptr_t kRequestRealTime = 0x10007;    // six code characters -> record
inline constexpr uintptr_t kRequestStockByCode = 0x10008; // CodeInfo -> CodeInfo image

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

// Answer of kRequestExRights: the host's ex-rights records, which stay the host's.
struct ExRightsAnswer {
    const void* const* items = nullptr;
    int32_t count = 0;
};

} // namespace formula

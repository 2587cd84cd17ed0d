// The quote record of one instrument item of the tree quote page: the instrument's table entry,
// the quote area the answers fill, its price format, flash timer and flash state.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "common/instruments/StockUserInfo.h"

// Flash timer ids the page gives its records start here; a lower id marks a record not filled.
inline constexpr int32_t kTreeRowIdFirst = 10000;

// Flash states of a price change, cleared again by the record's timer.
inline constexpr int32_t kTreeFlashNone = 0;
inline constexpr int32_t kTreeFlashFall = 1;
inline constexpr int32_t kTreeFlashRise = 2;

struct StuTreeQuotedata {
    static constexpr std::size_t kQuoteAreaSize = 124;
    // The quote bytes start after the area's first 8; the record body of a push (record offset
    // 32 on) and the quote bytes of a 0x0E06 answer (offset 44 on) both go there.
    static constexpr std::size_t kQuoteAt = 8;
    static constexpr std::size_t kQuoteBytes = kQuoteAreaSize - kQuoteAt;
    static constexpr std::size_t kFirstFieldAt = 0;
    static constexpr std::size_t kRefPrice2At = 4;
    static constexpr std::size_t kLastPriceAt = kQuoteAt + 12;
    static constexpr std::size_t kPreSettlementAt = kQuoteAt + 40;

    StockUserInfo m_StockInfo;                   // a copy of the table entry
    std::uint8_t m_QuoteArea[kQuoteAreaSize] = {};
    int16_t m_nDecimals = 0;                      // price decimals of the code
    int32_t m_nUnit = 0;                          // price divisor of the code
    int32_t m_nTimerId = 0;                       // from kTreeRowIdFirst up
    int32_t m_nFlash = kTreeFlashNone;

    int32_t AreaInt(std::size_t at) const
    {
        int32_t v = 0;
        std::memcpy(&v, m_QuoteArea + at, sizeof v);
        return v;
    }
    void SetAreaInt(std::size_t at, int32_t v) { std::memcpy(m_QuoteArea + at, &v, sizeof v); }
    // The fields the tree draws.
    int32_t FirstField() const { return AreaInt(kFirstFieldAt); }
    int32_t NewPrice() const { return AreaInt(kLastPriceAt); }
    void SetNewPrice(int32_t price) { SetAreaInt(kLastPriceAt, price); }
    int32_t RefPrice1() const { return AreaInt(kPreSettlementAt); }
    int32_t RefPrice2() const { return AreaInt(kRefPrice2At); }
    // Clears the quote bytes and copies up to kQuoteBytes of them in; the number copied.
    std::size_t SetQuoteBytes(const std::uint8_t* bytes, std::size_t size)
    {
        std::memset(m_QuoteArea + kQuoteAt, 0, kQuoteBytes);
        const std::size_t n = size < kQuoteBytes ? size : kQuoteBytes;
        if (bytes && n) std::memcpy(m_QuoteArea + kQuoteAt, bytes, n);
        return bytes ? n : 0;
    }
};

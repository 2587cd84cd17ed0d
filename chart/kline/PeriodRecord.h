// The 20-byte period record of a K-line request: the body of request 0x0E07 and the key under
// which a page's bars are kept in the local store.
#pragma once

#include <cstdint>

#include "common/instruments/CodeInfo.h"

struct PeriodRecord {
    static constexpr int kSize = 20;

    std::uint16_t multiplier = 0;    // base bars per displayed bar
    std::uint16_t barsReceived = 0;  // bars received from the local store
    std::int32_t startOffset = 0;    // server offset of the next history request
    std::uint16_t barsWanted = 0;
    std::uint16_t unitCode = 0;      // 0x10 day, 0x30 five minutes, 0xC0 minute, 0xE0 seconds
    CodeInfo code;

    void ToBytes(std::uint8_t* out) const
    {
        Put16(out, 0, multiplier);
        Put16(out, 2, barsReceived);
        Put16(out, 4, std::uint16_t(std::uint32_t(startOffset)));
        Put16(out, 6, std::uint16_t(std::uint32_t(startOffset) >> 16));
        Put16(out, 8, barsWanted);
        Put16(out, 10, unitCode);
        code.toBytes(out + 12);
    }

private:
    static void Put16(std::uint8_t* p, int at, std::uint16_t v)
    {
        p[at] = std::uint8_t(v);
        p[at + 1] = std::uint8_t(v >> 8);
    }
};

// The 20-byte body of the bar history request (0x0402): period, counts and the code record.
#pragma once

#include <cstdint>
#include <cstring>

#pragma pack(push, 1)
struct DayRequestBody {
    std::int16_t periodNumber = 0;   // base-period bars per display bar
    std::uint16_t localCount = 0;    // bars already read from the local store
    std::int32_t beginPosition = 0;  // bars already received from the server
    std::uint16_t barCount = 0;      // bars asked for
    std::int16_t periodCode = 0;     // 0x10 daily, 0x30 five-minute, 0xC0 one-minute base
    std::uint8_t code[8];            // the instrument's code record

    DayRequestBody() { std::memset(code, 0, sizeof code); }
};
#pragma pack(pop)
static_assert(sizeof(DayRequestBody) == 20);

// Short-term radar events (the server's list of sudden moves), the plug-in file header and the
// text of a packed month-day-hour-minute value.
#pragma once

#include "common/instruments/CodeInfo.h"
#include "common/instruments/StockUserInfo.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

// One 24-byte entry of a 0x0A0C answer.
struct RadarEventEntry {
    static constexpr std::size_t kSize = 24;
    CodeInfo code;
    std::uint32_t flags = 0;
    std::int32_t time = 0;   // seconds since 1970
    std::int32_t price = 0;  // x 1000
    float value = 0;
    // Reads the entry from its bytes (kSize of them).
    static RadarEventEntry FromBytes(const std::uint8_t* bytes);
};

// The item the frame builds for every known instrument of an event answer.
struct RadarEventItem {
    RadarEventItem() = default;
    StockUserInfo stock;
    std::string strEvent;
    std::string strTime;
    std::string strPrice;
    std::int32_t nUp = 0;  // 1 when the previous close is below the event price
    std::int16_t nFirst = -1;
    std::int16_t nSecond = -1;
};

// The event's name and value; empty when no known flag is set.
std::string GetRadarEventText(const RadarEventEntry& entry);
// The name of the event type of one flag bit; empty for a bit without a name.
std::string GetRadarEventTypeName(int bit);

// The plug-in file header: "DllFile" in a 10-byte field, then the 285 answer bytes.
inline constexpr std::size_t kPluginMarkerSize = 10;
inline constexpr std::size_t kPluginRecordSize = 285;
inline constexpr std::size_t kPluginHeaderSize = kPluginMarkerSize + kPluginRecordSize;
static_assert(kPluginHeaderSize == 295);
using PluginFileHeader = std::array<std::uint8_t, kPluginHeaderSize>;
void InitPluginFileHeader(PluginFileHeader& header);

// v = month x 1000000 + day x 10000 + hour x 100 + minute.
void SplitPackedTime(std::int32_t v, int* first, int* second, int* third, int* fourth);
// "MM-DD hh:mm", each part two digits or more.
void FormatPackedTime(std::int32_t v, std::string& out);

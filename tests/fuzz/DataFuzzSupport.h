// Helpers of the fuzz targets on the instrument data: a key taken from the input's bytes.
#pragma once

#include "common/instruments/CodeInfo.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace fuzz {

// The 8-byte key (market word, 6 code bytes) at `at` in the bytes, or a fixed one past the end.
inline CodeInfo keyAt(std::string_view bytes, std::size_t at)
{
    CodeInfo key(0x1101, "600000");
    if (at <= bytes.size() && bytes.size() - at >= CodeInfo::kImageSize) {
        key.market = static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes[at]) |
                                                static_cast<std::uint8_t>(bytes[at + 1]) << 8);
        std::memcpy(key.code, bytes.data() + at + 2, CodeInfo::kCodeLength);
    }
    return key;
}

} // namespace fuzz

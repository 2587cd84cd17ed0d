// One record of a per-instrument memo index file Memo/<code>/<code>.idx.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/base/Text.h"

// The notes feature owns the layout; here it is carried whole. The charts read its text (GBK
// from byte 5 up to its terminator) and its date (YYYYMMDD at byte 195).
struct MemoIndexRecord {
    static constexpr int kImageSize = 335;
    static constexpr int kTextAt = 5;
    static constexpr int kDateAt = 195;
    std::array<uint8_t, kImageSize> bytes{};

    std::int32_t date() const
    {
        std::int32_t value = 0;
        std::memcpy(&value, bytes.data() + kDateAt, 4);
        return value;
    }
    // Never past the record: a text without its terminator ends with the record.
    std::string text() const
    {
        const char* first = reinterpret_cast<const char*>(bytes.data() + kTextAt);
        const std::size_t room = kImageSize - kTextAt;
        return plat::fromGbk(std::string_view(first, strnlen(first, room)));
    }
};

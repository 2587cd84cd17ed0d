// The 40-byte bar record of the server bar correction, and who sends it to the quote server.
#pragma once

#include "common/instruments/CodeInfo.h"

#include <array>
#include <cstdint>

struct PanHouBar {
    static constexpr std::size_t kImageSize = 40;

    std::int32_t date = 0;  // yyyymmdd
    std::int32_t open = 0;  // prices times the price unit
    std::int32_t high = 0;
    std::int32_t low = 0;
    std::int32_t close = 0;
    std::int32_t amount = 0;  // thousands
    std::int32_t volume = 0;

    // Little-endian, field by field; bytes 28-39 zero.
    std::array<std::uint8_t, kImageSize> ToBytes() const;
    bool operator==(const PanHouBar&) const = default;
};

// The parent of the correction dialog: asks the operator, builds the server packet and reports
// errors. periodKind is 121-129; the dialog doesn't wait for an answer.
class PanHouBarSender {
public:
    virtual ~PanHouBarSender() = default;
    virtual int SendPanHouBars(int periodKind, const CodeInfo& code, const PanHouBar* bars, int count) = 0;
};

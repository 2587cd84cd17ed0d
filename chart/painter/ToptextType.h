// A coloured title item: a label and an optional value with an up or down arrow.
#pragma once

#include <cstdint>
#include <string>

#include "platform/paint/Color.h"

// Bits of CToptextType::bFlags; the value 3 asks for the blue background instead.
inline constexpr std::uint8_t kToptextArrow = 0x1;
inline constexpr std::uint8_t kToptextHighlight = 0x2;
inline constexpr std::uint8_t kToptextBlueBack = 0x3;

struct CToptextType {
    std::string strText;
    double dValue = 0.0;  // 0.0: the item has no value
    plat::Color clrText = 0;
    std::int16_t nDecimals = 0;
    std::uint8_t bFlags = 0;
};

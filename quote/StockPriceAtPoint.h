// The instrument and price under a point of a quote grid, as the grid fills it for its caller.
#pragma once

#include <cstdint>

#include "common/instruments/CodeInfo.h"

struct StockPriceAtPoint {
    std::uint32_t header = 0;  // always 0 (where the instrument record's own header stood)
    CodeInfo code;
    char name[16] = {};        // GBK, as the instrument record's field
    char pinyin[16] = {};
    std::int32_t preClose = 0;
    std::uint32_t volumeBase = 0;
    float price = 0.0f;        // read from the cell, without its marker
};

// One bar of day, minute or second data as the K-line chart and the data store hold it.
#pragma once

#include <cstdint>

struct DataListNode;

// Bar flags.
constexpr int32_t kBarExRightsMark = 0x80;
constexpr int32_t kBarExRightsMarkSet = 0x2000;

// In memory; the 40-byte file and wire image is read and written field by field by its users.
struct StockDay {
    static constexpr int kImageSize = 40;

    uint32_t date = 0;     // YYYYMMDD; minute bars (year - 1990) * 100000000 + MMDDhhmm
    int32_t open = 0;
    int32_t high = 0;
    int32_t low = 0;
    int32_t close = 0;
    int32_t amount = 0;
    uint32_t volume = 0;
    int32_t further = 0;   // a further price, adjusted like the four prices
    int32_t flags = 0;
    DataListNode* marks = nullptr;  // mark list: slot 1 holds the ex-rights event
};

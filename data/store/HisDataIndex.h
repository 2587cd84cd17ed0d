// One index entry of an indexed history block file: key, block offset, count and capacity.
#pragma once

#include <cstdint>

struct CHisDataIndex {
    static constexpr int kImageSize = 16;

    uint32_t first = 0;     // not interpreted
    int32_t key = 0;        // the date of the block
    int32_t offset = 0;     // file offset of the record block
    uint16_t count = 0;     // records in the block
    uint16_t capacity = 0;  // records the block has room for

    // A block that exists and holds no more records than it has room for.
    bool IsValid() const { return offset > 0 && count != 0 && capacity >= count; }

    void read(const uint8_t* image);
    void write(uint8_t* image) const;
};

static_assert(CHisDataIndex::kImageSize == 4 + 4 + 4 + 2 + 2);

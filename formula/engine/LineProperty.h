// One output line of a calculation, which the host reads: its series and drawing properties.
#pragma once

#include "formula/engine/DoubleValue.h"

#include <cstdint>
#include <string>

namespace formula {

class CKtDataSource;

struct CLineProperty {
    uint32_t owner = 0; // copied into evaluation frames
    std::string name;
    DoubleValue* series = nullptr; // host-allocated
    int32_t count = 0;
    int32_t allocated = 0;
    int16_t outputKind = 0; // what the line outputs: 1 drawn by its figure, 8 and 16 notices
    int32_t word22 = 0;
    uint32_t lineFlags = 0; // the frame's 0x100 is ORed in
    // Drawing properties, filled by the drawing keywords and functions.
    int16_t style = -1;
    uint32_t colour = 0x00FFFFFF;
    int32_t drawWord1 = 0;
    int32_t drawWord2 = 0;
    std::string drawText;
    uint8_t drawByte = 0;
    int16_t drawShort = 0;
    DoubleValue value1;
    DoubleValue value2;
    int32_t word75 = 0;
    CKtDataSource* dataSource = nullptr;
    int32_t word83 = -1;
    int32_t word87 = 0;

    CLineProperty() = default;
    CLineProperty(const CLineProperty&) = delete;
    CLineProperty& operator=(const CLineProperty&) = delete;
    ~CLineProperty() { AllocSeries(0); }

    // A series of n elements, all no value; a series of another size is freed first, and n of 0
    // or less leaves none. False when it could not be made.
    bool AllocSeries(int32_t n);
};

} // namespace formula

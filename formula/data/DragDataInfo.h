// The 436-byte record sent with "Compile Drag Data": a request code, a text, an instrument and
// a formula's parameters.
#pragma once

#include "formula/data/FormulaParamInfo.h"

#include <cstdint>
#include <string>

namespace formula {

#pragma pack(push, 1)
struct DragDataInfo {
    static constexpr int kTextSize = 256;
    static constexpr int kTextLimit = 255;

    int32_t request = -1; // none
    char text[kTextSize] = {}; // GBK, NUL-terminated
    uint8_t code[8] = {};      // CodeInfo
    FormulaParamInfo params;

    // Zeroes the text, the code and the parameters; the request code stays (as for the others).
    void Clear();
    // Clears, then keeps at most 255 bytes of the text and a terminating zero.
    void SetText(const std::string& utf8);
    // Clears, then copies the 8-byte code when given.
    void SetCode(const uint8_t* codeInfo);
    // Clears, then copies the parameters when given.
    void SetParams(const FormulaParamInfo* info);
    std::string GetText() const;
};
#pragma pack(pop)
static_assert(sizeof(DragDataInfo) == 436, "DragDataInfo is a 436-byte image");

} // namespace formula

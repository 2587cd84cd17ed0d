// What the screens draw an output line with: its name and the values of its drawing attributes.
#pragma once

#include <cstdint>

namespace formula {

inline constexpr int kDrawParamNameSize = 512;
inline constexpr int kDrawParamNameCopied = 256; // bytes of the name that are copied
inline constexpr uint32_t kDrawParamLineFlag = 0x200000;

struct CFormulaDrawParam {
    char name[kDrawParamNameSize] = {}; // NUL-terminated; empty for an unnamed line
    int32_t flags = 0;                  // 0x200000 with the first attribute's bits
    int32_t attribute2 = 0;
    int32_t attribute3 = 0;
    int32_t attribute4 = 0;
};
static_assert(sizeof(CFormulaDrawParam) == 528, "CFormulaDrawParam is a 528-byte record");

} // namespace formula

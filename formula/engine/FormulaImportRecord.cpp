#include "formula/engine/FormulaImportRecord.h"

#include <bit>
#include <cmath>

namespace formula {

namespace {

uint32_t ForeignU32At(std::span<const uint8_t> bytes, size_t at)
{
    return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
           uint32_t(bytes[at + 3]) << 24;
}

} // namespace

bool CheckForeignValueBlock(std::span<const uint8_t> block)
{
    if (block.size() < kForeignValueBlockBytes)
        return false;
    const auto count = static_cast<int32_t>(ForeignU32At(block, 0));
    int nonZero = 0;
    for (int i = 0; i < kForeignValueBlockFloats; ++i) {
        const float v = std::bit_cast<float>(ForeignU32At(block, 4 + 4 * static_cast<size_t>(i)));
        if (v == 0.0f)
            continue;
        if (!std::isfinite(v) || std::fabs(v) < 1e-7f)
            return false;
        ++nonZero;
    }
    return nonZero == count;
}

} // namespace formula

#include "common/instruments/ForeignFutures.h"

#include "common/instruments/CodeInfo.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace {

constexpr std::uint16_t kForeignFuturesKeys[] = {0x5300, 0x5400, 0x5500, 0x5700, 0x5810, 0x5820, 0x5830, 0x5840,
                                                 0x5850, 0x5210, 0x5350, 0x5360, 0x5D80, 0x5D90, 0x5DA0, 0x5DB0,
                                                 0x5DC0, 0x5DD0, 0x5DE0, 0x5E10, 0x5E20, 0x5900};
static_assert(std::size(kForeignFuturesKeys) == 22);

} // namespace

bool IsForeignFuturesMarket(const CodeInfo* code)
{
    if (!code) return false;
    const std::uint16_t key = code->market & 0xFFF0;
    return std::find(std::begin(kForeignFuturesKeys), std::end(kForeignFuturesKeys), key) !=
           std::end(kForeignFuturesKeys);
}

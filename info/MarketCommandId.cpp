#include "info/MarketCommandId.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::array<std::uint32_t, 11> kMarketMenuIds = {24100, 24200, 24300, 24310, 24400,
                                                          24410, 24500, 24600, 24610, 26030, 31906};
constexpr std::uint32_t kMarketMenuShift = 5;

} // namespace

std::uint32_t ShiftMarketCommandId(std::uint32_t id, int direction)
{
    if (std::find(kMarketMenuIds.begin(), kMarketMenuIds.end(), id) == kMarketMenuIds.end())
        return id;
    return id + kMarketMenuShift;
}

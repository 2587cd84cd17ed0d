// The lot of a market's shares, which the stand-ins' seeded trades and company floats follow.
#pragma once

#include <cstdint>

namespace standin {

// The shares of a market word's lot: a mainland share's 100, a Hong Kong share's 1,000, one
// elsewhere. A bond (type 3 of a stock exchange) counts its lots themselves, as the terminal's
// tick list and form do without a lot in the record.
constexpr std::uint32_t SharesPerLot(std::uint16_t market)
{
    const std::uint16_t category = market & 0xF000;
    if (category == 0x1000 && (market & 0x000F) == 3)
        return 1;
    return category == 0x1000 ? 100 : category == 0x2000 ? 1000 : 1;
}

}  // namespace standin

#include "dialogs/tools/PanHouBar.h"

std::array<std::uint8_t, PanHouBar::kImageSize> PanHouBar::ToBytes() const
{
    std::array<std::uint8_t, kImageSize> out{};
    std::size_t at = 0;
    for (std::int32_t v : {date, open, high, low, close, amount, volume}) {
        const auto u = std::uint32_t(v);
        for (int b = 0; b < 4; ++b) out[at++] = std::uint8_t(u >> (8 * b));
    }
    return out;
}

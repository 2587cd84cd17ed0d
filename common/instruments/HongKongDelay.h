// The delay of the Hong Kong quotes the login answer gives, in minutes (0: real time). The
// session sets it; the pages that mark delayed quotes read it.
#pragma once

#include <cstdint>

int GetHongKongQuoteDelay();
void SetHongKongQuoteDelay(int minutes);
// A market word of the Hong Kong category (0x2000) while its quotes come delayed: pushes of its
// codes carry old trades.
bool IsDelayedHongKongMarket(std::uint16_t market);

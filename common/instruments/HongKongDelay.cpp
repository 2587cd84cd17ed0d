#include "common/instruments/HongKongDelay.h"

#include <atomic>

namespace {
// The login worker's answer may set it off the UI thread.
std::atomic<int> g_hongKongDelay{0};
}  // namespace

int GetHongKongQuoteDelay() { return g_hongKongDelay.load(); }
void SetHongKongQuoteDelay(int minutes) { g_hongKongDelay = minutes; }

bool IsDelayedHongKongMarket(std::uint16_t market) { return (market & 0xF000) == 0x2000 && GetHongKongQuoteDelay() != 0; }

#include "view/MarketTabAction.h"

namespace {
MarketTabActionHandler& MarketTabActionSlot()
{
    static MarketTabActionHandler handler;
    return handler;
}
} // namespace

void SetMarketTabActionHandler(MarketTabActionHandler handler)
{
    MarketTabActionSlot() = std::move(handler);
}

int RunMarketTabAction(plat::Window* window, int x, int y, int id, int reserved, std::uint32_t flags,
                       const std::string& text)
{
    return MarketTabActionSlot() ? MarketTabActionSlot()(window, x, y, id, reserved, flags, text) : 0;
}

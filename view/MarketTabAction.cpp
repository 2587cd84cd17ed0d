#include "view/MarketTabAction.h"

#include "common/instruments/BourseRegistry.h"
#include "host/CommandIds.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Window.h"
#include "view/MarketMenu.h"

#include <vector>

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
    if (MarketTabActionSlot()) return MarketTabActionSlot()(window, x, y, id, reserved, flags, text);
    return OnMarketItem(window, x, y, id, flags, text, nullptr);
}

namespace {

constexpr std::uint32_t kShanghaiShenzhenState = 0x100000;

// Every market word of the class's exchange tables (type words of the class).
std::vector<int> MarketsOfClass(int category)
{
    std::vector<int> markets;
    for (const CKtBourseInfo* table : AllBourses())
        if ((table->classWord() & 0xF000) == category) markets.push_back(table->classWord());
    return markets;
}

} // namespace

int OnMarketItem(plat::Window* frame, int x, int y, int id, std::uint32_t state, const std::string& text,
                 std::uintptr_t* data)
{
    switch (id) {
    case 0x8000:
        if (data) *data = *data ? 0 : 1;
        if (frame) frame->send(plat::WM_COMMAND, kCmdInfoTreeBar, 0);
        return 1;
    case 0x1: {
        const std::vector<int> second = (state & kShanghaiShenzhenState) ? std::vector<int>{0x40, 0x1100, 0x1200}
                                                                         : std::vector<int>{};
        ShowMarketMenu(0, x, y, frame, {0x1100, 0x1200, 0x1140}, second.empty() ? nullptr : &second, text);
        return 1;
    }
    case 0x2:
    case 0x4:
    case 0x8:
    case 0x10: {
        const int category = id == 0x2 ? 0x2000 : id == 0x4 ? 0x4000 : id == 0x8 ? 0x5000 : 0x8000;
        const std::vector<int> markets = MarketsOfClass(category);
        if (!markets.empty()) ShowMarketMenu(0, x, y, frame, markets, nullptr, text);
        return 1;
    }
    case 0x20: ShowMarketMenu(0x200, x, y, frame, {}, nullptr, text); return 1;
    case 0x40: return 1;
    case 0x80: BuildRankingMenu(x, y, frame, nullptr); return 1;
    default: return 0;
    }
}

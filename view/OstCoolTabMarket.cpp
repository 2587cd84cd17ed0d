#include "view/OstCoolTab.h"

#include <algorithm>

namespace {

struct CoolTabFixedItem {
    std::uint32_t flag;
    const char* text;
    bool right;
};

// In the order the strip shows them.
constexpr CoolTabFixedItem kCoolTabFixedItems[] = {
    {0x8000, "左", false}, {0x1, "沪深", false}, {0x2, "港股", false}, {0x8, "期货", false},
    {0x10, "外汇", false}, {0x20, "板块", false}, {0x40, "自定", false}, {0x80, "排名", false},
    {0x1000, "^", false}, {0x2000000, "指标", false}, {0x4000000, "模板", false}, {0x4000, "操", true},
    {0x400000, "原", true}, {0x200000, "大", true}, {0x2000, "关", true},
};
constexpr std::uint32_t kCoolTabShStateFlag = 0x100000;

} // namespace

void COstCoolTab::BuildMarketTabs(std::uint32_t flags, const void*)
{
    for (const CoolTabFixedItem& fixed : kCoolTabFixedItems) {
        if (!(flags & fixed.flag)) continue;
        if (HasFixedItem(std::int32_t(fixed.flag))) continue;
        auto item = std::make_unique<OstTCItem>();
        item->id = std::int32_t(fixed.flag);
        item->text = fixed.text;
        if (fixed.flag == 0x1 && (flags & kCoolTabShStateFlag)) item->state = kCoolTabShStateFlag;
        (fixed.right ? m_rightItems : m_fixedItems).push_back(std::move(item));
    }
}

#include "controls/ControlColorRefresh.h"

#include "common/settings/PublicData.h"

#include <atomic>

namespace {

constexpr const char* kCcrListBackground = "列表控件背景";
constexpr plat::Color kCcrListBackgroundDefault = 0xFFFFFF;

std::atomic<plat::Color> g_listBackground{kCcrListBackgroundDefault};

} // namespace

void UpdateControlColors()
{
    CPublicData* pd = GetPublicData();
    const ColorProperty* entry = pd ? pd->FindColorEntry(kCcrListBackground) : nullptr;
    g_listBackground = entry ? entry->crColor : kCcrListBackgroundDefault;
}

plat::Color GetListControlBackground() { return g_listBackground; }

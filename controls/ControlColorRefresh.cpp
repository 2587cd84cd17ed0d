#include "controls/ControlColorRefresh.h"

// The formula library carries its own copy of this file without the program's colour settings:
// its lists keep the default background.
#ifndef ORVEX_COMM_LIBRARY
#include "common/settings/PublicData.h"
#endif

#include <atomic>

namespace {

constexpr const char* kCcrListBackground = "列表控件背景";
constexpr plat::Color kCcrListBackgroundDefault = 0xFFFFFF;

std::atomic<plat::Color> g_listBackground{kCcrListBackgroundDefault};

} // namespace

void UpdateControlColors()
{
#ifndef ORVEX_COMM_LIBRARY
    CPublicData* pd = GetPublicData();
    const ColorProperty* entry = pd ? pd->FindColorEntry(kCcrListBackground) : nullptr;
    g_listBackground = entry ? entry->crColor : kCcrListBackgroundDefault;
#else
    g_listBackground = kCcrListBackgroundDefault;
#endif
}

plat::Color GetListControlBackground() { return g_listBackground; }

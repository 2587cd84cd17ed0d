#include "view/TabManagerGroups.h"

namespace {
TabGroupSwitch& TabGroupSwitchSlot()
{
    static TabGroupSwitch fn;
    return fn;
}
} // namespace

void SetTabGroupSwitch(TabGroupSwitch fn) { TabGroupSwitchSlot() = std::move(fn); }

bool HasTabManagerWindow() { return static_cast<bool>(TabGroupSwitchSlot()); }

int SwitchTabManagerGroup(const std::string& group, int flag)
{
    return TabGroupSwitchSlot() ? TabGroupSwitchSlot()(group, flag) : 0;
}

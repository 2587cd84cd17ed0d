// The right-hand panel 40035: an empty panel (no grid, no context menu).
#pragma once

#include "quote/right/DefRightBase.h"

inline constexpr std::uint32_t kPieChartPanelId = 40035;

class CWndPieChart : public CDefRightBase {
public:
    void DestroyGrid() override {}
    void OnContextMenu(plat::Window* window, plat::Point point) override {}
};

// The menus and strings of the frame's tool commands: the chart-period pop-ups, the special
// formulas of the tool bar, the unit menu of design mode and the link strings.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/controls/MenuTemplate.h"

// Menu resources.
inline constexpr std::uint32_t IDR_SPECIAL_FORMULA_MENU_A = 110;  // 29249: 红绿灯, 红白圈
inline constexpr std::uint32_t IDR_SPECIAL_FORMULA_MENU_B = 111;  // 29250: the channels
inline constexpr std::uint32_t IDR_FRAME_PERIOD_MENU = 26061;     // 28778 "分析周期"
// Strings.
inline constexpr std::uint32_t IDS_HOME_PAGE = 26111;
inline constexpr std::uint32_t IDS_LINK_SECTION = 30549;       // "system"
inline constexpr std::uint32_t IDS_FORMULA_UNDEFINED = 30658;  // "-公式未定义"
inline constexpr std::uint32_t IDS_COMMON_BLOCK_SECTION = 30666;  // "常用板块"

// The chart periods in menu order (29844-29853, 29907-29910).
std::vector<plat::MenuTemplateItem> ChartPeriodMenuItems();
// The unit commands of a split page (the first pop-up of menu 26012).
std::vector<plat::MenuTemplateItem> UnitCommandMenuItems();

// Registers them once (later calls do nothing).
void RegisterFrameCommandResources();

// The menu filter file Setting/FilterMenu.cfg.
#pragma once

#include <string>

std::string GetFilterMenuCfgPath();

// Sections and keys of the file: the main frame's filters and the keyboard lookup's markets.
inline constexpr const char* kFilterMainMenuSection = "主菜单";
inline constexpr const char* kFilterToolBarSection = "工具条";
inline constexpr const char* kFilterMarketSection = "市场菜单";
inline constexpr const char* kFilterTopTabSection = "xkt";
inline constexpr const char* kFilterTopTabKey = "xkt-top";
inline constexpr const char* kFilterHtmlMenuSection = "IE菜单条";
inline constexpr const char* kFilterHtmlMenuKey = "参数";
inline constexpr const char* kFilterHtmlHeightKey = "高度";
inline constexpr int kHtmlMenuBarMode = 5;
inline constexpr int kHtmlMenuBarHeight = 21;
inline constexpr const char* kFilterOptionsSection = "选项";
inline constexpr const char* kFilterPlainBarKey = "菜单条是否嵌入浏览器";

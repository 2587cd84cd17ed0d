// The filters of Setting/FilterMenu.cfg: menu items, tool-bar buttons and market types that one
// installation leaves out.
#pragma once

#include <cstdint>
#include <string>

class CMainFrame;
namespace plat {
class Menu;
}

// Sections and keys of the file that the main frame reads.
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

// 1 when the file exists (the three sections applied), 0 without main frame or file.
int ApplyFilterMenu(CMainFrame* frame);
// The removal of RemoveMenuItemByText on a given menu.
int RemoveMenuItemByTextIn(plat::Menu& menu, const std::string& text, int index);
// Section "工具条": 1, or 0 when the tool bar has no window or the file is missing.
int FilterToolBarButtons(CMainFrame* frame);
// Section "市场菜单": 1, or 0 when the file is missing.
int FilterMarketMenu();
// Takes the entries of the market categories without exchange tables out of the quote menu
// (the second top-level pop-up); the number removed.
int RemoveAbsentMarketMenus(plat::Menu& menu);
// The sub-type nibble of a market word.
inline int GetMarketSubType(std::uint16_t market) { return market & 0xF; }

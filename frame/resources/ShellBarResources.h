// The resources of the left dock bar, the tool strips and the page title bars: their dialog
// templates and the menus the page title bar shows.
#pragma once

#include "chart/resources/FigureMenuIds.h"

#include <cstdint>

// Dialog templates.
inline constexpr std::uint32_t IDD_DETAIL_TITLE = 30844;      // detail-view title
inline constexpr std::uint32_t IDD_REPORT_TITLE = 30846;      // report-analysis title
inline constexpr std::uint32_t IDD_SPLIT_TITLE = 30854;       // split-pane title (child)
inline constexpr std::uint32_t IDD_SPLIT_TITLE_POPUP = 30855; // the same as a pop-up
inline constexpr std::uint32_t IDD_TAI_TOOLBAR = 30874;       // the bitmap tool bar
inline constexpr std::uint32_t IDD_HTML_TOOLBAR = 30926;      // the hypertext menu strip
// Menus of the page title bar.
inline constexpr std::uint32_t IDR_PRICE_RIGHTS_MENU = 24701; // "价格复权"
inline constexpr std::uint32_t IDR_MULTI_DAY_MENU = 24702;    // "多日分时组合"
inline constexpr std::uint32_t IDR_VIEW_MENU = 24703;         // "查看"
inline constexpr std::uint32_t IDR_PANE_MENU = 26012;         // "单元操作菜单"
// Controls of the title templates.
inline constexpr int IDC_TITLE_FRAME = 10206;
inline constexpr int IDC_TITLE_TEXT1 = 10221;
inline constexpr int IDC_TITLE_TEXT2 = 10223;
inline constexpr int IDC_TITLE_TEXT3 = 10225;
inline constexpr int IDC_TITLE_TOOLBAR = 1032;

// Registers them once (later calls do nothing).
void RegisterShellBarResources();

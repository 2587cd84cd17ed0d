// The first-use help overlays: a picture prompt laid over the main window the first time a
// user meets the composite start page, the floating board, the quote table, the intraday or
// the K-line chart; whether each is still due is kept in Setting/UserSeting/Help*.ini.
#pragma once

#include "platform/ui/Messages.h"

#include <string>

inline constexpr const char* kHelpOverlaySection = "智能提醒";
inline constexpr const char* kHelpMultiViewFile = "HelpMultiView.ini";
inline constexpr const char* kHelpFloatViewFile = "HelpFloatView.ini";
inline constexpr const char* kHelpPriceViewFile = "HelpPriceView.ini";
inline constexpr const char* kHelpCutTimeViewFile = "HelpCutTimeView.ini";
inline constexpr const char* kHelpKlineViewFile = "HelpKlineView.ini";
inline constexpr const char* kIntradayChartText = "分时图";
inline constexpr const char* kKLineChartText = "k线图";

// The application's handling of its help-overlay message: w 1 after the login and when a
// further page file opens, w 0 with the chart text when a view switches chart.
void ShowHelpOverlays(plat::WParam w, const std::string& chart);

// The overlays' folder, Setting/UserSeting/ under the program folder.
std::string HelpOverlayFolder();

// The per-process "considered once" flags of the quote-table and K-line overlays.
void ResetHelpOverlayFlagsForTests();

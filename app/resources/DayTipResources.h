// Resources of the tip-of-the-day dialog: its template and the bulb picture.
#pragma once

#include <cstdint>

inline constexpr std::uint32_t IDD_DAY_TIP = 113;
inline constexpr std::uint32_t IDB_DAY_TIP_BULB = 112;
// Controls of the dialog.
inline constexpr int IDC_TIP_TEXT = 1003;
inline constexpr int IDC_TIP_FOOTER = 1264;
inline constexpr int IDC_TIP_MORE = 1266;
inline constexpr int IDC_TIP_HEADER = 1267;
inline constexpr int IDC_TIP_STARTUP = 2001;
inline constexpr int IDC_TIP_NEXT = 2002;
inline constexpr int IDC_TIP_FRAME = 2004;
inline constexpr int IDC_TIP_BULB = 112;

// Registers them once (later calls do nothing).
void RegisterDayTipResources();

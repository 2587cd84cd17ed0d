// The label settings dialogs' templates: the top function buttons (30891) and the bottom
// indicator tabs (30892), with the ids of their controls.
#pragma once

#include <cstdint>

inline constexpr std::uint32_t IDD_LABEL_SETTING = 30891;
inline constexpr std::uint32_t IDD_TECH_LABEL_SETTING = 30892;
inline constexpr int IDC_LABEL_COMBO = 10042;
inline constexpr int IDC_LABEL_LIST = 1459;
inline constexpr int IDC_LABEL_UP = 10070;
inline constexpr int IDC_LABEL_DOWN = 10064;
inline constexpr int IDC_LABEL_ADD = 5;
inline constexpr int IDC_LABEL_MODIFY = 6;
inline constexpr int IDC_LABEL_DELETE = 3;
inline constexpr int IDC_LABEL_DELETE_ALL = 4;
inline constexpr int IDC_LABEL_CLOSE = 2;

// Registers them once; later calls change nothing.
void RegisterLabelSettingResources();

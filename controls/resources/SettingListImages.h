// The check-box pictures of the settings list (bitmap 311), drawn in code.
#pragma once

#include <cstdint>

inline constexpr std::uint32_t kIdbSettingCheckBoxes = 311;
inline constexpr int kSettingCheckBoxSize = 16;
inline constexpr int kSettingCheckBoxEmpty = 0;
inline constexpr int kSettingCheckBoxTicked = 1;

// Registers the bitmap once; later calls do nothing.
void RegisterSettingListImages();

// The dialog bars' resources: the main tool bar's image strip and its buttons' prompts.
#pragma once

#include <cstdint>
#include <vector>

inline constexpr std::uint32_t kMainToolBarBitmap = 28598;
inline constexpr int kMainToolBarImage = 24;

// The main tool bar's commands, in button order.
const std::vector<std::uint32_t>& MainToolBarCommands();
// Registers the strip and the prompt strings once.
void RegisterBarResources();

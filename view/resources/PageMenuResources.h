// The context menus of the pages (table, chart and market-analysis menus), registered in the
// platform resource registry.
#pragma once

#include <cstdint>

inline constexpr std::uint32_t kIdrMenuMultiIntraday = 24304;
inline constexpr std::uint32_t kIdrMenuIntraday = 24305;
inline constexpr std::uint32_t kIdrMenuMultiTech = 24404;
inline constexpr std::uint32_t kIdrMenuTech = 24405;
inline constexpr std::uint32_t kIdrMenuTable = 24605;
inline constexpr std::uint32_t kIdrMenuGeneral = 26035;
inline constexpr std::uint32_t kIdrMenuMarketAnalysis = 26036;
inline constexpr std::uint32_t kIdrMenuTabPage = 31911;
// The layout menu of a tab strip's 版面 button (its first pop-up).
inline constexpr std::uint32_t kIdrMenuTabLayout = 10192;

// Registers the menus once.
void RegisterPageMenuResources();

// The tool bars the tabbed page container shows for report, K-line and intraday pages,
// registered by id in the platform resource registry.
#pragma once

#include <cstdint>

inline constexpr std::uint32_t kPageToolBarReport = 30862;
inline constexpr std::uint32_t kPageToolBarKLine = 30863;
inline constexpr std::uint32_t kPageToolBarIntraday = 30864;

// Registers the three tool bars once (any later call does nothing).
void RegisterPageToolBarResources();

// The tool bar shown for a page by the kind code of its code record (the bars registered first);
// -1 for none.
int PageToolBarFor(int pageKind);

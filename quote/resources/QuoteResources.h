// The resources of the quote table: its drag cursors and menus (the column titles are the grid's).
#pragma once

#include "platform/controls/Resources.h"

#include <cstdint>

// The row-drag cursors of the quote grid: over the grid, elsewhere.
inline constexpr std::uint32_t kQuoteDragCursorOver = 28542;
inline constexpr std::uint32_t kQuoteDragCursorOut = 28543;

// The header menu of the quote grids and the context menu of the detail grids.
inline constexpr std::uint32_t kQuoteHeaderMenu = 26016;
inline constexpr std::uint32_t kQuoteDetailMenu = 26017;
plat::MenuTemplate QuoteHeaderMenuTemplate();
plat::MenuTemplate QuoteDetailMenuTemplate();

// The context menu of the big-order grid.
inline constexpr std::uint32_t kMassDataMenu = 26007;
plat::MenuTemplate MassDataMenuTemplate();

// The context menus of the composite ranking grid and of the tree quote page's instrument items
// and block nodes.
inline constexpr std::uint32_t kRankGridMenu = 26030;
inline constexpr std::uint32_t kTreeStockMenu = 24602;
inline constexpr std::uint32_t kTreeBlockMenu = 24603;
plat::MenuTemplate RankGridMenuTemplate();
plat::MenuTemplate TreeStockMenuTemplate();
plat::MenuTemplate TreeBlockMenuTemplate();

// Registers them, with the shared ones and the column titles: at start-up, by the quote grid and
// the tree page, and at the start of each test that needs them (a call while they are
// registered does nothing).
void RegisterQuoteResources();

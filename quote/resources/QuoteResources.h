// The resources of the quote table: the titles of the column ids the shared string table lacks.
#pragma once

#include "platform/controls/Resources.h"

#include <span>

// The row-drag cursors of the quote grid: over the grid, elsewhere.
inline constexpr std::uint32_t kQuoteDragCursorOver = 28542;
inline constexpr std::uint32_t kQuoteDragCursorOut = 28543;

// The header menu of the quote grids and the context menu of the detail grids.
inline constexpr std::uint32_t kQuoteHeaderMenu = 26016;
inline constexpr std::uint32_t kQuoteDetailMenu = 26017;
plat::MenuTemplate QuoteHeaderMenuTemplate();
plat::MenuTemplate QuoteDetailMenuTemplate();

// The context menus of the composite ranking grid and of the tree quote page's instrument items
// and block nodes.
inline constexpr std::uint32_t kRankGridMenu = 26030;
inline constexpr std::uint32_t kTreeStockMenu = 24602;
inline constexpr std::uint32_t kTreeBlockMenu = 24603;
plat::MenuTemplate RankGridMenuTemplate();
plat::MenuTemplate TreeStockMenuTemplate();
plat::MenuTemplate TreeBlockMenuTemplate();

// Registers them, with the shared ones: before the column dictionary is built, and at the start
// of each test that needs them (a call while they are registered does nothing).
void RegisterQuoteResources();
// The string table it registers (no id of the shared table).
std::span<const plat::StringResource> QuoteStringTable();

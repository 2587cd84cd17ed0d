// The command ids common/ puts into menus and market tables itself: the outside programs' items
// and where each market category's commands start. They stand here, below the program, so
// common/ uses them by name; host/CommandIds.h gives them to the program's folders with the
// others.
#pragma once

#include <cstdint>

// The outside programs users hang into the main window's menu, one profile value per id.
inline constexpr std::uint32_t kFirstExternalProgramId = 28902;
inline constexpr std::uint32_t kLastExternalProgramId = 28911;  // the menu's last
inline constexpr std::uint32_t kLastReadableProgramId = 28912;  // what a read accepts

// Each category's commands: its market menus' first (the category's own quote table), then the
// first of its types' quote tables, numbered in table order.
inline constexpr std::uint32_t kFuturesTableCommand = 26576;
inline constexpr std::uint32_t kMktFuturesTypeFirst = 26586;
inline constexpr std::uint32_t kMktStockFirst = 26637;
inline constexpr std::uint32_t kMktStockTypeFirst = 26647;
inline constexpr std::uint32_t kMktHongKongFirst = 26717;  // the Shanghai table's six "all" types start here too
inline constexpr std::uint32_t kMktHongKongTypeFirst = 26727;
inline constexpr std::uint32_t kMktForeignFirst = 26837;
inline constexpr std::uint32_t kMktForeignTypeFirst = 26847;
inline constexpr std::uint32_t kMktForexFirst = 26937;
inline constexpr std::uint32_t kMktForexTypeFirst = 26947;

// The composite rankings of the categories' quote tables: the mainland's run, and the Hong Kong
// one's of its own (moved by the mainland offset they would land on the tool commands).
inline constexpr std::uint32_t kMktCompositeRankingFirst = 27108;
inline constexpr std::uint32_t kMktCompositeRankingLast = 27188;
inline constexpr std::uint32_t kCmdHkCompositeRankingFirst = 33600;
inline constexpr std::uint32_t kCmdHkCompositeRankingLast = 33719;

// The market types a tab can show, as the tab-set tree and the tab properties list them, and
// the name of one market type.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TabMarketType {
    std::string name;
    std::uint16_t market = 0;
};

// Every type of every market table but the sector-index and reserved ones whose name is not
// blank and whose code count and command are above 0, then the types 30 to 35 of the 0x1140
// table. category 0 takes all (names lose their leading blanks), else only the types of that
// category (names trimmed at both ends); the types 30 to 35 are always trimmed at both ends.
std::vector<TabMarketType> CollectTabMarketTypes(std::uint16_t category);

// The trimmed name of the market word's type in its table; empty when the table or the type
// is unknown.
std::string MarketTypeNameOf(std::uint16_t market);

// A market word as tab definitions write it: lower-case hexadecimal, at most its last four
// digits.
std::string TabMarketHex(unsigned market);

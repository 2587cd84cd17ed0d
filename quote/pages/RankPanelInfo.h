// The rankings of the composite ranking page: the nine panels with their kinds and titles, and
// the market menu of the ranking title bars.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace plat {
class Menu;
}
class COstGridTableSpe;

// The ranking a grid shows; owned by the grid that holds it.
struct RankPanelInfo {
    std::string title;
    std::int32_t index = 0;             // position in the ranking table; selects the value format
    std::int16_t kind = 0;              // ranking kind bit
    COstGridTableSpe* grid = nullptr;   // the grid that holds the record
};

struct RankPanelEntry {
    const char* title;
    std::int16_t kind;   // the kind's bit (mask)
    std::int32_t index;  // position in the table
};

inline constexpr int kRankPanelCount = 9;
// Every ranking kind of a composite request.
inline constexpr std::uint16_t kAllRankKinds = 0x01FF;

// The nine rankings in table order.
std::span<const RankPanelEntry> GetRankPanelTable();
// The first entry of the table; the count (9) goes to *count.
const RankPanelEntry* GetRankingKinds(int* count);
// The entry's title, index and kind into the object, its grid cleared.
void CopyRankingKind(RankPanelInfo* object, const RankPanelEntry& entry);
// A new panel of the first entry whose kind is the low 16 bits of mask; null when none is.
std::unique_ptr<RankPanelInfo> CreateRankingKind(int mask);
// The nine kind bits 1, 2, 4, ..., 256 in bit order; the count.
int GetRankKinds(std::array<std::int16_t, kRankPanelCount>* out);
// The panel of a kind (title and index from the table); null for a kind the table lacks.
inline std::unique_ptr<RankPanelInfo> CreateRankPanelInfo(int kind) { return CreateRankingKind(kind); }

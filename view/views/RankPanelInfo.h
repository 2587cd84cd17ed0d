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
    std::int16_t kind;
};

inline constexpr int kRankPanelCount = 9;
// Every ranking kind of a composite request.
inline constexpr std::uint16_t kAllRankKinds = 0x01FF;

// The nine rankings in table order.
std::span<const RankPanelEntry> GetRankPanelTable();
// The nine kind bits 1, 2, 4, ..., 256 in bit order; the count.
int GetRankKinds(std::array<std::int16_t, kRankPanelCount>* out);
// The panel of a kind (title and index from the table); null for a kind the table lacks.
std::unique_ptr<RankPanelInfo> CreateRankPanelInfo(int kind);

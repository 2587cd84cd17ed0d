// The colour table of the makers' dialog controls, set by the host program.
#pragma once

#include <array>
#include <cstdint>

constexpr int kControlColorEntries = 8;
constexpr std::size_t kControlColorEntrySize = 20;
// Kind of SetControlColor that names the current colour set instead of copying a table.
constexpr int kControlColorSetKind = 1;

struct ControlColorTable {
    std::array<std::uint32_t, 2> header{};
    std::array<std::array<std::uint8_t, kControlColorEntrySize>, kControlColorEntries> entries{};
    int generation = 0;  // counts copies, so painters rebuild their brushes
};

// Kind 1 keeps the record as the current colour set; any other kind with a record copies its
// two header colours (4 bytes each) and its eight 20-byte entries into the table. A null
// record changes nothing.
void SetControlColor(int kind, const void* record);
const void* CurrentControlColorSet();
ControlColorTable ControlColors();
// A 32-bit word of an entry of the table, as a colour; and whether an entry holds anything.
std::uint32_t ControlColorWord(int entry, int word);
bool ControlColorEntrySet(int entry);

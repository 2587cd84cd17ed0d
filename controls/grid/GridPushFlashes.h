// A grid's pushed cells: which cells flash and in what colours, and what the body rows' fixed
// cells (code, name) showed when last painted, so that a push repaints only what changed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>

#include "platform/paint/Color.h"

class CKtGridCtrl;
struct PushHighlight;

// A flashing cell is laid on the record's flash colour; its text takes the record's rise or
// fall colour, or kGridAutoColor for the cell's own.
struct PushFlash {
    plat::Color back;
    plat::Color text;
};

class GridPushFlashes {
public:
    explicit GridPushFlashes(CKtGridCtrl& grid) : m_grid(grid) {}
    GridPushFlashes(const GridPushFlashes&) = delete;
    GridPushFlashes& operator=(const GridPushFlashes&) = delete;

    // Marks a pushed cell with the record's flash colours (a record without one ends the cell's
    // flash) and leaves it for the grid's next paint, with the row's fixed cells that changed
    // since they were painted: a push of many records paints once.
    void Mark(int row, int col, const PushHighlight& hint);
    // Ends the flashes; the caller repaints the grid.
    void Clear() { m_flashes.clear(); }
    // Ends the flashes and repaints only the cells that showed one, with their rows' fixed
    // cells that changed: the rest of the grid looks the same without them.
    void End();
    bool Any() const { return !m_flashes.empty(); }
    int Count() const { return static_cast<int>(m_flashes.size()); }
    // The flash a pushed cell shows now, if any.
    std::optional<PushFlash> At(int row, int col) const;
    // Each flashing cell (row, column, flash), in no order: a reader of many cells looks the
    // flashes up once rather than each cell.
    template <class Visit>
    void ForEach(Visit&& visit) const
    {
        for (const auto& [key, flash] : m_flashes) visit(int(std::uint32_t(key >> 32)), int(std::uint32_t(key)), flash);
    }
    // A body row's fixed cell was painted on screen: what it shows now is kept.
    void NotePainted(int row, int col);

private:
    static std::uint64_t Key(int row, int col)
    {
        return (std::uint64_t(std::uint32_t(row)) << 32) | std::uint32_t(col);
    }
    std::size_t FixedCellLook(int row, int col) const;
    void InvalidateChangedFixedCells(int row, int pushedCol);

    CKtGridCtrl& m_grid;
    std::unordered_map<std::uint64_t, PushFlash> m_flashes;
    std::unordered_map<std::uint64_t, std::size_t> m_fixedCellsPainted;
};

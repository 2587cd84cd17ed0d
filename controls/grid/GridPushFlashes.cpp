// A grid's pushed cells and the fixed cells painted beside them.
#include "controls/grid/GridPushFlashes.h"

#include "common/settings/PushHighlight.h"
#include "controls/grid/GridFlags.h"
#include "controls/grid/KtGridCtrl.h"

#include <functional>
#include <string>

void GridPushFlashes::Mark(int row, int col, const PushHighlight& hint)
{
    const std::uint64_t key = Key(row, col);
    if (hint.flash)
        m_flashes[key] = PushFlash{*hint.flash, hint.marker ? *hint.marker : kGridAutoColor};
    else
        m_flashes.erase(key);
    m_grid.geometry.InvalidateCell(CCellID(row, col));
    InvalidateChangedFixedCells(row, col);
}

void GridPushFlashes::End()
{
    std::unordered_map<std::uint64_t, PushFlash> ended;
    ended.swap(m_flashes);
    for (const auto& [key, flash] : ended) {
        const int row = static_cast<int>(static_cast<std::uint32_t>(key >> 32));
        const int col = static_cast<int>(static_cast<std::uint32_t>(key));
        m_grid.geometry.InvalidateCell(CCellID(row, col));
        InvalidateChangedFixedCells(row, col);
    }
}

std::optional<PushFlash> GridPushFlashes::At(int row, int col) const
{
    const auto pushed = m_flashes.find(Key(row, col));
    if (pushed == m_flashes.end()) return std::nullopt;
    return pushed->second;
}

std::size_t GridPushFlashes::FixedCellLook(int row, int col) const
{
    const CGridCell* cell = m_grid.GetCell(row, col);
    if (!cell) return 0;
    std::size_t h = std::hash<std::string>{}(cell->text);
    const auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
    mix(std::hash<std::string>{}(cell->displayText));
    mix(std::hash<std::string>{}(cell->iconKey));
    mix(std::hash<std::string>{}(cell->secondText));
    mix(cell->state);
    mix(cell->data);
    return h | 1;  // 0 stands for a missing cell
}

void GridPushFlashes::NotePainted(int row, int col)
{
    if (row < m_grid.m_nFixedRowCount || col >= m_grid.m_nFixedColCount) return;
    m_fixedCellsPainted[Key(row, col)] = FixedCellLook(row, col);
}

void GridPushFlashes::InvalidateChangedFixedCells(int row, int pushedCol)
{
    for (int c = 0; c < m_grid.m_nFixedColCount; ++c) {
        if (c == pushedCol) continue;
        const auto painted = m_fixedCellsPainted.find(Key(row, c));
        if (painted == m_fixedCellsPainted.end() || painted->second != FixedCellLook(row, c))
            m_grid.geometry.InvalidateCell(CCellID(row, c));
    }
}

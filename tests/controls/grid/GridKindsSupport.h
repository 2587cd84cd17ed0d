// Grids of the scrolling and paging tests: one that records its keys and drawn rows, and a
// paged one that also records the pages it is shown.
#pragma once

#include "tests/controls/grid/GridTestSupport.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace gridtest {

// A grid that keeps the keys it receives and the rows drawn selected or not.
class KeyedGrid : public ColumnGrid {
public:
    std::vector<std::uint32_t> keys;
    std::vector<std::pair<int, bool>> drawnRows;
    int refreshes = 0;
    bool fixedLayout = false;

    void DrawRowRange(plat::Dc* dc, int first, int last, bool select, std::uint32_t flags) override
    {
        drawnRows.push_back({first, select});
    }
    void OnRefreshDisplay(int kind, int extra) override { ++refreshes; }
    bool IsFixedLayout() override { return fixedLayout; }

protected:
    void onKeyDown(std::uint32_t vk, std::uint32_t repeat, std::uint32_t flags) override { keys.push_back(vk); }
};

// 31 rows of 20 px under a 27-px header, a 40-px fixed column and three 50-px columns.
inline void Fill(KeyedGrid& grid)
{
    grid.SetColumnCount(4);
    grid.SetFixedColumnCount(1);
    grid.SetFixedRowCount(1);
    grid.SetRowCount(31);
    grid.sizes.colWidths = {40, 50, 50, 50};
    grid.sizes.SetRowHeight(0, 27);
    grid.ResetScrollBars();
}

class PagedGrid : public ColumnGrid {
public:
    PagedGrid() { pageTable.paged = true; }
    std::vector<std::pair<int, int>> shown;  // the pages handed to SetDataRange
    std::vector<std::uint32_t> keys;
    std::vector<std::pair<int, bool>> drawnRows;
    int refreshes = 0;
    int lookups = 0;
    int foundRow = -1;

    void SetDataRange(PAGEINFO* page) override
    {
        if (page) shown.push_back({page->first, page->last});
    }
    void OnRefreshDisplay(int kind, int extra) override { ++refreshes; }
    void* FindRowByCode(const StockUserInfo* code, int* row) override
    {
        ++lookups;
        if (foundRow < 0) return nullptr;
        *row = foundRow;
        return this;
    }
    void DrawRowRange(plat::Dc* dc, int first, int last, bool select, std::uint32_t flags) override
    {
        drawnRows.push_back({first, select});
    }
    std::vector<std::pair<int, int>> Pages() const
    {
        std::vector<std::pair<int, int>> out;
        for (const auto& p : pageTable.pages) out.push_back({p->first, p->last});
        return out;
    }

protected:
    void onKeyDown(std::uint32_t vk, std::uint32_t repeat, std::uint32_t flags) override { keys.push_back(vk); }
};

}  // namespace gridtest

#include "quote/right/DefRightPlacing.h"

#include "common/instruments/ExRightData.h"
#include "common/instruments/StockUserInfo.h"
#include "quote/GridTableInfo.h"
#include "quote/right/GridRightPlacing.h"

#include <vector>

namespace {
constexpr std::uint32_t kPlacingGridStyle = plat::WS_CHILD | plat::WS_VISIBLE | plat::WS_BORDER | plat::WS_TABSTOP;
constexpr std::uint16_t kPlacingTextFlags = 21;
} // namespace

CGridRightPlacing* CDefRightPlacing::GetPlacingGrid() const { return dynamic_cast<CGridRightPlacing*>(GetGrid()); }

CKtGridCtrl* CDefRightPlacing::CreateGrid()
{
    if (GetGrid()) return GetGrid();
    if (!exists()) return nullptr;
    auto grid = std::make_unique<CGridRightPlacing>();
    CGridRightPlacing* made = grid.get();
    if (!made->Create(plat::Rect{}, this, kPlacingGridId, kPlacingGridStyle)) return nullptr;
    AdoptGrid(std::move(grid));
    GridTableInfo info;
    info.fixedRows = 0;
    made->SetupTable(&info);
    return made;
}

void CDefRightPlacing::SetStock(StockUserInfo* stock)
{
    CDefRightBase::SetStock(stock);
    CGridRightPlacing* grid = GetPlacingGrid();
    if (stock && grid) RebuildRows(*grid, *stock);
}

void CDefRightPlacing::RebuildRows(CGridRightPlacing& grid, const StockUserInfo& stock)
{
    const int before = grid.GetRowCount();
    grid.SetFocusCell(-1, -1);
    std::vector<ChuQuanData*> events;
    GetExRightList(&stock.key, events);
    int row = grid.GetFixedRowCount();
    for (const ChuQuanData* event : events) {
        if (!event) continue;
        const std::string line = FormatExRightLine(*event);
        if (row < grid.GetRowCount())
            grid.SetCellMarkupText(row, kPlacingColumn, line, kPlacingTextFlags, nullptr);
        else
            grid.AddRowAt(line);
        grid.RedrawRow(row);
        ++row;
    }
    for (int surplus = before - 1; surplus >= row; --surplus) grid.DeleteRow(surplus);
    grid.InvalidateGrid();
    grid.ResetScrollBars();
}

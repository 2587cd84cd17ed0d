#include "quote/right/DefRightChartValue.h"

#include "quote/right/GridFinance.h"

CKtGridCtrl* CDefRightChartValue::CreateGrid()
{
    if (!exists()) return nullptr;
    std::unique_ptr<CGridFinance> grid = CGridFinance::MakePanelGrid(*this, kGridId, kHelpId);
    CGridFinance* raw = grid.get();
    if (raw) AdoptGrid(std::move(grid));
    return raw;
}

std::unique_ptr<std::uint8_t[]> CDefRightChartValue::BuildPanelRequest(StockUserInfo** stock, int index,
                                                                       std::uint16_t* length,
                                                                       std::vector<std::vector<std::uint8_t>>* packets,
                                                                       std::vector<std::uint16_t>* lengths)
{
    if (length) *length = 0;
    auto* grid = dynamic_cast<CGridFinance*>(GetGrid());
    return grid ? grid->BuildRequest(stock, index, length, packets, lengths) : nullptr;
}

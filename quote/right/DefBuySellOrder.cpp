#include "host/CommandIds.h"
#include "quote/right/DefBuySellOrder.h"

#include "quote/GridTableInfo.h"
#include "quote/right/GridBuySellOrder.h"

CGridBuySellOrder* CDefBuySellOrder::GetOrderGrid() const { return dynamic_cast<CGridBuySellOrder*>(GetGrid()); }

CKtGridCtrl* CDefBuySellOrder::CreateGrid()
{
    if (GetGrid()) return GetGrid();
    auto grid = std::make_unique<CGridBuySellOrder>();
    CGridBuySellOrder* made = grid.get();
    if (!made->Create(plat::Rect{}, this, kOrderBookGridId,
                      plat::WS_CHILD | plat::WS_VISIBLE | plat::WS_BORDER | plat::WS_TABSTOP))
        return nullptr;
    AdoptGrid(std::move(grid));
    GridTableInfo info;
    info.flags = kTableColumns;
    info.rows = 0;
    info.columns = 4;
    info.fixedRows = 0;
    info.countWord = 1;
    made->SetupTable(&info);
    made->SetFixedColumnCount(0);
    return made;
}

plat::LParam CDefBuySellOrder::OnParentMsg(plat::WParam w, plat::LParam l)
{
    CGridBuySellOrder* grid = GetOrderGrid();
    auto* record = reinterpret_cast<PanelRequestRecord*>(l);
    if (grid && record && w == kRightTabOrderBook && record->panelId == std::int32_t(kRightTabOrderBook)) {
        std::int16_t length = 0;
        std::unique_ptr<std::uint8_t[]> packet =
            grid->BuildRequest(&record->stock, record->index ? *record->index : 0, &length);
        if (record->lengthOut) *record->lengthOut = packet ? length : 0;
        return reinterpret_cast<plat::LParam>(packet.release());
    }
    return CDefRightBase::OnParentMsg(w, l);
}

// The order-book panel (40031): a host of the order-book grid that answers the view's
// request collection with the grid's snapshot request.
#pragma once

#include "quote/right/DefRightBase.h"

inline constexpr std::uint32_t kOrderBookGridId = 1001;

class CGridBuySellOrder;

class CDefBuySellOrder : public CDefRightBase {
public:
    CKtGridCtrl* CreateGrid() override;
    // Panel 40031's request record: the grid's packet (owned by the caller, delete[]), or 0.
    plat::LParam OnParentMsg(plat::WParam w, plat::LParam l) override;
    CGridBuySellOrder* GetOrderGrid() const;
};

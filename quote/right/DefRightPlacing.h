// The placing panel (40032): the ex-rights and rights-issue events of the panel's instrument,
// one line each, from the local ex-rights data.
#pragma once

#include "quote/right/DefRightBase.h"

inline constexpr std::uint32_t kPlacingGridId = 1003;

class CGridRightPlacing;

class CDefRightPlacing : public CDefRightBase {
public:
    CKtGridCtrl* CreateGrid() override;
    // The base's, then the rows rebuilt from the instrument's events.
    void SetStock(StockUserInfo* stock) override;
    CGridRightPlacing* GetPlacingGrid() const;

private:
    void RebuildRows(CGridRightPlacing& grid, const StockUserInfo& stock);
};

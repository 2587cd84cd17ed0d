// The value panel (40034): quote-derived figures of the current stock in the finance grid.
#pragma once

#include "host/CommandIds.h"
#include "quote/right/DefRightBase.h"

#include <cstdint>
#include <memory>
#include <vector>

class CDefRightChartValue : public CDefRightBase {
public:
    static constexpr std::uint32_t kPanelId = kRightTabValue;
    static constexpr std::uint32_t kGridId = 1002;
    static constexpr const char* kHelpId = "[商品-右小图值]";
    static constexpr int kFieldChars = 10;

    CKtGridCtrl* CreateGrid() override;
    // The base's; then, with a stock, the grid's scroll bars reset and its cells redrawn.
    void SetStock(StockUserInfo* stock) override;
    // The right panel's request record for this panel: the value request returned, the limit
    // request handed over in the record's lists (kept here until the next round).
    plat::LParam OnParentMsg(plat::WParam w, plat::LParam l) override;
    // The panel's requests for the right panel's collection: the value request returned, the
    // limit request appended to the lists; null without a grid or stock.
    std::unique_ptr<std::uint8_t[]> BuildPanelRequest(StockUserInfo** stock, int index, std::uint16_t* length,
                                                      std::vector<std::vector<std::uint8_t>>* packets,
                                                      std::vector<std::uint16_t>* lengths);

private:
    std::vector<std::vector<std::uint8_t>> m_extraPackets;
};

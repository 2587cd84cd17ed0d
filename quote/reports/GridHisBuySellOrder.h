// The order-book history grid: the buy and sell orders of one trading date.
#pragma once

#include "quote/KtGridTable.h"

#include <cstdint>

class CGridHisBuySellOrder : public CKtGridTable {
public:
    bool IsTabNavigationEnabled() override { return false; }
    // The trading date the grid shows (YYYYMMDD).
    std::int32_t GetShownDate() const { return m_nShownDate; }
    void SetShownDate(std::int32_t date) { m_nShownDate = date; }

private:
    std::int32_t m_nShownDate = 0;
};

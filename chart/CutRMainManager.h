// The manager of the right-hand quote panel: its pane type and market word.
#pragma once

#include "chart/CutPane.h"

class CCutRMainManager : public CCutPane {
public:
    CCutRMainManager(int viewKind, const StockUserInfo* stock, CKtView* view)
        : CCutPane(plat::Rect{}, view, stock), m_nPaneType(viewKind)
    {
    }
    const char* GetRuntimeClass() const override { return "CCutRMainManager"; }
    int GetPaneType() const { return m_nPaneType; }
    void SetPaneType(int type) { m_nPaneType = type; }
    std::uint16_t GetMarketWord() const { return m_wMarket; }
    void SetMarketWord(std::uint16_t market) { m_wMarket = market; }

private:
    int m_nPaneType = 0;
    std::uint16_t m_wMarket = 0;
};

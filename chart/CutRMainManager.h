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

    bool IsPaneOfViewKind(int viewKind, std::uint16_t market) override
    {
        if (market != 0 && (market & 0xF000) != (m_wMarket & 0xF000)) {
            m_wMarket = market;
            return false;
        }
        return viewKind == m_nPaneType;
    }
    // The figure of the bottom section that serves a tab command; null until the sections exist.
    virtual CKtDrawObj* FindTabFigure(std::uint32_t id) { return nullptr; }

private:
    int m_nPaneType = 0;
    std::uint16_t m_wMarket = 0;
};

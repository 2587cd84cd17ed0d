#include "chart/CutPane.h"

#include "host/PaneHost.h"

CCutPane::CCutPane(const plat::Rect& rect, PaneHost* view, const StockUserInfo* stock) : CCutBase(rect)
{
    SetView(view);
    if (stock) SetStockInfo(stock);
}

bool CCutPane::AttachToView(PaneHost* view, bool registerIt)
{
    ++m_nAttaches;
    if (!view) {
        SetView(nullptr);
        return true;
    }
    CCutBase::AttachToView(view, registerIt);
    return true;
}

CKtDrawObj* CCutPane::SwitchStock(StockUserInfo* stock)
{
    ++m_nSwitches;
    if (stock) SetStockInfo(stock);
    return this;
}

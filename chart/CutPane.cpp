#include "chart/CutPane.h"

#include "view/core/KtView.h"

CCutPane::CCutPane(const plat::Rect& rect, CKtView* view, const StockUserInfo* stock) : CKtDrawObj(rect)
{
    SetView(view);
    if (stock) SetStockInfo(stock);
}

bool CCutPane::AttachToView(CKtView* view, bool registerIt)
{
    ++m_nAttaches;
    SetView(view);
    if (registerIt && view) view->AddDrawObject(this);
    return true;
}

CKtDrawObj* CCutPane::SwitchStock(StockUserInfo* stock)
{
    ++m_nSwitches;
    if (stock) SetStockInfo(stock);
    return this;
}

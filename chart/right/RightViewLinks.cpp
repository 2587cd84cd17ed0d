#include "chart/right/RightViewLinks.h"

#include "chart/intraday/CutStockTrend.h"
#include "host/StockProvider.h"
#include "view/core/KtView.h"

CKtBaseMainFrame* FrameOfView(CKtView* view)
{
    if (!view)
        return nullptr;
    if (CKtBaseMainFrame* frame = ProviderOf(view->GetViewWnd()))
        return frame;
    return view->GetStockManager();
}

bool IsShownHistoryDay(CKtView* view, std::int32_t date)
{
    CKtView* main = view ? view->GetLinkedView() : nullptr;
    if (!main)
        main = view;
    const auto* trend = main ? dynamic_cast<const CCutStockTrend*>(main->GetSubFigure()) : nullptr;
    return !trend || trend->GetShownDate() == date;
}

std::int32_t ShownIntradayDate(CKtView* view)
{
    CKtView* main = view ? view->GetLinkedView() : nullptr;
    const auto* trend = main ? dynamic_cast<const CCutStockTrend*>(main->GetSubFigure()) : nullptr;
    return trend ? trend->GetShownDate() : 0;
}

#include "chart/right/RightViewLinks.h"

#include "chart/intraday/CutStockTrend.h"
#include "host/StockProvider.h"
#include "host/PaneHost.h"

CKtBaseMainFrame* FrameOfView(PaneHost* view)
{
    if (!view)
        return nullptr;
    if (CKtBaseMainFrame* frame = ProviderOf(view->GetViewWnd()))
        return frame;
    return view->GetStockManager();
}

bool IsShownHistoryDay(PaneHost* view, std::int32_t date)
{
    PaneHost* main = view ? view->GetLinkedView() : nullptr;
    if (!main)
        main = view;
    const auto* trend = main ? dynamic_cast<const CCutStockTrend*>(main->GetSubFigure()) : nullptr;
    return !trend || trend->GetShownDate() == date;
}

std::int32_t ShownIntradayDate(PaneHost* view)
{
    PaneHost* main = view ? view->GetLinkedView() : nullptr;
    const auto* trend = main ? dynamic_cast<const CCutStockTrend*>(main->GetSubFigure()) : nullptr;
    return trend ? trend->GetShownDate() : 0;
}

#include "view/views/PageExRights.h"

#include "chart/kline/CutTechAnalysis.h"
#include "host/PageKinds.h"
#include "view/ViewCutPage.h"

void ApplyExRightsToPage(CViewCutPage& page)
{
    // The page's refresh, not its back action: the page stays.
    page.RefreshView();
    auto* inner = dynamic_cast<CViewCutPage*>(page.GetInnerView());
    for (CViewCutPage* shown : {&page, inner}) {
        if (!shown) continue;
        auto* tech = dynamic_cast<CCutTechAnalysis*>(shown->GetTrendPane(kViewKindStockTech));
        if (!tech) tech = dynamic_cast<CCutTechAnalysis*>(shown->GetCurrentPane());
        if (!tech) continue;
        tech->Rebuild().RefreshFigures();
        shown->InvalidateObject(tech);
    }
}

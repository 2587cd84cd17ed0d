#include "dialogs/settings/ComparePage.h"

#include "app/mainframe/FrameMessages.h"
#include "common/instruments/StockUserInfo.h"
#include "dialogs/settings/TechUnion.h"
#include "frame/KtChildFrame.h"
#include "frame/provider/KtBaseMainFrame.h"
#include "view/ViewCutPage.h"
#include "view/core/PageOpenServices.h"

namespace {
constexpr const char* kDailyInitialCombination = "日线初始指标组合";
} // namespace

CViewCutPage* OpenComparePage(bool* frameMissing)
{
    CKtChildFrame* frame = GetPageOpenServices().OpenViewFrame(kComparePageViewType, true);
    if (frameMissing) *frameMissing = frame == nullptr;
    return frame ? frame->GetActivePage() : nullptr;
}

StockUserInfo* CurrentPageStock(CViewCutPage* page)
{
    const StockUserInfo* shown = page ? page->GetCurrentStock() : nullptr;
    return shown ? FindStockByCode(&shown->key, false) : nullptr;
}

void ShowInPeriod(CViewCutPage* page, const StockUserInfo* stock, int period)
{
    if (!page) return;
    if (page->GetPeriod() != period) page->SetPeriod(period);
    page->ShowStock(stock, 0, 0, 0);
    if (page->GetPeriod() != period) {
        page->SetPeriod(period);
        page->ShowStock(stock, 0, 0, 0);
    }
}

void GiveCodeList(CViewCutPage* page, std::vector<StockUserInfo*>& codes)
{
    if (!page || codes.empty()) return;
    const formula::FormulaParamInfo* current = page->GetCurrentCode();
    formula::FormulaParamInfo copy = current ? *current : formula::FormulaParamInfo();
    page->SetCodeList(&copy, &codes, -1);
}

OstWizardList ComparePanes(CViewCutPage* page, const std::string& combination, const OstWizardData* fallback,
                           const OstWizardData& tail)
{
    OstWizardList panes;
    if (ParseTechUnionList(combination, panes) > 0) return panes;
    OstWizardList daily;
    if (page) page->LoadIndicatorGroup(kDailyInitialCombination, &daily, kDailyInitialCombination, "");
    if (!daily.empty() && daily.front())
        panes.push_back(std::move(daily.front()));
    else if (fallback)
        panes.push_back(std::make_unique<OstWizardData>(*fallback));
    panes.push_back(std::make_unique<OstWizardData>(tail));
    return panes;
}

void SendPanes(CViewCutPage* page, OstWizardList& panes)
{
    if (page)
        page->send(plat::registerMessage(kMsgCompileDragData), plat::WParam(CViewCutPage::kDragFormula),
                   reinterpret_cast<plat::LParam>(&panes));
    panes.clear();
}

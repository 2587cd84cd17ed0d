#include "dialogs/settings/ComparePage.h"

#include "host/CommandIds.h"
#include "host/Messages.h"
#include "chart/CutTechAnalysis.h"
#include "common/instruments/StockUserInfo.h"
#include "common/instruments/StockLookup.h"
#include "dialogs/DlgSelStock.h"
#include "dialogs/settings/TechUnion.h"
#include "host/PageAccess.h"
#include "host/PaneHost.h"
#include "host/WorkspaceFrames.h"
#include "host/WorkspaceViewKinds.h"

#include <cstring>

namespace {
constexpr const char* kDailyInitialCombination = "日线初始指标组合";
constexpr std::uint16_t kComparePickMarket = 0x4000;
constexpr int kCompareTechKind = 4;
} // namespace

PageAccess* OpenComparePage(bool* frameMissing)
{
    const OpenedPage opened = GetWorkspaceViewKinds().OpenViewKindFramePage(kCmdArbitrage);
    if (frameMissing) *frameMissing = !opened.opened;
    return opened.page;
}

StockUserInfo* CurrentPageStock(PageAccess* page)
{
    const StockUserInfo* shown = page ? page->PagePane()->GetCurrentStock() : nullptr;
    return shown ? FindStockByCodeInfo(&shown->key, false) : nullptr;
}

void ShowInPeriod(PageAccess* page, const StockUserInfo* stock, int period)
{
    if (!page) return;
    PaneHost* pane = page->PagePane();
    if (pane->GetPeriod() != period) pane->SetPeriod(period);
    page->ShowStock(stock, 0, 0, 0);
    if (pane->GetPeriod() != period) {
        pane->SetPeriod(period);
        page->ShowStock(stock, 0, 0, 0);
    }
}

void GiveCodeList(PageAccess* page, std::vector<StockUserInfo*>& codes)
{
    if (!page || codes.empty()) return;
    PaneHost* pane = page->PagePane();
    const formula::FormulaParamInfo* current = pane->GetCurrentCode();
    formula::FormulaParamInfo copy = current ? *current : formula::FormulaParamInfo();
    pane->SetCodeList(&copy, &codes, -1);
}

OstWizardList ComparePanes(PageAccess* page, const std::string& combination, const OstWizardData* fallback,
                           const OstWizardData& tail)
{
    OstWizardList panes;
    if (ParseTechUnionList(combination, panes) > 0) return panes;
    OstWizardList daily;
    if (page) page->PagePane()->LoadIndicatorGroup(kDailyInitialCombination, &daily, kDailyInitialCombination, "");
    if (!daily.empty() && daily.front())
        panes.push_back(std::move(daily.front()));
    else if (fallback)
        panes.push_back(std::make_unique<OstWizardData>(*fallback));
    panes.push_back(std::make_unique<OstWizardData>(tail));
    return panes;
}


bool PickOneInstrument(plat::Window* owner, StockUserInfo*& out)
{
    CDlgSelStock picker(owner);
    picker.m_nOption = CDlgSelStock::kSingleStock;
    formula::FormulaParamInfo picked;
    picked.market = kComparePickMarket;
    picker.m_pRecord = &picked;
    if (picker.DoModal() != plat::IDOK || !WorkspaceHasFrame()) return false;
    const CodeInfo code(picked.market, std::string_view(picked.code, strnlen(picked.code, sizeof picked.code)));
    out = FindStockByCodeInfo(&code, false);
    return true;
}

void RereadChartLines(PageAccess* page)
{
    PaneHost* pane = page ? page->PagePane() : nullptr;
    if (!pane || !pane->IsViewKind(kCompareTechKind)) return;
    if (auto* tech = dynamic_cast<CCutTechAnalysis*>(pane->GetSubFigure())) {
        tech->LineOptions().ReadGridLineOption();
        tech->LineOptions().ReadTimeLineOption();
    }
}

#include "dialogs/settings/ComparePage.h"

#include "host/CommandIds.h"
#include "host/Messages.h"
#include "chart/CutTechAnalysis.h"
#include "common/instruments/StockUserInfo.h"
#include "common/instruments/StockLookup.h"
#include "dialogs/DlgSelStock.h"
#include "dialogs/settings/TechUnion.h"
#include "host/Workspace.h"
#include "view/ViewCutPage.h"

#include <cstring>

namespace {
constexpr const char* kDailyInitialCombination = "日线初始指标组合";
constexpr std::uint16_t kComparePickMarket = 0x4000;
constexpr int kCompareTechKind = 4;
} // namespace

CViewCutPage* OpenComparePage(bool* frameMissing)
{
    plat::Window* frame = WorkspaceOpenViewKind(kCmdArbitrage, true);
    if (frameMissing) *frameMissing = frame == nullptr;
    return frame ? dynamic_cast<CViewCutPage*>(WorkspacePageOf(frame)) : nullptr;
}

StockUserInfo* CurrentPageStock(CViewCutPage* page)
{
    const StockUserInfo* shown = page ? page->GetCurrentStock() : nullptr;
    return shown ? FindStockByCodeInfo(&shown->key, false) : nullptr;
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


bool PickOneInstrument(plat::Window* owner, StockUserInfo*& out)
{
    CDlgSelStock picker(owner);
    picker.m_nOption = CDlgSelStock::kSingleStock;
    formula::FormulaParamInfo picked;
    picked.market = kComparePickMarket;
    picker.m_pRecord = &picked;
    if (picker.DoModal() != plat::IDOK || !WorkspaceFrame()) return false;
    const CodeInfo code(picked.market, std::string_view(picked.code, strnlen(picked.code, sizeof picked.code)));
    out = FindStockByCodeInfo(&code, false);
    return true;
}

void RereadChartLines(CViewCutPage* page)
{
    if (!page || !page->IsViewKind(kCompareTechKind)) return;
    if (auto* tech = dynamic_cast<CCutTechAnalysis*>(page->GetSubFigure())) {
        tech->ReadGridLineOption();
        tech->ReadTimeLineOption();
    }
}

#include "dialogs/settings/DoubleKLine.h"

#include "common/instruments/StockUserInfo.h"
#include "dialogs/settings/ComparePage.h"
#include "dialogs/settings/TechUnion.h"
#include "host/DialogOpeners.h"
#include "host/WorkspacePages.h"
#include "platform/controls/ControlConstants.h"
#include "host/PageAccess.h"
#include "host/PaneHost.h"

namespace {
constexpr const char* kDoubleKLineCombination = "双K线对比";
} // namespace

void CDoubleKLine::SetCodeList(const std::vector<StockUserInfo*>* codes)
{
    if (!codes || codes->empty()) return;
    m_ayCodes = *codes;
}

void CDoubleKLine::TakeCurrentInstrument()
{
    if (PageAccess* page = WorkspaceCurrentPage()) m_pStock1 = CurrentPageStock(page);
}

void CDoubleKLine::PickSecondInstrument() { PickOneInstrument(nullptr, m_pStock2); }

void CDoubleKLine::Run()
{
    TakeCurrentInstrument();
    PickSecondInstrument();
    if (!m_pStock1 || !m_pStock2) return;
    PageAccess* page = OpenComparePage();
    if (!page) return;
    ShowInPeriod(page, m_pStock1, m_nPeriod);
    const OstWizardData klineWithMa("KLINE", {"MA"});
    const OstWizardData kline("KLINE", {});
    OstWizardList panes = ComparePanes(page, kDoubleKLineCombination, &klineWithMa, kline);
    GiveCodeList(page, m_ayCodes);
    SendPanesToPage(page, panes);
    // The comparison instrument and its bars come with the page's own requests.
    RereadChartLines(page);
}

void RegisterDoubleKLineOpener()
{
    RegisterDialogOpener("CDoubleKLine", [](DialogRequest& request) {
        auto* access = request.PageAs<PageAccess>();
        PaneHost* page = access ? access->PagePane() : nullptr;
        if (!page) return int(plat::IDCANCEL);
        CDoubleKLine command;
        command.m_nPeriod = page->GetPeriod();
        command.SetCodeList(page->GetCodeList());
        command.Run();
        return int(plat::IDOK);
    });
}

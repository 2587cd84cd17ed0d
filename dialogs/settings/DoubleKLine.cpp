#include "dialogs/settings/DoubleKLine.h"

#include "app/ChildFrames.h"
#include "chart/CutTechAnalysis.h"
#include "common/instruments/StockUserInfo.h"
#include "dialogs/DlgSelStock.h"
#include "dialogs/settings/ComparePage.h"
#include "frame/KtChildFrame.h"
#include "frame/commands/DialogOpeners.h"
#include "frame/provider/KtBaseMainFrame.h"
#include "platform/controls/ControlConstants.h"
#include "view/ViewCutPage.h"

#include <cstring>

namespace {
constexpr const char* kDoubleKLineCombination = "双K线对比";
constexpr int kDoubleKLineTechKind = 4;
constexpr std::uint16_t kDoubleKLinePickMarket = 0x4000;
} // namespace

void CDoubleKLine::SetCodeList(const std::vector<StockUserInfo*>* codes)
{
    if (!codes || codes->empty()) return;
    m_ayCodes = *codes;
}

void CDoubleKLine::TakeCurrentInstrument()
{
    if (CKtChildFrame* frame = GetCurrentChildFrame())
        if (CViewCutPage* page = frame->GetActivePage()) m_pStock1 = CurrentPageStock(page);
}

void CDoubleKLine::PickSecondInstrument()
{
    CDlgSelStock picker;
    picker.m_nOption = CDlgSelStock::kSingleStock;
    formula::FormulaParamInfo picked;
    picked.market = kDoubleKLinePickMarket;
    picker.m_pRecord = &picked;
    if (picker.DoModal() != plat::IDOK || !GetCurrentChildFrame()) return;
    const CodeInfo code(picked.market, std::string_view(picked.code, strnlen(picked.code, sizeof picked.code)));
    m_pStock2 = FindStockByCode(&code, false);
}

void CDoubleKLine::Run()
{
    TakeCurrentInstrument();
    PickSecondInstrument();
    if (!m_pStock1 || !m_pStock2) return;
    CViewCutPage* page = OpenComparePage();
    if (!page) return;
    ShowInPeriod(page, m_pStock1, m_nPeriod);
    const OstWizardData klineWithMa("KLINE", {"MA"});
    const OstWizardData kline("KLINE", {});
    OstWizardList panes = ComparePanes(page, kDoubleKLineCombination, &klineWithMa, kline);
    GiveCodeList(page, m_ayCodes);
    SendPanes(page, panes);
    // The comparison instrument and its bars come with the page's own requests.
    if (page->IsViewKind(kDoubleKLineTechKind))
        if (auto* tech = dynamic_cast<CCutTechAnalysis*>(page->GetSubFigure())) {
            tech->ReadGridLineOption();
            tech->ReadTimeLineOption();
        }
}

void RegisterDoubleKLineOpener()
{
    RegisterDialogOpener("CDoubleKLine", [](DialogRequest& request) {
        CViewCutPage* page = request.page;
        if (!page) return int(plat::IDCANCEL);
        CDoubleKLine command;
        command.m_nPeriod = page->GetPeriod();
        command.SetCodeList(page->GetCodeList());
        command.Run();
        return int(plat::IDOK);
    });
}

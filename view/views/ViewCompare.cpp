// The chart page variants: their page build, the reused chart pane, F5 of the level-2 page and the
// graphic-analysis page's finance formula.
#include "view/views/ViewCompare.h"

#include "chart/KLineDates.h"
#include "chart/CutTechAnalysis.h"
#include "chart/objects/KtDrawObj.h"
#include "common/instruments/MarketCode.h"
#include "common/settings/PublicData.h"
#include "view/PageFrame.h"
#include "host/CommandIds.h"
#include "view/pages/ViewQuickInfoRt.h"
#include "platform/base/Profile.h"

#include <memory>

namespace {

constexpr int kIndexTechKind = 36;
constexpr int kStockTechKind = 105;
constexpr const char* kHelpKey = "[图形分析]";
constexpr int kOneSubChart = 1;

} // namespace

std::int32_t GraphAnalyseParamWord(std::int32_t word)
{
    const std::uint32_t w = std::uint32_t(word);
    const std::uint32_t low = (w & 0xFF00) | kPeriodDay;
    const std::uint32_t high = ((w >> 16) & 0xFF00) | kOneSubChart;
    return std::int32_t((high << 16) | low);
}

int BuildVariantPage(CViewCutPage& view, const formula::FormulaParamInfo* record, bool graphAnalyse)
{
    formula::FormulaParamInfo& current = *view.GetCurrentCode();
    if (record) {
        current.market = record->market;
        std::copy(std::begin(record->code), std::end(record->code), current.code);
    }
    current.first = IsStockMarketCode(current.market) ? kIndexTechKind : kStockTechKind;
    if (graphAnalyse) current.second = GraphAnalyseParamWord(current.second);
    std::vector<StockUserInfo*> list;
    if (std::vector<StockUserInfo*>* codes = view.GetCodeList()) list = *codes;
    const formula::FormulaParamInfo build = current;
    view.CKtView::CreateViewObjects(&build, 1, 1, 0, 0);
    if (CKtDrawObj* figure = view.GetMainFigure()) figure->SetHelpID(kHelpKey);
    view.RecalcPageLayout(plat::Rect{}, -1);
    if (!list.empty()) view.SetCodeList(view.GetCurrentCode(), &list, -1);
    if (PageFrame* frame = view.GetPageFrame()) frame->ActivatePage(&view, 1);
    return 0;
}

int CViewCompare::CreateViewObjects(const formula::FormulaParamInfo* record, int, int, int, int)
{
    return BuildVariantPage(*this, record, false);
}

bool CViewCompare::CreateTechPanes(StockUserInfo* stock, int)
{
    CKtDrawObj* pane = GetPane(ViewPane::TechAnalysis);
    const int period = m_currentCode.second & 0xFF;
    if (pane) {
        pane->AttachToView(this, true);
        if (auto* tech = dynamic_cast<CCutTechAnalysis*>(pane)) tech->SetPeriod(period, stock, this, 1);
    } else {
        const int subKind = (std::uint32_t(m_currentCode.second) >> 16) & 0xFF;
        Panes().SetOwn(ViewPane::TechAnalysis,
            std::make_unique<CCutTechAnalysis>(plat::Rect{}, this, stock, subKind, period, m_nViewKind & 0xFF, 1, nullptr));
        pane = Panes().Own(ViewPane::TechAnalysis);
        pane->AttachToView(this, true);
    }
    pane->SetWindowsHidden(false);
    SetCurrentPane(pane);
    return true;
}

int CViewTLFX::CreateViewObjects(const formula::FormulaParamInfo* record, int, int, int, int)
{
    return BuildVariantPage(*this, record, false);
}

bool CViewLevel2Quote::OnKeyDownDefault(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags)
{
    // The level-2 page switches to the technical analysis page instead.
    if (KeyCommandFor(PageKeyContext(), key) == KeyCommand::ToggleDailyIntraday) {
        post(plat::WM_COMMAND, kCmdTechAnalysis, 0);
        return false;
    }
    return CViewQuote::OnKeyDownDefault(key, repeat, flags);
}

CViewGraphAnalyse::~CViewGraphAnalyse()
{
    m_formulas.clear();
    destroy();
}

std::string& CViewGraphAnalyse::LastFinanceFormula()
{
    static std::string formula;
    return formula;
}

int CViewGraphAnalyse::CreateViewObjects(const formula::FormulaParamInfo* record, int, int, int, int)
{
    return BuildVariantPage(*this, record, true);
}

bool CViewGraphAnalyse::CreateTechPanes(StockUserInfo* stock, int)
{
    CKtView::CreateTechPanes(stock, 1);
    std::string& last = LastFinanceFormula();
    if (last.empty())
        last = plat::profile::readString(kProfileSection, kLastFormulaKey, "", CPublicData::MainProfilePath());
    m_formulas.assign(1, last);
    if (auto* sub = dynamic_cast<CCutTechAnalysis*>(GetSubFigure())) {
        sub->SetIndicatorList(m_formulas);
        sub->RecalcIndicators();
    }
    return false;
}

plat::LParam CViewGraphAnalyse::onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l)
{
    // The information module's operations are not for this page.
    if (msg == InfoModuleOperateMessage()) return -1;
    return CViewCutPage::onMessage(msg, w, l);
}

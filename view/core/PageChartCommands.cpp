// The page's chart commands: intraday sub-charts, market-analysis pages, common indicators,
// view combinations, moving-average groups and the K-line commands.
#include "host/Messages.h"
#include "view/ViewCutPage.h"

#include "chart/intraday/CutStockTrend.h"
#include "chart/kline/CutTechAnalysis.h"
#include "chart/right/CutRBottom.h"
#include "chart/right/CutRMainManager.h"
#include "chart/objects/KtDrawObj.h"
#include "common/settings/FormulaLinks.h"
#include "common/settings/PublicData.h"
#include "dialogs/DlgMassData.h"
#include "dialogs/settings/CommonTechSetDlg.h"
#include "dialogs/settings/ExpressStylePage.h"
#include "dialogs/settings/TechUnion.h"
#include "host/DialogOpeners.h"
#include "host/CommandIds.h"
#include "host/Workspace.h"
#include "platform/controls/CmdTarget.h"
#include "platform/controls/MessageBox.h"
#include "platform/ui/Messages.h"
#include "view/core/PageOpenServices.h"
#include "view/OstCoolTab.h"
#include "view/PageFrame.h"
#include "view/views/ViewMulti.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr std::uint32_t kChartCmdIntradayLast = 28412;
constexpr std::uint32_t kChartCmdMassData = 28408;
constexpr std::uint32_t kChartCmdRangeFirst = 28413;
constexpr std::uint32_t kChartCmdAnalysisItemFirst = 28465;
constexpr std::uint32_t kChartCmdAnalysisItemLast = 28483;
constexpr int kChartFirstPageCode = 16;
constexpr std::uint32_t kChartCmdMaLast = 29243;
constexpr std::uint32_t kChartCmdBottomTabFirst = 40000;
constexpr std::uint32_t kChartCmdBottomTabLast = 40056;
constexpr std::uint32_t kChartCmdCostDistribution = 40008;
constexpr int kChartSettingsCommonPage = int(CCommonTechSetDlg::kTemplateId);
constexpr std::uint32_t kChartOptionSuperimposed = 0x80000;
constexpr int kChartCodeKindNoDetail = 144;
constexpr int kChartQuoteFrameView = 0xFFFF;
constexpr std::uint32_t kChartStyleTick = 0x400000;
constexpr std::int32_t kChartGlobalStyleQuoteFrame = 4;
constexpr std::uint32_t kChartOptionCost = 0x200000;
constexpr std::uint32_t kChartOptionCostShown = 0x400000;
constexpr int kChartDragMaGroup = 0x1002;
constexpr int kChartDragCombination = 0x1008;
constexpr std::uint8_t kChartMaFormulaKind = 1;
constexpr const char* kChartTickMessage = "分笔成交图不能切换,请在分时走势下切换。";

struct ChartSubMode {
    std::uint32_t id;
    int mode;
};
constexpr ChartSubMode kChartSubModes[] = {{28403, 48}, {28404, 50}, {28405, 49}, {28406, 51}, {28409, 53}};

plat::MsgId ChartDragMessage()
{
    static const plat::MsgId id = plat::registerMessage(kMsgCompileDragData);
    return id;
}

// Whether the figure is one of the view's two main panes.
bool IsMainPaneOf(CKtView* view, const CKtDrawObj* figure)
{
    return view && figure &&
           view->IsMainFigureOf(view->GetPane(ViewPane::TechAnalysis), view->GetPane(ViewPane::StockTrend), figure);
}

} // namespace

bool CViewCutPage::RunPageMenuCommand(std::uint32_t id)
{
    if (id >= kMarketPageDetail && id <= kChartCmdIntradayLast) OnIntradayViewCommand(id);
    else if (id >= kChartCmdRangeFirst && id <= kPageIntradayLast) OnChartCommandRange(id);
    else if (id >= kPageAnalysisFirst && id <= kMenuPageCommandLast) OnMarketAnalysisCommand(id);
    else if (id >= kCmdCommonIndicators && id <= kCmdCommonLast) OnCommonIndicatorCommand(id);
    else if (id >= kCmdViewCombinationFirst && id <= kChartCmdComboLast) OnViewComboCommand(id);
    else if (id >= kCmdMaGroups && id <= kChartCmdMaNone) OnMaGroupCommand(id);
    else if ((id >= kPageKLineFirst && id <= kCmdGridLines) || (id >= kChartCmdKLineExtraFirst && id <= kChartCmdKLineExtraLast))
        OnKLineCommand(id);
    else if (id == kCmdMenuIndicator) {
        // The pane hands over the indicator whose lines the dialog recolours.
        CExpressStylePage dialog(this);
        dialog.m_pRedraw = this;
        CKtDrawObj* pane = GetCurrentPane();
        if (pane && pane->OnCommand(id, reinterpret_cast<std::intptr_t>(&dialog.m_pIndicator)) && dialog.m_pIndicator)
            dialog.DoModal();
    }
    else return false;
    return true;
}

void CViewCutPage::ShowCommandMessage(const std::string& text) { plat::messageBox(this, text, {}, plat::MB_OK); }

void CViewCutPage::OnIntradayViewCommand(std::uint32_t id)
{
    if (id == kChartCmdMassData) {
        ShowMassDataDialog();
        return;
    }
    if (id == kMarketPageDetail) {
        OnKeyTradeDetail(nullptr, nullptr);
        return;
    }
    if (id == kMarketPagePrice) {
        OnKeyPriceTable(nullptr, nullptr);
        return;
    }
    CKtDrawObj* figure = nullptr;
    if (IsRightView()) {
        CKtView* linked = GetLinkedView();
        figure = linked ? linked->GetSubFigure() : nullptr;
        if (!IsMainPaneOf(linked, figure)) return;
    } else {
        figure = GetCurrentPane();
        if (!IsMainPaneOf(this, figure)) return;
    }
    if (figure->HasStyle(kChartStyleTick) && id >= 28403 && id <= 28406) {
        ShowCommandMessage(kChartTickMessage);
        return;
    }
    for (const ChartSubMode& sub : kChartSubModes)
        if (sub.id == id) {
            if (auto* trend = dynamic_cast<CCutStockTrend*>(figure)) SetTrendSubChart(trend, sub.mode, 1);
            GetCurrentCode()->second = sub.mode;
        }
    invalidate(true);
}

void CViewCutPage::ShowMassDataDialog() { ::ShowMassDataDialog(this); }

void CViewCutPage::OnUpdateIntradayViewCommand(plat::CmdUi& ui)
{
    if ((ui.id() == kMarketPageDetail || ui.id() == kMarketPagePrice) && GetCurrentCode()->first == kChartCodeKindNoDetail)
        ui.enable(false);
}

void CViewCutPage::OnUpdateBottomTab(plat::CmdUi& ui)
{
    if (TestState(kViewStyleSpecial)) return;
    CViewCutPage* owner = this;
    auto* manager = dynamic_cast<CCutRMainManager*>(GetMainFigure());
    if (!manager && GetLinkedPage()) {
        owner = GetLinkedPage();
        manager = dynamic_cast<CCutRMainManager*>(owner->GetMainFigure());
    }
    COstCoolTab* strip = GetTabCtrl();
    if (!strip && owner != this) strip = owner->GetTabCtrl();
    const int id = int(ui.id());
    ui.enable(strip && strip->HasFixedItem(id));
    const CCutRBottom* pane = manager ? manager->GetStockPane() : nullptr;
    ui.setCheck(pane && pane->GetCurrentTab() == id ? 1 : 0);
}

void CViewCutPage::OnChartCommandRange(std::uint32_t id)
{
    if (CKtDrawObj* chart = GetCurrentPane()) chart->OnCommand(id, 0);
}

void CViewCutPage::OnMarketAnalysisCommand(std::uint32_t id)
{
    if (id < kChartCmdAnalysisItemFirst || id > kChartCmdAnalysisItemLast) return;
    const int pageCode = kChartFirstPageCode + int(id - kChartCmdAnalysisItemFirst);
    const CPublicData* data = GetPublicData();
    if (!IsEmbeddedView() || IsReportView() || (data && data->TestStyleFlag(kChartGlobalStyleQuoteFrame))) {
        plat::Window* current = WorkspaceFrame();
        const bool wasOpen = GetPageOpenServices().OpenViewFrame(kChartQuoteFrameView, false) != nullptr;
        PageFrame* frame = GetPageOpenServices().OpenPageFrame(kChartQuoteFrameView, true);
        if (frame && frame->AsWindow() != current) {
            if (!wasOpen) frame->AsWindow()->send(plat::WM_COMMAND, id, 0);
            return;
        }
    }
    CViewCutPage* linked = GetLinkedPage();
    if (IsRightView() && linked) {
        SetCurrentStockByIndex(pageCode);
        if (CKtDrawObj* chart = linked->GetCurrentPane()) chart->AskData();
        return;
    }
    SetCurrentStockByIndex(pageCode);
    CreateViewObjects(GetCurrentCode(), 1, 1, 0, 0);
    RecalcPageLayout(plat::Rect{}, -1);
    RedrawContent();
}

void CViewCutPage::OnCommonIndicatorCommand(std::uint32_t id)
{
    if (CurrentPageFrame()) {
        PageFrame* frame = GetPageFrame();
        CViewCutPage* active = frame ? frame->GetActivePage() : nullptr;
        if (!active || !active->IsViewKind(kViewKindStockTech)) {
            auto* page = dynamic_cast<CViewCutPage*>(WorkspaceOpenInstrumentInNewFrame(this));
            if (page && page != this) {
                page->OnCommonIndicatorCommand(id);
                return;
            }
        }
    }
    if (id == kCmdCommonIndicators) {
        OpenSystemSettingsSheet(this, kChartSettingsCommonPage);
        return;
    }
    if (CKtDrawObj* chart = GetCurrentPane()) chart->OnCommand(id, 0);
}

void CViewCutPage::OnViewComboCommand(std::uint32_t id)
{
    std::vector<std::string> names;
    GetTechUnionNamesWithDefault(names);
    const long index = long(id) - long(kCtxComboFirst);
    plat::Window* frame = WorkspaceFrame();
    if (index < 0 || index >= long(names.size()) || !frame) return;
    const std::string name = names[std::size_t(index)];
    frame->send(ChartDragMessage(), plat::WParam(kChartDragCombination), plat::LParam(name.c_str()));
}

void CViewCutPage::OnMaGroupCommand(std::uint32_t id)
{
    if (id < kCmdMaGroups || id > kChartCmdMaLast) return;
    const int n = int(id - kCmdMaGroups);
    std::string name = n == 0 ? "ma" : "ma" + std::to_string(n);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    formula::CExpression* expression = FindFormulaExpression(name, kChartMaFormulaKind);
    plat::Window* frame = WorkspaceFrame();
    if (!expression || !frame) return;
    frame->send(ChartDragMessage(), plat::WParam(kChartDragMaGroup), plat::LParam(expression));
}

void CViewCutPage::OnKLineCommand(std::uint32_t id)
{
    if ((id == kCmdTimeLines || id == kCmdGridLines) && dynamic_cast<CViewMulti*>(this)) {
        static_cast<CViewMulti*>(this)->OnPageCommand(id);
        return;
    }
    if (CKtDrawObj* chart = GetCurrentPane()) chart->OnCommand(id, 0);
}

int CViewCutPage::RunPageMenuUpdate(plat::CmdUi& ui)
{
    const std::uint32_t id = ui.id();
    if (id >= kMarketPageDetail && id <= kChartCmdIntradayLast)
        OnUpdateIntradayViewCommand(ui);
    else if (id >= kPageKLineFirst && id <= kCmdGridLines)
        OnUpdateKLineCommand(ui);
    else if (id == kCmdExRightsBackward)
        OnUpdateKLineCommand(ui);
    else if (id >= kChartCmdBottomTabFirst && id <= kChartCmdBottomTabLast)
        OnUpdateBottomTab(ui);
    return ui.anySet() ? 1 : 0;
}

void CViewCutPage::OnUpdateKLineCommand(plat::CmdUi& ui)
{
    CKtDrawObj* chart = GetCurrentPane();
    if (!chart) return;
    const bool main = IsMainPaneOf(this, chart);
    const std::uint32_t id = ui.id();
    if (id == kCmdExRightsBackward && main) {
        const CPublicData* data = GetPublicData();
        ui.setRadio(data && data->HasOptions(kChartOptionSuperimposed, 0));
    } else if (id == kCmdIntervalStat) {
        const int kind = GetViewKind(nullptr);
        ui.enable(kind >= 3 && kind <= 7);
    } else if (id == kCmdCompress) {
        ui.setRadio(main && GetCurrentTool() == int(kCmdCompress));
    } else if (id == kCmdXO) {
        ui.enable(main && GetCurrentTool() == int(kCmdCompress));
    } else if (id >= kCmdKLine && id <= kCmdLastForm) {
        // Off the main pane the form stays as the menu marked it (a figure's menu marks its own).
        if (main) ui.setRadio(chart->GetChartForm() == int(id));
    } else if (id == kCmdDeleteIndications) {
        const auto* tech = dynamic_cast<const CCutTechAnalysis*>(chart);
        ui.enable(main && tech && tech->HasIndications());
    } else if (id == kCmdModifyData) {
        // The bar maintenance window edits the bars of the page's K-line chart, which runs it.
        ui.enable(dynamic_cast<const CCutTechAnalysis*>(chart) != nullptr);
    }
}

void CViewCutPage::OnUpdateLinkedCommand(plat::CmdUi& ui)
{
    CKtDrawObj* chart = GetCurrentPane();
    ui.enable(chart && IsMainPaneOf(this, chart) && chart->OnToolCursor(0, 6, 1) != 0);
}

void CViewCutPage::OnUpdateAlwaysEnabled(plat::CmdUi& ui) { ui.enable(true); }

void CViewCutPage::ForwardCommand(std::uint32_t id)
{
    CViewCutPage* target = GetLinkTarget();
    if (!target || target == this) return;
    if (id != kChartCmdCostDistribution) {
        target->send(plat::WM_COMMAND, id, 0);
        return;
    }
    CPublicData* data = GetPublicData();
    if (!data) return;
    if (data->HasOptions(kChartOptionCost, 0)) {
        data->ClearOptions(kChartOptionCostShown, 0);
        InvalidateObject(nullptr);
        return;
    }
    if (RouteRightPaneCommand(id) == nullptr && !target->RouteRightPaneCommand(id)) return;
    target->send(plat::WM_COMMAND, id, 0);
    RedrawContent();
    data->ClearOptions(kChartOptionCostShown, 0);
}

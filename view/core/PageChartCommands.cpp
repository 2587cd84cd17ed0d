// The page's chart commands: intraday sub-charts, market-analysis pages, common indicators,
// view combinations, moving-average groups and the K-line commands.
#include "host/Messages.h"
#include "view/core/ChartMenuCommands.h"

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
#include "host/WorkspaceFrames.h"
#include "host/WorkspaceOpening.h"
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

constexpr int kChartFirstPageCode = 16;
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

namespace {

// The page's menu commands by their ranges.
enum class ChartCommand { None, IntradayView, Range, MarketAnalysis, CommonIndicator, ViewCombo, MaGroup, RightTab, KLine, LineColours };

ChartCommand ChartCommandOf(std::uint32_t id)
{
    if (id >= kMarketPageDetail && id <= kChartCmdIntradayLast) return ChartCommand::IntradayView;
    if (id >= kChartCmdRangeFirst && id <= kPageIntradayLast) return ChartCommand::Range;
    if (id >= kPageAnalysisFirst && id <= kMenuPageCommandLast) return ChartCommand::MarketAnalysis;
    if (id >= kCmdCommonIndicators && id <= kCmdCommonLast) return ChartCommand::CommonIndicator;
    if (id >= kCmdViewCombinationFirst && id <= kChartCmdComboLast) return ChartCommand::ViewCombo;
    if (id >= kCmdMaGroups && id <= kChartCmdMaNone) return ChartCommand::MaGroup;
    if (id >= kRightTabQuote && id <= kChartCmdForwardedTabLast) return ChartCommand::RightTab;
    if ((id >= kPageKLineFirst && id <= kCmdGridLines) || (id >= kChartCmdKLineExtraFirst && id <= kChartCmdKLineExtraLast))
        return ChartCommand::KLine;
    if (id == kCmdMenuIndicator) return ChartCommand::LineColours;
    return ChartCommand::None;
}

} // namespace

bool ChartMenuCommands::Handles(std::uint32_t id) { return ChartCommandOf(id) != ChartCommand::None; }

bool ChartMenuCommands::Run(std::uint32_t id)
{
    switch (ChartCommandOf(id)) {
    case ChartCommand::IntradayView: OnIntradayView(id); break;
    case ChartCommand::Range: OnChartRange(id); break;
    case ChartCommand::MarketAnalysis: OnMarketAnalysis(id); break;
    case ChartCommand::CommonIndicator: OnCommonIndicator(id); break;
    case ChartCommand::ViewCombo: OnViewCombo(id); break;
    case ChartCommand::MaGroup: OnMaGroup(id); break;
    // A right-hand panel tab chosen by command (a menu, or the panel turning back to its first
    // tab for a new instrument) goes to the page whose tab strip shows it.
    case ChartCommand::RightTab: m_page.ForwardCommand(id); break;
    case ChartCommand::KLine: OnKLine(id); break;
    case ChartCommand::LineColours: {
        // The pane hands over the indicator whose lines the dialog recolours.
        CExpressStylePage dialog(&m_page);
        dialog.m_pRedraw = &m_page;
        CKtDrawObj* pane = m_page.GetCurrentPane();
        if (pane && pane->OnCommand(id, reinterpret_cast<std::intptr_t>(&dialog.m_pIndicator)) && dialog.m_pIndicator)
            dialog.DoModal();
        break;
    }
    case ChartCommand::None: return false;
    }
    return true;
}

void ChartMenuCommands::OnIntradayView(std::uint32_t id)
{
    if (id == kChartCmdMassData) {
        ::ShowMassDataDialog(&m_page);
        return;
    }
    if (id == kMarketPageDetail) {
        m_page.KeyActions().OnKeyTradeDetail(nullptr, nullptr);
        return;
    }
    if (id == kMarketPagePrice) {
        m_page.KeyActions().OnKeyPriceTable(nullptr, nullptr);
        return;
    }
    CKtDrawObj* figure = nullptr;
    if (m_page.IsRightView()) {
        CKtView* linked = m_page.GetLinkedView();
        figure = linked ? linked->GetSubFigure() : nullptr;
        if (!IsMainPaneOf(linked, figure)) return;
    } else {
        figure = m_page.GetCurrentPane();
        if (!IsMainPaneOf(&m_page, figure)) return;
    }
    if (figure->HasStyle(kChartStyleTick) && id >= kMenuKindFirst && id <= kMenuKindLast) {
        m_page.ShowCommandMessage(kChartTickMessage);
        return;
    }
    for (const ChartSubMode& sub : kChartSubModes)
        if (sub.id == id) {
            if (auto* trend = dynamic_cast<CCutStockTrend*>(figure)) SetTrendSubChart(trend, sub.mode, 1);
            m_page.GetCurrentCode()->second = sub.mode;
        }
    m_page.invalidate(true);
}

void ChartMenuCommands::OnUpdateIntradayView(plat::CmdUi& ui)
{
    if ((ui.id() == kMarketPageDetail || ui.id() == kMarketPagePrice) && m_page.GetCurrentCode()->first == kChartCodeKindNoDetail)
        ui.enable(false);
}

void ChartMenuCommands::OnUpdateBottomTab(plat::CmdUi& ui)
{
    if (m_page.TestState(kViewStyleSpecial)) return;
    CViewCutPage* owner = &m_page;
    auto* manager = dynamic_cast<CCutRMainManager*>(m_page.GetMainFigure());
    if (!manager && m_page.Links().Partner()) {
        owner = m_page.Links().Partner();
        manager = dynamic_cast<CCutRMainManager*>(owner->GetMainFigure());
    }
    COstCoolTab* strip = m_page.GetTabCtrl();
    if (!strip && owner != &m_page) strip = owner->GetTabCtrl();
    const int id = int(ui.id());
    ui.enable(strip && strip->HasFixedItem(id));
    const CCutRBottom* pane = manager ? manager->GetStockPane() : nullptr;
    ui.setCheck(pane && pane->GetCurrentTab() == id ? 1 : 0);
}

void ChartMenuCommands::OnChartRange(std::uint32_t id)
{
    if (CKtDrawObj* chart = m_page.GetCurrentPane()) chart->OnCommand(id, 0);
}

void ChartMenuCommands::OnMarketAnalysis(std::uint32_t id)
{
    if (id < kChartCmdAnalysisItemFirst || id > kChartCmdAnalysisItemLast) return;
    const int pageCode = kChartFirstPageCode + int(id - kChartCmdAnalysisItemFirst);
    const CPublicData* data = GetPublicData();
    if (!m_page.IsEmbeddedView() || m_page.IsReportView() || (data && data->TestStyleFlag(kChartGlobalStyleQuoteFrame))) {
        const PageFrame* current = CurrentPageFrame();
        const bool wasOpen = GetPageOpenServices().OpenViewFrame(kChartQuoteFrameView, false) != nullptr;
        PageFrame* frame = GetPageOpenServices().OpenPageFrame(kChartQuoteFrameView, true);
        if (frame && frame != current) {
            if (!wasOpen) frame->AsWindow()->send(plat::WM_COMMAND, id, 0);
            return;
        }
    }
    CViewCutPage* linked = m_page.Links().Partner();
    if (m_page.IsRightView() && linked) {
        m_page.SetCurrentStockByIndex(pageCode);
        if (CKtDrawObj* chart = linked->GetCurrentPane()) chart->AskData();
        return;
    }
    m_page.SetCurrentStockByIndex(pageCode);
    m_page.CreateViewObjects(m_page.GetCurrentCode(), 1, 1, 0, 0);
    m_page.RecalcPageLayout(plat::Rect{}, -1);
    m_page.RedrawContent();
}

void ChartMenuCommands::OnCommonIndicator(std::uint32_t id)
{
    if (CurrentPageFrame()) {
        PageFrame* frame = m_page.GetPageFrame();
        CViewCutPage* active = frame ? frame->GetActivePage() : nullptr;
        if (!active || !active->IsViewKind(kViewKindStockTech)) {
            CViewCutPage* page = GetWorkspaceOpening().OpenInstrumentInNewFrame(&m_page);
            if (page && page != &m_page) {
                page->ChartCommands().OnCommonIndicator(id);
                return;
            }
        }
    }
    if (id == kCmdCommonIndicators) {
        OpenSystemSettingsSheet(&m_page, kChartSettingsCommonPage);
        return;
    }
    if (CKtDrawObj* chart = m_page.GetCurrentPane()) chart->OnCommand(id, 0);
}

void ChartMenuCommands::OnViewCombo(std::uint32_t id)
{
    std::vector<std::string> names;
    GetTechUnionNamesWithDefault(names);
    const long index = long(id) - long(kCtxComboFirst);
    if (index < 0 || index >= long(names.size())) return;
    const std::string name = names[std::size_t(index)];
    WorkspaceSendToFrame(ChartDragMessage(), plat::WParam(kChartDragCombination), plat::LParam(name.c_str()));
}

void ChartMenuCommands::OnMaGroup(std::uint32_t id)
{
    if (id < kCmdMaGroups || id > kChartCmdMaLast) return;
    const int n = int(id - kCmdMaGroups);
    std::string name = n == 0 ? "ma" : "ma" + std::to_string(n);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    formula::CExpression* expression = FindFormulaExpression(name, kChartMaFormulaKind);
    if (!expression || !WorkspaceHasFrame()) return;
    WorkspaceSendToFrame(ChartDragMessage(), plat::WParam(kChartDragMaGroup), plat::LParam(expression));
}

void ChartMenuCommands::OnKLine(std::uint32_t id)
{
    if ((id == kCmdTimeLines || id == kCmdGridLines) && dynamic_cast<CViewMulti*>(&m_page)) {
        static_cast<CViewMulti*>(&m_page)->OnPageCommand(id);
        return;
    }
    if (CKtDrawObj* chart = m_page.GetCurrentPane()) chart->OnCommand(id, 0);
}

int ChartMenuCommands::Update(plat::CmdUi& ui)
{
    const std::uint32_t id = ui.id();
    if (id >= kMarketPageDetail && id <= kChartCmdIntradayLast)
        OnUpdateIntradayView(ui);
    else if (id >= kPageKLineFirst && id <= kCmdGridLines)
        OnUpdateKLine(ui);
    else if (id == kCmdExRightsBackward)
        OnUpdateKLine(ui);
    else if (id >= kRightTabQuote && id <= kRightTabUserPane4)
        OnUpdateBottomTab(ui);
    return ui.anySet() ? 1 : 0;
}

void ChartMenuCommands::OnUpdateKLine(plat::CmdUi& ui)
{
    CKtDrawObj* chart = m_page.GetCurrentPane();
    if (!chart) return;
    const bool main = IsMainPaneOf(&m_page, chart);
    const std::uint32_t id = ui.id();
    if (id == kCmdExRightsBackward && main) {
        const CPublicData* data = GetPublicData();
        ui.setRadio(data && data->HasOptions(kChartOptionSuperimposed, 0));
    } else if (id == kCmdIntervalStat) {
        const int kind = m_page.GetViewKind(nullptr);
        ui.enable(kind >= 3 && kind <= 7);
    } else if (id == kCmdCompress) {
        ui.setRadio(main && m_page.GetCurrentTool() == int(kCmdCompress));
    } else if (id == kCmdXO) {
        ui.enable(main && m_page.GetCurrentTool() == int(kCmdCompress));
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


void CViewCutPage::ShowCommandMessage(const std::string& text) { plat::messageBox(this, text, {}, plat::MB_OK); }

void CViewCutPage::ForwardCommand(std::uint32_t id)
{
    CViewCutPage* target = m_links.Target();
    if (!target || target == this) return;
    if (id != kRightTabCostDistribution) {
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

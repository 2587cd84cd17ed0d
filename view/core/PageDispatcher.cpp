// The page's dispatcher of pane, button-bar and panel requests, its wheel routing, the space
// key, the trading window and the page title.
#include "host/Messages.h"
#include "view/core/FigureRequests.h"

#include "view/ViewCutPage.h"

#include "chart/CutTechAnalysis.h"
#include "chart/figures/DrawTechKLine.h"
#include "chart/kline/TechDayDataFigure.h"
#include "controls/DrawBitBut.h"
#include "common/FolderBuilder.h"
#include "common/UiHelpers.h"
#include "common/bindings/ApiTrade.h"
#include "common/settings/FormulaLinks.h"
#include "common/settings/SavedOptions.h"
#include "chart/objects/KtDrawObj.h"
#include "common/settings/PublicData.h"
#include "common/instruments/StockUserInfo.h"
#include "dialogs/AreaStatisticsDlg.h"
#include "dialogs/DlgDrawObjList.h"
#include "dialogs/datamaint/DlgFinanceData.h"
#include "host/FrameAppHost.h"
#include "host/CommandIds.h"
#include "host/KeyBindings.h"
#include "host/WorkspaceFrames.h"
#include "host/WorkspacePopups.h"
#include "quote/KtGridTable.h"
#include "formula/data/DragDataInfo.h"
#include "info/web/InfoLinks.h"
#include "host/ReplayRecord.h"
#include "info/web/KtHtmlView.h"
#include "platform/base/Profile.h"
#include "platform/base/Path.h"
#include "platform/controls/Resources.h"
#include "platform/frame/Document.h"
#include "platform/controls/MessageBox.h"
#include "view/KtSplitViewBase.h"
#include "view/ViewRight.h"
#include "view/OstCoolTab.h"
#include "view/PageFrame.h"
#include "view/core/PageOpenServices.h"
#include "common/PackedTimeToDate.h"
#include "view/resources/FigureMenuResources.h"
#include "view/views/ViewMulti.h"

#include <cstdlib>
#include <memory>
#include <optional>

namespace {

// Kinds of page messages.
constexpr int kDispatchInstrumentChanged = -3;
constexpr int kDispatchButton = -2;
constexpr int kDispatchBeforeDblClk = 17;
constexpr int kDispatchFromFrame = 18;
constexpr int kDispatchFormulaChanged = 20;
constexpr int kDispatchIndicatorMenu = int(kIdrMenuIndicatorFigure);
constexpr int kDispatchKLineMenu = int(kIdrMenuKLineFigure);
constexpr int kDispatchOverlayMenu = int(kIdrMenuOverlayFigure);
constexpr const char* kFinanceDialogCaption = "高级复权";
constexpr std::uint32_t kTabModeFormulas = 0x2000000;
constexpr std::uint32_t kTabModeTemplates = 0x4000000;
constexpr std::uint32_t kMainKLineChild = 0x20000;
constexpr int kMainWindowInfoPopup = 1000;
constexpr int kDragBlockOfCode = 0x1007;
constexpr int kPanelBrowserId = 10163;
constexpr const char* kPanelBrowserSection = "选项";
constexpr const char* kPanelBrowserKey = "右边小图htm";
constexpr const char* kPanelBrowserDefault = "right.htm";
constexpr const char* kCodeToBlockSection = "CodeToBlock";

constexpr std::uint32_t kButtonStateToFrame = 0x200;
constexpr std::uint32_t kPaneMultiDay = 0x200000;
constexpr std::uint32_t kWheelMarker = 0xF000;
constexpr int kWheelNotch = 120;
constexpr int kOptionKLineMargin = 26179;
constexpr const char* kMarginNarrow = "24";
constexpr const char* kMarginWide = "240";
constexpr const char* kDispatchCompositeSection = "综合界面";
constexpr const char* kDispatchRightChartKey = "右小图";
constexpr const char* kDispatchLeftQuoteKey = "左侧报价";
constexpr const char* kMultiDayStatsMessage = "多日分时状态下不能进行阶段统计！";
constexpr const char* kFundamentalTitle = "基本面分析";
constexpr std::uint32_t kViewStyleFundamental = 0x20000;

enum DispatchButtonCommand {
    kBtnStockBlock = 1,
    kBtnRightChart = 3,
    kBtnDown = 6,
    kBtnUp = 7,
    kBtnQuickAlarm = 8,
    kBtnAddSubChart = 11,
    kBtnDeleteSubChart = 12,
    kBtnMaximiseSubChart = 13,
    kBtnZoomUnit = 14,
    kBtnZoomView = 15,
    kBtnCompositeRight = 16,
    kBtnJumpToNewest = 21,
    kBtnKLineMargin = 22,
    kBtnLeftView = 23,
};

// The one modeless finance dialog of the program, made on first use.
std::unique_ptr<CDlgFinanceData>& FinanceDialogInstance()
{
    static std::unique_ptr<CDlgFinanceData> dialog;
    return dialog;
}

// The one trading binding of the process, made on first use.
std::unique_ptr<CApiTrade>& DispatchTradeObject()
{
    static std::unique_ptr<CApiTrade> trade;
    return trade;
}

void SendFrameCommand(plat::Window* frame, std::uint32_t id)
{
    if (frame) frame->send(plat::WM_COMMAND, id, 0);
}

// A wheel handed on carries the marker bits, so the receiver handles it itself.
void PostMarkedWheel(plat::Window* target, std::uint32_t flags, short delta, plat::Point screenPt)
{
    const plat::WParam w = (plat::WParam(std::uint16_t(delta)) << 16) | ((flags | kWheelMarker) & 0xFFFF);
    const plat::LParam l = (plat::LParam(std::uint16_t(screenPt.y)) << 16) | (screenPt.x & 0xFFFF);
    target->post(plat::WM_MOUSEWHEEL, w, l);
}

void SaveCompositeFlag(const char* key, bool on)
{
    GetPublicData()->WriteIniString(kDispatchCompositeSection, key, on ? "1" : "0", GetUserSettingIniPath());
}

// The statistics dialog's mode for a K-line period: 2 minutes, 1 days (also for periods without
// a mode of their own); -1 for a second period that is not of whole minutes.
int IntervalStatisticsMode(int period, std::uint16_t periodWord)
{
    switch (period) {
    case 1: case 2: case 3: case 4: case 5: case 11: case 12:
        return 2;
    case 9:
        return periodWord == 1 ? 2 : -1;
    default:
        return 1;
    }
}

// The panel's address: a page of the program folder by its file name, or an http(s) address.
std::string PanelBrowserAddress(const std::string& value)
{
    if (IsWebLinkTarget(value)) return value;
    if (!plat::isSafeFileName(value)) return {};
    return GetProgramDir() + value;
}

} // namespace

// "24" and "240" bars of right margin: the value nearer to 24 flips to "240", else to "24".
const char* NextKLineMargin(const std::string& current)
{
    const int value = std::atoi(current.c_str());
    return std::abs(value - 24) < std::abs(value - 240) ? kMarginWide : kMarginNarrow;
}

int CViewCutPage::DispatchPageMessage(int kind, void* record)
{
    static const plat::MsgId detailReport = plat::registerMessage("OST_OPEN_DETAIL_REPORT");
    if (auto* right = dynamic_cast<CViewRight*>(this)) {
        int result = 0;
        if (right->TakePaneMessage(kind, record, &result)) return result;
    }
    switch (kind) {
    case kDispatchBeforeDblClk:
    case kDispatchFromFrame:
    case kDispatchFormulaChanged: {
        if (!IsInMultiViewFrame()) return 0;
        const bool onePane = CountFramePages();
        if (kind == kDispatchFromFrame ? onePane : !onePane) {
            if (kind == kDispatchFormulaChanged) {
                if (m_pTabBar) m_pTabBar->invalidate();
            } else {
                WorkspaceRunCommand(kCmdZoomUnit);
            }
        }
        return 0;
    }
    case kDispatchInstrumentChanged: {
        COstCoolTab* strip = GetTabCtrl();
        if (!strip || !record) return 0;
        const COstCoolTab::ModeButton* mode = strip->GetActiveModeButton();
        const auto* stock = reinterpret_cast<StockUserInfo*>(static_cast<const std::uintptr_t*>(record)[4]);
        if (mode && (mode->flags & kTabModeFormulas)) FormulaTabs().FillDay(strip, 1, stock);
        if (mode && (mode->flags & kTabModeTemplates)) FormulaTabs().FillTemplates(FormulaTabStrip::kTechTemplateGroup, strip, 1, stock);
        return 0;
    }
    case kDispatchButton:
        return record ? m_figureRequests.Button(static_cast<ObjectBitButtom*>(record)) : 0;
    case kDispatchIndicatorMenu:
    case kDispatchKLineMenu:
    case kDispatchOverlayMenu:
        return record ? m_figureRequests.Menu(kind, record) : 0;
    case kShowDataTipCommand: {
        if (!record) return 0;
        const auto* words = static_cast<const std::uintptr_t*>(record);
        const auto* caption = reinterpret_cast<const std::string*>(words[1]);
        const auto* text = reinterpret_cast<const std::string*>(words[2]);
        if (!text || text->empty()) return 1;
        const int x = int(std::intptr_t(words[5]));
        const int y = int(std::intptr_t(words[6]));
        plat::Rect rc{x - 1, y - 1, x + 2, y + 2};
        LPtoDPRect(&rc);
        const plat::Point tl = clientToScreen(plat::Point{rc.left, rc.top});
        const plat::Point br = clientToScreen(plat::Point{rc.right, rc.bottom});
        const std::int32_t screenRect[4] = {tl.x, tl.y, br.x, br.y};
        SendToMainWindow(std::intptr_t(id()), kMainWindowInfoPopup, caption ? *caption : std::string(), *text, screenRect);
        return 1;
    }
    case kMarkCommandExRights:
        OpenFinanceDialog(false, GetCurrentStock(0));
        return 1;
    case kDispatchDrawingList: {
        if (!record) return 0;
        CDlgDrawObjList dialog(static_cast<CKtMinuteFigure*>(record), this);
        dialog.DoModal();
        return 0;
    }
    case kReplayCommand: {
        auto* replay = static_cast<ReplayRecord*>(record);
        if (!replay || replay->command != kReplayCommand) return 0;
        GetWorkspacePopups().ShowReplay(*replay);
        return 0;
    }
    case kCmdIntervalStat:
    case kCmdIntervalStats:
        return m_figureRequests.IntervalStatistics(kind, record);
    case kCmdResetKLineMargin:
        if (OstSettingProperty* option = GetPublicData()->LookupSetting(kOptionKLineMargin)) {
            option->strValue = kMarginNarrow;
            SaveOptionValue(kOptionKLineMargin);
        }
        return 0;
    case kCmdNothing: {
        CApiTrade* trade = DispatchTradeObject().get();
        plat::Window* window = trade ? plat::Window::fromId(plat::WindowId(trade->tradeWindow)) : nullptr;
        if (!window || !window->isVisible()) return 1;
        if (record) {
            plat::Rect rc = *static_cast<plat::Rect*>(record);
            LPtoDPRect(&rc);
            window->moveWindow(rc, true);
        } else {
            window->show(plat::SW_HIDE);
        }
        return 1;
    }
    case kRightTabWeb:
        return m_figureRequests.RightPanelWindow(record);
    case kCmdModifyData: {
        auto* request = static_cast<DayDataWindowRecord*>(record);
        if (!request || !request->window) return 0;
        *request->window = CDayDataUpdate::Open(request->value, this, request->window);
        return 1;
    }
    default:
        break;
    }
    if (plat::MsgId(kind) == detailReport) return record ? 1 : 0;
    return 0;
}

FigureRequests::~FigureRequests() = default;

int FigureRequests::Button(ObjectBitButtom* button)
{
    if (button->flags & kButtonStateToFrame) {
        SendFrameCommand(PageFrameWindow(m_page.GetPageFrame()), std::uint32_t(button->commandId));
        return 0;
    }
    switch (button->commandId) {
    case kBtnRightChart:
        SendFrameCommand(PageFrameWindow(m_page.GetPageFrame()), kCmdRightPanel);
        break;
    case kBtnStockBlock: {
        StockUserInfo* stock = m_page.GetCurrentStock(0);
        if (!WorkspaceHasFrame() || !stock) break;
        const std::string block = plat::profile::readString(kCodeToBlockSection, GetStockCodeText(stock), "", StockToBlockPath());
        if (block.empty()) break;
        formula::DragDataInfo drag;
        drag.SetText(block);
        WorkspaceDropOnFrame(kDragBlockOfCode, drag);
        break;
    }
    case kBtnZoomView: {
        PageFrame* current = CurrentPageFrame();
        auto* owner = FindParentPage(&m_page);
        if (!current || !owner) break;
        const bool rightShown = IsRightPaneShown(owner);
        plat::View* main = owner->Composite().Center() ? static_cast<plat::View*>(owner->Composite().Center()) : owner;
        current->SetFrameActiveView(main);
        SendFrameCommand(current->AsWindow(), kCmdZoomUnit);
        SetRightPaneShown(owner, rightShown);
        break;
    }
    case kBtnDown:
    case kBtnUp:
        m_page.RunKeyCommand(button->commandId == kBtnDown ? KeyCommand::ZoomOut : KeyCommand::ZoomIn, 0);
        break;
    case kBtnZoomUnit:
        WorkspaceRunCommand(kCmdZoomUnit);
        break;
    case kBtnCompositeRight: {
        CViewCutPage* composite = FindCompositePage(&m_page);
        if (!composite) composite = FindCompositePage(FindParentPage(&m_page));
        if (!composite) break;
        const bool show = !IsRightPaneShown(composite);
        SetRightPaneShown(composite, show);
        SaveCompositeFlag(kDispatchRightChartKey, show);
        break;
    }
    case kBtnLeftView: {
        if (auto* multi = dynamic_cast<CViewMulti*>(m_page.parent())) {
            if (CViewCutPage* list = multi->GetFloatingList()) list->show(list->isVisible() ? plat::SW_HIDE : plat::SW_SHOW);
        } else if (CViewCutPage* composite = FindParentPage(&m_page)) {
            const bool show = !IsLeftPaneShown(composite);
            SetLeftPaneShown(composite, show);
            SaveCompositeFlag(kDispatchLeftQuoteKey, show);
        }
        break;
    }
    case kBtnJumpToNewest: {
        if (m_page.GetViewKind(nullptr) != kViewKindStockTech) break;
        if (auto* tech = dynamic_cast<CCutTechAnalysis*>(m_page.GetTrendPane(kViewKindStockTech))) {
            tech->LineOptions().SetJumpToNewest(!tech->LineOptions().IsJumpToNewest());
            tech->Invalidate(&m_page);
        }
        break;
    }
    case kBtnKLineMargin: {
        if (m_page.GetViewKind(nullptr) != kViewKindStockTech) break;
        OstSettingProperty* option = GetPublicData()->LookupSetting(kOptionKLineMargin);
        if (!option) break;
        option->strValue = NextKLineMargin(option->strValue);
        SaveOptionValue(kOptionKLineMargin);
        m_page.RedrawContent();
        break;
    }
    case kBtnAddSubChart:
    case kBtnDeleteSubChart:
    case kBtnMaximiseSubChart: {
        auto* tech = dynamic_cast<CCutTechAnalysis*>(m_page.GetCurrentPane());
        if (!tech) tech = dynamic_cast<CCutTechAnalysis*>(m_page.GetTrendPane(kViewKindStockTech));
        CDrawTechKLine* figure = tech ? tech->Lookup().FindFigureOfButton(button) : nullptr;
        if (!figure) break;
        if (button->commandId == kBtnDeleteSubChart) {
            tech->PaneEdits().DeleteFigure(figure->GetObjectId(), 1);
        } else if (button->commandId == kBtnMaximiseSubChart) {
            tech->PaneEdits().ToggleMaximizePane(figure);
        } else if (CTechAnalysisObj* object = figure->GetTechAnalysisObj()) {
            formula::CExpression* expression = object->GetExpression();
            if (!expression) expression = FindFormulaExpression("VOL", 1);
            DropItem drop;
            drop.kind = kDropNewSubChart;
            drop.source = static_cast<plat::Window*>(&m_page);
            drop.data = expression;
            tech->AddObject(figure->GetObjectId(), reinterpret_cast<std::intptr_t>(&drop));
        }
        break;
    }
    case kBtnQuickAlarm:  // no quick-alarm service in &m_page system
    default:
        break;
    }
    return 0;
}

int FigureRequests::IntervalStatistics(int kind, void* record)
{
    CKtDrawObj* pane = m_page.GetCurrentPane();
    if (m_page.GetViewKind(nullptr) == kViewKindStockTrend && pane && pane->HasStyle(kPaneMultiDay)) {
        plat::messageBox(&m_page, kMultiDayStatsMessage, {}, plat::MB_OK);
        return 1;
    }
    AreaStatRange range;
    range.fromFrame = kind == kCmdIntervalStats ? 1 : 0;
    auto* container = static_cast<CKtBase*>(record);
    if (!container || !container->GetSelectedRange(&range)) return 0;
    StockUserInfo* stock = m_page.GetCurrentStock(0);
    const int viewKind = m_page.GetViewKind(nullptr);
    if (viewKind != kViewKindStockTech && viewKind != kViewKindIndexTech) {
        CAreaStatisticsDlg dialog(stock, static_cast<COstBaseDialog**>(nullptr), &m_page);
        dialog.SetRange(range);
        dialog.DoModal();
        return 0;
    }
    CKtDrawObj* klinePane = m_page.GetTrendPane(kViewKindStockTech);
    if (!klinePane) klinePane = m_page.GetTrendPane(kViewKindIndexTech);
    auto* tech = dynamic_cast<CCutTechAnalysis*>(klinePane);
    if (!tech || tech->GetBarArray().empty()) return 0;
    const int mode = IntervalStatisticsMode(tech->Period().code, tech->Period().record.multiplier);
    if (mode < 0) return 1;
    // The chart page keeps the bars of the range it filled.
    if (static_cast<CKtBase*>(tech) == container) {
        range.startIndex = std::int32_t(tech->GetIntervalStatRange().startIndex);
        range.endIndex = tech->GetIntervalStatRange().endIndex;
    }
    if (mode == 2) {
        // Minute stamps: the dates become YYYYMMDD, the times of day go to their own fields.
        range.startTime = std::int32_t(std::uint32_t(range.start) % 10000);
        range.endTime = std::int32_t(std::uint32_t(range.end) % 10000);
        range.start = PackedTimeToDate(std::uint32_t(range.start));
        range.end = PackedTimeToDate(std::uint32_t(range.end));
    }
    CAreaStatisticsDlg dialog(stock, tech->GetMainData(), mode, &m_page);
    dialog.SetRange(range);
    dialog.DoModal();
    return 0;
}

int FigureRequests::RightPanelWindow(void* record)
{
    if (!record) return 0;
    const auto* words = static_cast<const std::uintptr_t*>(record);
    const std::uintptr_t action = words[0];
    auto* window = reinterpret_cast<plat::Window*>(words[8]);
    if (action == 2) return OpenPanelBrowser();
    // The window named in the record is used only while it still lives.
    if (!window || !plat::Window::fromId(window->id())) return 0;
    switch (action) {
    case 1:
        window->destroy();
        break;
    case 0:
    case 3:
        if (!window->isVisible()) {
            window->show(plat::SW_SHOW);
            window->enable(true);
        }
        break;
    case 4:
        if (window->isVisible()) {
            window->show(plat::SW_HIDE);
            window->enable(false);
        }
        break;
    default:
        break;
    }
    return 0;
}

static void PageFileCommand(CViewCutPage& page, std::uint32_t id)
{
    CKtBaseView* top = page.GetActiveSubPage();
    auto* document = top ? static_cast<plat::Document*>(top->GetViewDocument()) : nullptr;
    if (document) document->handleCommand(id, 0, 0);
}

int FigureRequests::OpenPanelBrowser()
{
    auto view = std::make_unique<CKtHtmlView>();
    if (!view->createChild(m_page, plat::Rect{}, kPanelBrowserId, plat::WS_CHILD | plat::WS_VISIBLE)) return 0;
    view->m_bPanelView = true;
    const std::string file = GetFilterMenuPath();
    const std::string address = PanelBrowserAddress(plat::profile::readString(kPanelBrowserSection, kPanelBrowserKey, kPanelBrowserDefault, file));
    if (!address.empty()) view->Navigate(address);
    view->onInitialUpdate();
    view->moveWindow(plat::Rect{}, false);
    m_panelBrowser = std::move(view);
    return int(m_panelBrowser->id());
}

int FigureRequests::Menu(int kind, void* record)
{
    RegisterFigureMenuResources();
    std::optional<plat::Menu> menu = plat::resources::menu(std::uint32_t(kind));
    if (!menu) return 0;
    const auto* words = static_cast<const std::uintptr_t*>(record);
    if (words[0]) menu->deleteMenu(kMenuItemEditFormula, plat::MF_BYCOMMAND);
    if (kind == kDispatchKLineMenu) {
        CKtDrawObj* pane = m_page.GetCurrentPane();
        for (int i = 0; pane && i < pane->GetSubObjectCount(); ++i) {
            CKtBase* child = pane->GetSubObject(std::uint16_t(i));
            if (!child || !child->HasStyle(kMainKLineChild)) continue;
            const int form = child->GetChartForm();
            if (form >= int(kCmdKLine) && form <= int(kCmdLastForm))
                menu->checkMenuRadioItem(kCmdKLine, kCmdLastForm, std::uint32_t(form), plat::MF_BYCOMMAND);
            break;
        }
    }
    const auto* at = reinterpret_cast<const plat::Point*>(words[2]);
    const plat::Point p = at ? *at : plat::Point{0, 0};
    // The frame owns the menu as it owns the page's context menu: its route gives the items
    // their states (the page alone has no update handler for them, so every item was greyed).
    plat::Window* owner = PageFrameWindow(m_page.GetPageFrame());
    m_page.TrackPopup(&m_page, p.x, p.y, &*menu, owner ? owner : &m_page);
    return 1;
}

static void PageFinanceChart(CViewCutPage& page)
{
    PageFrame* frame = page.GetPageFrame();
    CViewCutPage* active = frame ? frame->GetActivePage() : nullptr;
    if (!active || !plat::Window::fromId(active->id())) return;
    StockUserInfo* stock = active->GetCurrentStock(0);
    if (!stock) return;
    if (page.PageTraits() & kTraitFinanceChart) {
        page.ShowStock(stock, 1, 0, 0);
        page.RedrawContent();
        return;
    }
    PageFrame* finance = AsPageFrame(OpenViewFrame(kViewFinanceFigures, nullptr, 1));
    CViewCutPage* chart = finance ? finance->GetActivePage() : nullptr;
    if (chart && (chart->PageTraits() & kTraitFinanceChart)) chart->SetFinanceInstruments({stock});
}

static void PageTradeWindow(CViewCutPage& page)
{
    std::unique_ptr<CApiTrade>& trade = DispatchTradeObject();
    if (trade && trade->tradeWindow) {
        if (plat::Window* window = plat::Window::fromId(plat::WindowId(trade->tradeWindow))) {
            SafeShowWindow(window, window->isVisible() ? plat::SW_HIDE : plat::SW_SHOW);
            return;
        }
        trade->tradeWindow = 0;  // a stale id finds nothing
    }
    CViewCutPage* target = page.Links().Target();
    if (!target) return;
    if (!trade) trade = std::make_unique<CApiTrade>();
    if (!trade->Load()) return;  // tried again next time
    trade->tradeWindow = trade->CreateTradeWindow(std::intptr_t(target->id()), 0);
}

bool RunPageToolCommand(CViewCutPage& page, std::uint32_t id)
{
    if (id == kCmdNothing) {
        PageTradeWindow(page);
        return true;
    }
    if (id == kCmdFinanceChart) {
        PageFinanceChart(page);
        return true;
    }
    if (id >= kCmdFileClose && id <= kCmdFileSaveAs) {
        PageFileCommand(page, id);
        return true;
    }
    return false;
}

bool CViewCutPage::RouteMouseWheel(std::uint32_t flags, short delta, plat::Point screenPt)
{
    if ((flags & kWheelMarker) == kWheelMarker) {
        flags &= 0x0FFF;
    } else {
        plat::Window* under = plat::Window::fromId(plat::windowFromPoint(screenPt));
        CViewCutPage* target = dynamic_cast<CViewCutPage*>(under);
        if (!target && under && under->parent()) target = dynamic_cast<CViewRight*>(under->parent()->parent());
        if (target && target != this) {
            PostMarkedWheel(target, flags, delta, screenPt);
            return true;
        }
    }
    const int kind = GetViewKind(nullptr);
    const int n = delta / kWheelNotch;
    if (IsRightView()) {
        if (m_links.Partner() && plat::Window::fromId(m_links.Partner()->id())) PostMarkedWheel(m_links.Partner(), flags, delta, screenPt);
    } else if (!IsViewMode(2) && ((kind >= 3 && kind <= 9) || kind == 17)) {
        for (int i = 0; i < std::abs(n); ++i) RunKeyCommand(n > 0 ? KeyCommand::PagePrev : KeyCommand::PageNext, 0, true);
    } else if (HasHostedTable()) {
        if (CKtGridTable* grid = GetGridTable()) grid->setFocus();
        // A notch moves the table's row, by the table's own key.
        const std::uint32_t key = KeyOfCommand(KeyContext::Table, n > 0 ? KeyCommand::LinePrev : KeyCommand::LineNext);
        for (int i = 0; i < std::abs(n); ++i) post(plat::WM_KEYDOWN, key, 0);
    }
    return CKtBaseView::onMouseWheel(flags, delta, screenPt);
}

bool CViewCutPage::onMouseWheel(std::uint32_t flags, int delta, plat::Point screenPt)
{
    return RouteMouseWheel(flags, short(delta), screenPt);
}

bool CViewCutPage::preTranslateMessage(plat::Msg& msg)
{
    // Only the space key itself becomes a key-down of space; other messages with that wParam pass.
    if (plat::isKeyMessage(msg.message) && msg.wParam == plat::VK_SPACE) {
        send(plat::WM_KEYDOWN, plat::VK_SPACE, 0);
        return true;
    }
    return CKtBaseView::preTranslateMessage(msg);
}

void CViewCutPage::UpdatePageTitle(int)
{
    std::string text;
    if (TestViewStyle(int(kViewStyleFundamental))) {
        text = kFundamentalTitle;
        if (PageFrame* frame = GetPageFrame())
            if (CViewCutPage* active = frame->GetActivePage())
                if (StockUserInfo* stock = active->GetCurrentStock(0)) text = stock->GetName();
    } else {
        text = GetTitleText();
    }
    ShowFrameSubTitle(text, 0);
}

int CViewCutPage::OpenFinanceDialog(bool modal, StockUserInfo* stock)
{
    if (modal) {
        CDlgFinanceData dialog(GetTopLevelMainWindow(), nullptr, CDlgFinanceData::kModalMode);
        dialog.SetStock(stock);
        return dialog.DoModal();
    }
    std::unique_ptr<CDlgFinanceData>& dialog = FinanceDialogInstance();
    if (dialog && !plat::Window::fromId(dialog->id())) dialog.reset();
    if (!dialog) {
        auto made = std::make_unique<CDlgFinanceData>(GetTopLevelMainWindow(), nullptr, CDlgFinanceData::kModelessMode);
        if (!made->createModeless(GetTopLevelMainWindow())) return 0;
        made->setText(kFinanceDialogCaption);
        dialog = std::move(made);
    }
    dialog->SetStock(stock);
    dialog->show(plat::SW_SHOWNORMAL);
    return 1;
}

void ReleaseSharedPageObjects(CViewCutPage* page)
{
    // The modeless dialog is the program's; whichever page goes, it goes with it.
    std::unique_ptr<CDlgFinanceData>& dialog = FinanceDialogInstance();
    if (dialog) {
        if (plat::Window::fromId(dialog->id())) dialog->destroy();
        dialog.reset();
    }
    if (GetLastClickedPage() == page) SetLastClickedPage(nullptr);
}

CDlgFinanceData* GetFinanceDialog()
{
    CDlgFinanceData* dialog = FinanceDialogInstance().get();
    return dialog && plat::Window::fromId(dialog->id()) ? dialog : nullptr;
}
